/*
 * Forwards each call to the matching Creature member, so callers need only the forward declaration
 * of Creature; isUncountedDeadDemon joins two of the creature's tests.
 */
#include "game/player/CreatureCalls.h"

#include "game/creatures/Creature.h"

namespace CreatureCalls {

bool isUncountedDeadDemon(Creature* creature) {
    return !creature->isAliveOrCounted() && creature->countsForPortal();
}
void setCounted(Creature* creature) {
    creature->setCounted();
}
void saveState(Creature* creature) {
    creature->saveState();
}
void restoreState(Creature* creature) {
    creature->restoreState();
}
void update(Creature* creature, const Ogre::FrameEvent& evt) {
    creature->update(evt);
}

}  // namespace CreatureCalls
