#include "game/screens/PlayState.h"

#include "game/camera/FollowCamera.h"
#include "game/core/GameClock.h"
#include "game/camera/ShakeEffectList.h"
#include "game/hud/MessageDisplay.h"
#include "game/hud/TimerDisplay.h"
#include "game/level/Level.h"
#include "game/pickups/Pickup.h"
#include "game/player/CreatureCalls.h"
#include "game/player/Player.h"
#include "game/player/Projectile.h"
#include "game/scene/SceneContext.h"
#include "game/screens/LevelCard.h"
#include "game/screens/ScreenHooks.h"
#include "game/screens/ScreenOverlays.h"
#include "game/sound/SoundManager.h"
#include "game/tiles/Tile.h"
#include "game/triggers/Trigger.h"

#include <Ogre.h>

#include <algorithm>
#include <cmath>

namespace {
const char* PortalSound = "tiles/tile_portal_enter.wav";

Ogre::FrameEvent stepEvent() {
    Ogre::FrameEvent evt;
    evt.timeSinceLastEvent = PlayState::Step;
    evt.timeSinceLastFrame = PlayState::Step;
    return evt;
}
}  // namespace

PlayState::PlayState()
    : scene(SceneContext::instance()),
      level(Level::instance()),
      timerDisplay(TimerDisplay::instance()),
      messageDisplay(MessageDisplay::instance()) {
    // The default sampler of every material; the software renderer's settings trade the anisotropy
    // for frames that never stall (RenderSettings::trilinearFiltering).
    const bool trilinear = scene->getSpeedUps().getSettings().trilinearFiltering;
    Ogre::MaterialManager::getSingleton().setDefaultTextureFiltering(
        trilinear ? Ogre::TFO_TRILINEAR : static_cast<Ogre::TextureFilterOptions>(textureFiltering));
    Ogre::MaterialManager::getSingleton().setDefaultAnisotropy(trilinear ? 1 : anisotropy);
    timerDisplay->createOverlay();
    messageDisplay->createOverlay(ScreenOverlays::fitCaption);
    level->setupEnvironment();

    tiles = level->getTiles();
    creatures = level->getCreatures();
    pickups = level->getPickups();
    triggers = level->getTriggers();

    player = level->getPlayer();
    camera = level->getCamera();
    player->getEntity()->setCastShadows(true);
    camera->attach(player);
    // The timed rules of play read the game clock; the steps move it, so they time the same at any
    // frame rate. Switching keeps the reading, so timers started by the load go on from it.
    clockWasManual = GameClock::isManual();
    GameClock::setManual(true);

    // A bird made and removed at once loads its mesh, particle templates and sounds before play.
    auto* warmUp = new Projectile(level, 0, 0, 0, tiles, 0, 0);
    warmUp->removeFromScene();
    delete warmUp;

    level->setMusic(level->getMusic());
    level->startMusic();
    soundManager = SoundManager::instance();
    soundManager->loadSound(PortalSound, false);
}

PlayState::~PlayState() {
    // A level left from the pause screen (restart, main menu) must not leave the clock stopped.
    GameClock::resume();
    GameClock::setManual(clockWasManual);
    delete player;
    timerDisplay->reset();
}

void PlayState::enter(GameState* previous) {
    delete previous;
    changeState = false;
    playing = true;
    GameClock::resume();
}

void PlayState::showLevelCard() {
    card = std::make_unique<LevelCard>(level->getHeader());
    if (card->isEmpty())
        card.reset();
}

bool PlayState::dismissCard() {
    if (!card)
        return false;
    card.reset();
    return true;
}

void PlayState::step() {
    static const Ogre::FrameEvent evt = stepEvent();
    GameClock::advance(StepMs);
    if (!firstStep && playerMoved)
        timerDisplay->update(Step);
    messageDisplay->startStep(Step);
    player->update(evt);
    camera->update(evt);
    for (Pickup* pickup : pickups) {
        pickup->update(evt);
        if (pickup->isCollected() && !pickup->isTutorial())
            pickup->startFalling();
    }
    for (Trigger* trigger : triggers)
        trigger->update(evt);
    if (player->consumePortalReached())
        startPortalFlight();
    for (Tile* tile : tiles)
        tile->update(evt);
    if (firstStep)
        firstStep = false;
    else
        for (Creature* creature : creatures)
            CreatureCalls::update(creature, evt);
    ShakeEffectList::instance()->update(Step);
    ++stepsRun;
}

