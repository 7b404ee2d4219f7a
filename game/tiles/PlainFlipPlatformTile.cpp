/*
 * Sets up the flip animation at the pose of its side, takes the first checkpoint snapshot, then
 * hides the node and all its children.
 */
#include "game/tiles/PlainFlipPlatformTile.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

void PlainFlipPlatformTile::setup() {
    flipAnimation = entity->getAnimationState("platform_flipping");
    flipAnimation->setLoop(false);
    flipAnimation->setEnabled(true);
    if (side == 1)
        flipAnimation->setTimePosition(flipAnimation->getLength());
    saveState();
    node->setVisible(false, true);
}
