#include "game/camera/ShakeEffectList.h"

#include <cmath>
#include <cstdlib>

void ShakeEffect::start(float amp, float interval, float smooth, float duration) {
    amplitude = amp;
    retargetInterval = interval;
    smoothing = smooth;
    remaining = duration;
    shakeFinished = false;
}

void ShakeEffect::update(float dt) {
    retargetTimer -= dt;
    if (retargetTimer <= 0) {
        const int r1 = std::rand() % 1000;
        targetOffset = (500 - r1) * amplitude * 0.002f;
        const int r2 = std::rand() % 500;
        retargetTimer = (r2 * 0.001f + 0.5f) * retargetInterval;
    }
    // The smoothing is the part of the way to the target covered in each 1/60 s.
    currentOffset += (targetOffset - currentOffset) * (1 - std::pow(1 - smoothing, dt * 60));
    *shaken = startValue + currentOffset;
    remaining -= dt;
    if (remaining <= 0)
        shakeFinished = true;
}

ShakeEffectList* ShakeEffectList::instance() {
    static ShakeEffectList* list = new ShakeEffectList();
    return list;
}

ShakeEffect& ShakeEffectList::add(float& shaken) {
    effects.emplace_back(shaken);
    return effects.back();
}

void ShakeEffectList::update(float dt) {
    for (auto it = effects.begin(); it != effects.end();) {
        if (it->isFinished()) {
            it->restore();
            it = effects.erase(it);
        } else {
            it->update(dt);
            ++it;
        }
    }
}

void ShakeEffectList::clear() {
    // Newest first, so a float shaken twice ends at the value the oldest effect captured.
    for (auto it = effects.rbegin(); it != effects.rend(); ++it)
        it->restore();
    effects.clear();
}
