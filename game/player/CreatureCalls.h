#pragma once

#include <OgreFrameListener.h>

class Creature;

// What the player and the play screen ask of the level's creatures: whether one is a demon that
// has fallen and is not yet counted, marking it counted, the checkpoint snapshot and the
// per-step update. The player code reaches them only through these calls.
namespace CreatureCalls {

// Not alive or counted, and counts for the exit portal.
bool isUncountedDeadDemon(Creature* creature);
void setCounted(Creature* creature);
void saveState(Creature* creature);
void restoreState(Creature* creature);
// One simulation step of the creature.
void update(Creature* creature, const Ogre::FrameEvent& evt);

}  // namespace CreatureCalls
