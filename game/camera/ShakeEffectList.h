#pragma once

#include <list>

// One float wobbling randomly around the value it had when the shake began, for a fixed time; the
// value is put back when the effect is removed. Camera shakes are three of these, one per float of
// the follow camera's held position.
class ShakeEffect {
public:
    explicit ShakeEffect(float& shaken) : shaken(&shaken), startValue(shaken) {}

    // smoothing: the part of the way to a new target offset covered in each 1/60 s.
    void start(float amplitude, float retargetInterval, float smoothing, float duration);
    void update(float dt);
    void restore() { *shaken = startValue; }

    bool isFinished() const { return shakeFinished; }
    float getRemaining() const { return remaining; }
    float getCurrentOffset() const { return currentOffset; }
    const float* getShaken() const { return shaken; }

private:
    float* shaken;
    float startValue;
    float remaining = 0;
    float retargetTimer = 0;
    float amplitude = 0;
    float smoothing = 0;
    float retargetInterval = 0;
    float currentOffset = 0;
    float targetOffset = 0;
    bool shakeFinished = false;
};

// Every running shake of the program. The play screen steps it once per simulation step; the level
// restores and drops every effect when it is cleared, before its camera goes, so no effect ever
// writes into a camera that no longer exists. Created on first use, never deleted.
class ShakeEffectList {
public:
    static ShakeEffectList* instance();

    // Appends an effect on the float (capturing its current value); start it through the reference.
    ShakeEffect& add(float& shaken);
    // Removes finished effects (restoring their float), steps the others.
    void update(float dt);
    // Restores every effect's float and removes them all.
    void clear();

    std::size_t size() const { return effects.size(); }

private:
    ShakeEffectList() = default;
    std::list<ShakeEffect> effects;
};
