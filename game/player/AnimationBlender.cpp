/*
 * Drives up to three states: source, the current base; target, the one a cross-fade moves to; and
 * oneShot, layered over both. blend starts, reverses or redirects a fade, and addTime moves the
 * weights each step, promoting target to source when the fade ends, then scales the base down by
 * the one-shot's weight. A fade runs exactly while timeLeft is above 0, with source at weight
 * timeLeft / duration and target at the rest.
 */
#include "game/player/AnimationBlender.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>

AnimationBlender::AnimationBlender(Ogre::Entity* animated) : entity(animated) {}

void AnimationBlender::switchOff(Ogre::AnimationState* state) {
    state->setEnabled(false);
    // Weight 0 as well as disabled, so a state enabled later starts with no influence.
    state->setWeight(0);
}

void AnimationBlender::init(const std::string& animation) {
    Ogre::AnimationStateSet* set = entity->getAllAnimationStates();
    if (set) {
        for (auto& entry : set->getAnimationStates()) {
            switchOff(entry.second);
            entry.second->setTimePosition(0);
        }
    }
    source = entity->getAnimationState(animation);
    source->setEnabled(true);
    source->setWeight(1);
    timeLeft = 0;
    target = nullptr;
    complete = false;
    oneShot = nullptr;
    duration = 1.0f;
}

void AnimationBlender::blend(const std::string& animation, BlendTransition kind, float d, bool l) {
    transition = kind;
    loop = l;
    Ogre::AnimationState* wanted = entity->getAnimationState(animation);

    // Switch drops source and any target at once and starts the new one at time 0 and full weight.
    if (kind == Switch) {
        if (source)
            switchOff(source);
        if (target) {
            switchOff(target);
            target = nullptr;
        }
        source = wanted;
        source->setEnabled(true);
        source->setWeight(1);
        source->setTimePosition(0);
        timeLeft = 0;
        source->setLoop(l);
        return;
    }

    if (fading()) {
        if (wanted == target) {
            // Already on its way in.
        } else if (wanted == source) {
            // Fading back: the two swap and the fade runs back over the part already done.
            std::swap(source, target);
            // timeLeft is rescaled so the weights do not jump: a 0.4 s fade with 0.1 s left
            // (target at 0.75), turned back with d 0.2, gives 0.3 / 0.4 × 0.2 = 0.15, and the new
            // source weighs 0.15 / 0.2 = 0.75 again.
            timeLeft = (duration - timeLeft) / duration * d;
            duration = d;
            if (animation == "jump")
                wanted->setTimePosition(0);
        } else {
            // A third animation: keep whichever of the two weighs more now.
            if (timeLeft < duration * 0.5f) {
                switchOff(source);
                source = target;
                // The kept target becomes source at the weight it had: with duration 0.2, timeLeft
                // 0.05 (weight 0.75) and d 0.4, timeLeft becomes 0.3, and 0.3 / 0.4 = 0.75.
                timeLeft = (duration - timeLeft) / duration * d;
            } else {
                switchOff(target);
                // The source keeps its weight timeLeft / duration under the new duration.
                timeLeft = timeLeft / duration * d;
            }
            duration = d;
            target = wanted;
            target->setEnabled(true);
            target->setWeight(1 - timeLeft / duration);
            target->setTimePosition(0);
        }
    } else if (wanted != source) {
        // Not fading: a fresh fade of d seconds with the target at weight 0. If wanted is already
        // the source, only its loop flag changes.
        timeLeft = duration = d;
        target = wanted;
        target->setEnabled(true);
        target->setWeight(0);
        target->setTimePosition(0);
    }
    wanted->setLoop(l);
}

void AnimationBlender::addTime(float dt) {
    if (source) {
        if (fading()) {
            timeLeft -= dt;
            if (timeLeft <= 0) {
                // Fade over: the target takes over at full weight.
                switchOff(source);
                source = target;
                source->setEnabled(true);
                source->setWeight(1);
                target = nullptr;
            } else {
                source->setWeight(timeLeft / duration);
                target->setWeight(1 - timeLeft / duration);
                // With FadeThenPlay the target waits at its first frame until it becomes source.
                if (transition == FadeWhilePlaying)
                    target->addTime(dt);
            }
        }
        // Read before this step's advance, so for a non-looping clip it turns true on the step
        // after the clip reaches its end.
        complete = source->getTimePosition() >= source->getLength();
        source->addTime(dt);
    }

    if (!oneShot)
        return;
    oneShot->addTime(dt);
    oneShotTimeLeft -= dt;
    // r is the one-shot's time left: above hold + fadeOut it fades in, down to fadeOut it holds,
    // then fades out. For the attack (0.2, 0, 0.2), r 0.3 gives w = 1 − 0.1 / 0.2 = 0.5, r 0.2
    // holds at 1 and r 0.1 gives 0.5.
    const float r = oneShotTimeLeft;
    float w;
    if (r <= 0) {
        switchOff(oneShot);
        oneShot = nullptr;
        // During a fade the weights set above already stand, so only a steady source is put back
        // to 1.
        if (source && !fading())
            source->setWeight(1);
        return;
    } else if (r < oneShotFadeOut) {
        w = r / oneShotFadeOut;
    } else if (r <= oneShotHold + oneShotFadeOut) {
        oneShot->setWeight(1);
        if (source)
            source->setWeight(0);
        if (target)
            target->setWeight(0);
        return;
    } else {
        w = 1 - (r - oneShotHold - oneShotFadeOut) / oneShotFadeIn;
    }
    oneShot->setWeight(w);
    if (source) {
        // A steady source goes back to 1 before scaling, so repeated steps do not compound; during
        // a fade this call already set both weights.
        if (!fading())
            source->setWeight(1);
        source->setWeight(source->getWeight() * (1 - w));
    }
    if (target)
        target->setWeight(target->getWeight() * (1 - w));
}

void AnimationBlender::playOneShot(const std::string& animation, float fadeIn, float hold, float fadeOut,
                                   bool l) {
    Ogre::AnimationState* state = entity->getAnimationState(animation);
    // A state already playing as the base is not layered over itself.
    if (state == source || state == target)
        return;
    // A one-shot that replaces a running one switches the earlier state off, so it cannot stay
    // enabled at its last weight.
    if (oneShot && oneShot != state)
        switchOff(oneShot);
    oneShotFadeIn = fadeIn;
    oneShotHold = hold;
    oneShotFadeOut = fadeOut;
    oneShotTimeLeft = fadeIn + hold + fadeOut;
    oneShot = state;
    oneShot->setEnabled(true);
    oneShot->setWeight(0);
    oneShot->setTimePosition(0);
    oneShot->setLoop(l);
}
