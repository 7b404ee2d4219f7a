#include "game/tiles/StaticTiles.h"

#include <OgreSceneNode.h>

#include <cstdlib>

GroundTile::GroundTile() {
    meshName = std::rand() % 2 == 0 ? "platform_ground_stalaktit_base.mesh" : "platform_ground_sp.mesh";
}

void GroundTile::setup() {
    randomQuarterYaw(node);
}

void PillarTile::setup() {
    node->setVisible(false, true);
}

void BigPillarTile::setup() {
    // The whole random number, not a quarter turn: every big pillar stands at its own angle.
    node->yaw(Ogre::Radian(static_cast<float>(std::rand()) * 1.57f), Ogre::Node::TS_LOCAL);
}
