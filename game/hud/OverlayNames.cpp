/*
 * Finds a free name by asking Ogre's overlay manager whether a candidate overlay or overlay
 * element already exists; SceneNames::firstFreeName proposes the candidates in turn.
 */
#include "game/hud/OverlayNames.h"

#include "game/scene/SceneNames.h"

#include <Overlay/OgreOverlayManager.h>

namespace OverlayNames {

std::string freeOverlayName(const std::string& base) {
    return SceneNames::firstFreeName(base, [](const std::string& n) {
        return Ogre::OverlayManager::getSingleton().getByName(n) != nullptr;
    });
}

std::string freeElementName(const std::string& base) {
    return SceneNames::firstFreeName(
        base, [](const std::string& n) { return Ogre::OverlayManager::getSingleton().hasOverlayElement(n); });
}

}  // namespace OverlayNames
