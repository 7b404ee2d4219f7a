#pragma once

#include "game/core/SavedState.h"
#include "game/objects/GameObject.h"

#include <string>
#include <utility>
#include <vector>

class Level;

// What a save point keeps of a trigger.
struct TriggerState {
    bool fired = false;
};

// An invisible level object that fires once when the player, one of the player's thrown birds, or
// either comes within its range on the X/Z plane. A restore to a checkpoint taken before it fired
// arms it again.
class Trigger : public GameObject, protected SavedState<TriggerState> {
public:
    // A trigger of the level it is placed in.
    explicit Trigger(Level* home);
    ~Trigger() override;

    // The distance test against what the trigger watches (the level's player and its birds).
    bool update(Ogre::FrameEvent evt) override;
    bool frameEnded(Ogre::FrameEvent evt) override;

    virtual void setup();
    virtual bool isMusicTrigger();
    virtual void saveState();
    virtual void restoreState();
    virtual void hide();
    virtual void fire();

    // The test of update() with the watched positions given: the player's X/Z when there is a
    // player (null otherwise) and the X/Z of each thrown bird, in list order.
    void testTargets(const std::pair<float, float>* player,
                     const std::vector<std::pair<float, float>>& birds);

    void setTestsPlayer(bool value) { testsPlayer = value; }
    void setTestsBirds(bool value) { testsBirds = value; }
    bool getTestsPlayer() const { return testsPlayer; }
    bool getTestsBirds() const { return testsBirds; }
    bool isFired() const { return fired; }
    void setFired(bool value) { fired = value; }
    float getRange() const { return range; }
    int getNumber() const { return number; }

protected:
    // Squared X/Z distance to this trigger is below the range (strictly).
    bool inRange(float otherX, float otherZ);

    Level* level;
    int number;
    std::string meshName;
    bool testsBirds;
    bool testsPlayer;
    float range;
};
