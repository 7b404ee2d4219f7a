#include "game/player/CreatureCalls.h"

// Stand-ins until the creature classes exist; see CreatureCalls.h.
namespace CreatureCalls {

bool isUncountedDeadDemon(Creature*) {
    return false;
}
void setCounted(Creature*) {}
void saveState(Creature*) {}
void restoreState(Creature*) {}
void update(Creature*, const Ogre::FrameEvent&) {}

}  // namespace CreatureCalls
