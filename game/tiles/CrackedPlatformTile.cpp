/*
 * Builds a platform that breaks on its first trigger. setup attaches a hidden pieces entity, with
 * the non-looping "platform_cracking" clip, to the tile's node. trigger swaps the intact mesh for
 * the pieces and plays the crash once. update advances the clip each frame until it ends, then
 * hides both meshes. The clip's time is kept beside the saved flags, so a restore can put the
 * pieces back partway through their fall.
 */
#include "game/tiles/CrackedPlatformTile.h"

#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace {
const char* CrashSound = "Tiles/tile_cracked_crash.wav";
}  // namespace

CrackedPlatformTile::CrackedPlatformTile()
    : breakAnimation(nullptr),
      savedAnimationTime(0),
      sceneManager(SceneContext::instance()->getSceneManager()),
      pieces(nullptr) {
    meshName = "platform_cracked.mesh";
    // Loading here means the buffer exists before any trigger plays it, and every further platform
    // reuses it.
    SoundManager::instance()->loadSound(CrashSound, false);
}

void CrackedPlatformTile::setup() {
    keep();
    randomQuarterYaw(node);
    pieces = sceneManager->createEntity(SceneNames::next(SceneNames::Kind::CrackedPieces),
                                        "platform_cracked_piece.mesh");
    pieces->setVisible(false);
    node->attachObject(pieces);
    breakAnimation = pieces->getAnimationState("platform_cracking");
    breakAnimation->setLoop(false);
    breakAnimation->setEnabled(true);
}

bool CrackedPlatformTile::trigger(int) {
    // crashPlayed is part of the saved state, so a restore to an unbroken platform lets the crash
    // sound again.
    if (!crashPlayed) {
        crashPlayed = true;
        playSoundHere(CrashSound);
    }
    // The platform breaks only while the clip has time left; a clip already at its length leaves
    // everything as it is and returns false.
    if (breakAnimation->getTimePosition() < breakAnimation->getLength()) {
        entity->setVisible(false);
        pieces->setVisible(true);
        state = 1;
        piecesVisible = true;
        intactVisible = false;
        return true;
    }
    return false;
}

bool CrackedPlatformTile::update(Ogre::FrameEvent evt) {
    if (state == 0)
        return true;
    if (!breakAnimation->hasEnded()) {
        breakAnimation->addTime(evt.timeSinceLastFrame);
    } else {
        intactVisible = false;
        piecesVisible = false;
        showEntities();
    }
    return true;
}

void CrackedPlatformTile::showEntities() {
    entity->setVisible(intactVisible);
    pieces->setVisible(piecesVisible);
}

void CrackedPlatformTile::saveState() {
    keep();
    savedAnimationTime = breakAnimation->getTimePosition();
}

void CrackedPlatformTile::restoreState() {
    restoreKept();
    showEntities();
    breakAnimation->setTimePosition(savedAnimationTime);
}
