#pragma once

#include <string>

namespace Ogre {
class Entity;
class AnimationState;
}  // namespace Ogre

// Drives the skeletal animations of one entity: one base animation plays, a cross-fade moves from it
// to another when asked, and a one-shot animation (the attack) can lie over the base with its own
// fade-in, hold and fade-out. It only touches the entity's animation states (enabled, weight, time,
// loop) and never owns the entity.
class AnimationBlender {
public:
    enum BlendTransition {
        Switch = 0,            // the new animation replaces the old one at once
        FadeWhilePlaying = 1,  // cross-fade; the incoming animation advances during the fade
        FadeThenPlay = 2       // cross-fade; the incoming animation waits at its first frame
    };

    explicit AnimationBlender(Ogre::Entity* entity);

    // Every state off at weight 0 and time 0, then the named one on at full weight.
    void init(const std::string& animation);
    void blend(const std::string& animation, BlendTransition kind, float duration, bool loop);
    // Advances fades and animations by dt seconds; the owner calls it once per update.
    void addTime(float dt);
    void playOneShot(const std::string& animation, float fadeIn, float hold, float fadeOut, bool loop);

    Ogre::AnimationState* getSource() const { return source; }
    Ogre::AnimationState* getTarget() const { return target; }
    Ogre::AnimationState* getOneShot() const { return oneShot; }
    float getTimeLeft() const { return timeLeft; }
    float getDuration() const { return duration; }
    bool isComplete() const { return complete; }

private:
    bool fading() const { return timeLeft > 0; }
    static void switchOff(Ogre::AnimationState* state);

    Ogre::Entity* entity;
    Ogre::AnimationState* source = nullptr;
    Ogre::AnimationState* target = nullptr;
    Ogre::AnimationState* oneShot = nullptr;
    float oneShotTimeLeft = 0;
    float oneShotFadeIn = 0;
    float oneShotHold = 0;
    float oneShotFadeOut = 0;
    BlendTransition transition = Switch;
    bool loop = false;
    float timeLeft = 0;
    float duration = 1.0f;
    bool complete = false;
};