int PlayState::stepsDue(float frameSeconds) {
    if (frameSeconds > 0)
        unsteppedUs += std::lround(std::min(frameSeconds, 3600.0f) * 1e6f);
    const long stepUs = StepMs * 1000L;
    const long due = unsteppedUs / stepUs;
    if (due > MaxStepsPerFrame) {
        // A stall: the time past the last step this frame runs is dropped.
        unsteppedUs = 0;
        return MaxStepsPerFrame;
    }
    unsteppedUs -= due * stepUs;
    return static_cast<int>(due);
}

void PlayState::startPortalFlight() {
    if (ending)
        return;
    playing = false;
    ending = true;
    Ogre::Vector3 target;
    Ogre::Quaternion orientation;
    Ogre::SceneNode* gateNode = nullptr;
    auto gate = std::find_if(tiles.rbegin(), tiles.rend(), [](Tile* tile) { return tile->isGate(); });
    if (gate != tiles.rend()) {
        target = Ogre::Vector3((*gate)->getX(), 15, (*gate)->getZ());
        orientation = (*gate)->getNode()->getOrientation();
        gateNode = (*gate)->getNode();
    } else {
        // Without a gate tile the camera flies to the player instead.
        target = Ogre::Vector3(player->getX(), 15, player->getZ());
        orientation = player->getNode()->getOrientation();
    }
    camera->startPortalTransition(target, orientation, gateNode);
    soundManager->playSoundAt(PortalSound, 1.0f, target.x, target.y, target.z);
}

bool PlayState::frameStarted(Ogre::FrameEvent evt) {
    if (card)
        return true;  // the world waits while the player reads
    if (playing) {
        // Once a step has started the portal flight the world stands still: later steps of the
        // same frame would find the player in the portal again.
        for (int due = stepsDue(evt.timeSinceLastFrame); due > 0 && playing; --due)
            step();
        if (!playing)
            unsteppedUs = 0;  // the flight starts from the step that reached the portal
        camera->placeForFrame();
    } else if (ending) {
        const Ogre::FrameEvent stepped = stepEvent();
        for (int due = stepsDue(evt.timeSinceLastFrame); due > 0 && !camera->isTransitionDone(); --due)
            camera->update(stepped);
        camera->placeForFrame();
        if (camera->isTransitionDone() && !levelFinished) {
            levelFinished = true;
            next = ScreenHooks::makeLevelScoreScreen();
            if (next)
                changeState = true;
            else
                requestQuit();
        }
    }
    return true;
}

bool PlayState::keyPressed(const OIS::KeyEvent& evt) {
    if (ending || dismissCard())
        return true;
    switch (evt.key) {
        case OIS::KC_W:
        case OIS::KC_A:
        case OIS::KC_S:
        case OIS::KC_D:
        case OIS::KC_SPACE: playerMoved = true; break;
        default: break;
    }
    if (evt.key == OIS::KC_ESCAPE && playing)
        openPauseScreen();
    player->keyPressed(evt);
    camera->keyPressed(evt);
    return true;
}

void PlayState::openPauseScreen() {
    playing = false;
    // Every timed rule (jumps, respawn waits, bursts) reads the game clock: it stops with the game.
    GameClock::pause();
    next = ScreenHooks::makePauseScreen(this);
    if (next)
        changeState = true;
    else
        requestQuit();
}

void PlayState::windowUnfocused() {
    if (playing)
        openPauseScreen();
}

bool PlayState::keyReleased(const OIS::KeyEvent& evt) {
    if (ending)
        return true;
    player->keyReleased(evt);
    camera->keyReleased(evt);
    return true;
}

bool PlayState::mouseMoved(const OIS::MouseEvent& evt) {
    if (ending || card)
        return true;
    player->mouseMoved(evt);
    camera->zoom(evt);
    return true;
}

bool PlayState::mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) {
    if (ending || dismissCard())
        return true;
    if (id == OIS::MB_Left)
        playerMoved = true;  // a throw
    player->mousePressed(evt, id);
    camera->mousePressed(evt, id);
    return true;
}

bool PlayState::mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id) {
    if (ending)
        return true;
    player->mouseReleased(evt, id);
    camera->mouseReleased(evt, id);
    return true;
}
