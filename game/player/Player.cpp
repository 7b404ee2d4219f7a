/*
 * The player reads its tuning from config files and turns key and mouse input into held-key flags,
 * a local velocity and animation blends. Each update moves the node, runs jumps and falls, settles
 * collisions against nearby tiles found through the level's TileMap, and handles what it stands
 * on: gates, jump platforms, save points, pickups and the ground sound. init must run after the
 * level has filled its lists, as it copies them and places the player on the start save point. A
 * save point calls saveState across tiles, pickups, triggers, creatures and birds;
 * restoreSavedState puts them all back on respawn.
 */
#include "game/player/Player.h"

#include "game/core/ConfigReader.h"
#include "common/GamePaths.h"
#include "common/Headings.h"
#include "game/core/Grid.h"
#include "game/hud/EnergyDisplay.h"
#include "game/hud/MessageDisplay.h"
#include "game/level/Level.h"
#include "game/pickups/Pickup.h"
#include "game/player/AnimationBlender.h"
#include "game/player/CreatureCalls.h"
#include "game/player/Projectile.h"
#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/sound/SoundManager.h"
#include "game/tiles/Tile.h"
#include "game/triggers/Trigger.h"

#include <Ogre.h>

#include <algorithm>
#include <cmath>

namespace {
const char* LandGrunt = "Player/Voice/player_land_grunt.wav";
const char* FallCry = "Player/Voice/player_fall.wav";
const char* EnergySound = "objects/blood_pickup.ogg";
const char* SecretSound = "objects/secret_pickup.wav";
const char* CornSound = "objects/maize_pickup.wav";
// Indexed by groundKind, which interact sets: 0 stone on flip platforms, 1 grass on ground, 2
// sandstone.
const char* Surfaces[3] = {"stone", "grass", "sandstone"};
// How far short of a tile a blocked move stops.
const float ContactGap = 0.001f;
// The part of a demon's push kept after each 1/60 s.
const float KnockbackKeptPerSixtieth = 0.95f;

// What the player cannot walk into.
bool isBlocker(Tile* tile) {
    // Used to stop walking into tiles and to reject a ledge landing that would overlap one.
    return tile->isPillarOrWall() || tile->isTornado();
}

}  // namespace

Player::Player(Level* home) {
    level = home;
    soundManager = SoundManager::instance();
    messageDisplay = MessageDisplay::instance();

    ConfigReader sound(GamePaths::data("config/soundconfig.txt"));
    soundManager->setScale(sound.getFloat("scale"));
    soundManager->setMusicVolume(sound.getFloat("musicVolume"));
    soundManager->setSoundVolume(sound.getFloat("soundVolume"));

    ConfigReader config(GamePaths::data("config/playerconfig.txt"));
    rotateSpeed = config.getFloat("Rotatespeed");
    speedRun = config.getFloat("speedRun");
    speedWalk = config.getFloat("speedWalk");
    speedStrafe = config.getFloat("speedStrafe");
    accelerationRun = config.getFloat("AccelerationRun");
    maxSpeedRun = config.getFloat("maxspeedRun");
    collisionBoxSize = config.getFloat("collisionBoxSize");
    // A third of the collision box (2 units for a 6-unit box): how far a corner slide or a ledge
    // landing may shift the player.
    cornerSlack = collisionBoxSize / 3;
    cameraStartPitch = config.getFloat("cameraStartPitch");
    runAnimationValue = config.getFloat("RunAnimationValue");
    jumpHeight = config.getFloat("Height_of_jump");
    jumpDuration = config.getFloat("Length_of_jump_in_seconds");
    maxEnergy = config.getFloat("MaxEnergy");
    birdEnergyCost = config.getFloat("BirdEnergyCost");
    reloadTime = config.getFloat("ReloadTime");
    ConfigReader feet(GamePaths::data("config/playerfeetconfig.txt"));
    runForwardLeftFoot = feet.getFloat("RunForwardLeftFoot");
    runForwardRightFoot = feet.getFloat("RunForwardRightFoot");

    // The jump rises and falls at this one speed, reaching jumpHeight at half the duration: height
    // 20 over 1 s gives 40 units per second.
    jumpSpeed = jumpHeight / (jumpDuration * 0.5f);

    // Every sound is loaded up front; the footsteps are 3 actions on 3 surfaces, nine files.
    const char* voices[] = {"Player/Voice/player_jump_grunt.wav", LandGrunt, FallCry};
    for (const char* name : voices)
        soundManager->loadSound(name, false);
    for (const char* action : {"land", "walk", "jump"})
        for (int kind = 0; kind < 3; ++kind)
            soundManager->loadSound(footstep(action, kind), false);
    for (const char* name : {EnergySound, SecretSound, CornSound})
        soundManager->loadSound(name, false);
}

Player::~Player() {
    // The level is told first, with the display, before the display is destroyed here. Birds are
    // deleted through allBirds, which still holds those already taken off the scene.
    level->forgetPlayer(this, energyDisplay);
    if (energyDisplay) {
        energyDisplay->destroy();
        delete energyDisplay;
    }
    delete blender;
    for (Projectile* bird : allBirds)
        delete bird;
}

std::string Player::footstep(const char* action, int kind) {
    // footstep("land", 2) gives "Player/Footsteps/foot_sandstone_land.wav".
    return std::string("Player/Footsteps/foot_") + Surfaces[kind] + "_" + action + ".wav";
}

void Player::init() {
    // The lists are copied once; the corn and demons left start from the level's totals.
    tiles = level->getTiles();
    pickups = level->getPickups();
    creatures = level->getCreatures();
    triggers = level->getTriggers();
    keyItemsLeft = keyItemsTotal = level->getKeyItemCount();
    demonsLeft = demonsTotal = level->getDemonCount();

    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().load(
        "player.mesh", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME,
        Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true,
        true);
    unsigned short source = 0, index = 0;
    if (!mesh->suggestTangentVectorBuildParams(Ogre::VES_TANGENT, source, index))
        mesh->buildTangentVectors(Ogre::VES_TANGENT, source, index);

    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    entity = scene->createEntity(SceneNames::freeEntityName("Player"), "player.mesh");
    node = scene->getRootSceneNode()->createChildSceneNode(SceneNames::freeNodeName("Playernode"),
                                                           Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    node->attachObject(entity);
    blender = new AnimationBlender(entity);

    for (Tile* tile : tiles) {
        // The start save point becomes both the respawn point and the active save point, and the
        // node stands on its centre.
        if (tile->isStartSavePoint()) {
            const Ogre::Vector3 at(tile->getX(), tile->getY(), tile->getZ());
            respawnPosition[0] = at.x;
            respawnPosition[1] = at.y;
            respawnPosition[2] = at.z;
            tile->toggleActive();
            currentSavePoint = tile;
            node->setPosition(at);
            previousPosition = at;
        } else if (tile->isGate()) {
            // Turns the node's +Z, the forward of velocity.z, toward a gate so the player starts
            // facing the portal; with several gates the last in the list wins.
            node->lookAt(Ogre::Vector3(tile->getX(), tile->getY(), tile->getZ()), Ogre::Node::TS_WORLD,
                         Ogre::Vector3::UNIT_Z);
        }
        if (portalOpened && tile->isGate())
            tile->openGate();
    }
    // Refreshes the cached x, y, z, which interact compares the pickups with.
    getX();
    getY();
    getZ();
    blender->init("idle");
    energyDisplay = level->getEnergyDisplay();
    // The first snapshot, so a restart before any save point comes back here; it needs
    // energyDisplay, fetched just above.
    saveState();

    runDust.create(scene, SceneNames::next(SceneNames::Kind::Dust), "fot_dust");
    landDust.create(scene, SceneNames::next(SceneNames::Kind::Dust), "fot_dust");
    runDust.attachTo(node);
    landDust.attachTo(node);
    runDust.system()->setVisible(true);
    landDust.system()->setVisible(true);
    // Both dust systems stay attached and visible; only their emitters switch, while running or
    // just after a landing.
    runDust.emitter()->setEnabled(false);
    landDust.emitter()->setEnabled(false);
}

// ---- input

void Player::blendLooping(const char* animation) {
    // A 0.2 s cross-fade in which the new loop already plays.
    blender->blend(animation, AnimationBlender::FadeWhilePlaying, 0.2f, true);
}

void Player::blendIdle() {
    // A slower fade, with idle waiting at its first frame until it takes over.
    blender->blend("idle", AnimationBlender::FadeThenPlay, 0.4f, true);
}

void Player::blendByHeldKeys() {
    // Forward wins over right, right over left, left over back.
    if (forwardHeld)
        blendLooping("run_f");
    else if (rightHeld)
        blendLooping("strafe_r");
    else if (leftHeld)
        blendLooping("strafe_l");
    else if (backHeld)
        blendLooping("walk_b");
    else
        blendIdle();
}

void Player::blendAfterForwardBack() {
    if (rightHeld)
        blendLooping("strafe_r");
    else if (leftHeld)
        blendLooping("strafe_l");
    else
        blendIdle();
}

void Player::blendAfterStrafe() {
    if (forwardHeld)
        blendLooping("run_f");
    else if (backHeld)
        blendLooping("walk_b");
    else
        blendIdle();
}

void Player::respawn() {
    // After the restore the player is alive again and snaps straight to idle through Switch.
    restoreSavedState();
    velocity.y = 0;
    dead = false;
    blender->blend("idle", AnimationBlender::Switch, 0, true);
}

void Player::startJump(bool platformJump) {
    // A platform jump peaks at the full duration instead of half (see jumpStep) and sets launched,
    // so the platform starts no second jump until this one ends.
    if (platformJump) {
        normalJump = false;
        launched = true;
    }
    // The jump clock restarts at zero, which jumpStep measures from.
    jumpTimer.reset();
    lastJumpTime = 0;
    jumping = true;
    blender->blend("jump", AnimationBlender::FadeWhilePlaying, 0.1f, false);
    soundManager->playSound(footstep("jump", groundKind), 1.0f);
}

bool Player::keyPressed(const OIS::KeyEvent& evt) {
    if (evt.key == OIS::KC_R) {
        // Restores the last save, alive or dead; the node takes the restored position.
        respawn();
        return true;
    }
    // Every key but R does nothing while dead.
    if (dead)
        return true;
    switch (evt.key) {
        case OIS::KC_W:
            forwardHeld = true;
            if (!jumping)
                blendLooping("run_f");
            // Velocity is in the node's frame: +z forward, A gives +x, D gives −x. W starts at
            // speedRun and accelerates toward maxSpeedRun.
            velocity.z = speedRun;
            acceleration.z = accelerationRun;
            maxVelocity.z = maxSpeedRun;
            footstepsOn = true;
            break;
        case OIS::KC_S:
            backHeld = true;
            // While W is held, S, D and A change the motion but keep the run animation; in a jump
            // no key changes the animation.
            if (!jumping && !forwardHeld)
                blendLooping("walk_b");
            acceleration.z = 0;
            // S takes over the forward speed even while W is held and stops any acceleration.
            velocity.z = -speedWalk;
            footstepsOn = true;
            break;
        case OIS::KC_D:
            rightHeld = true;
            if (!jumping && !forwardHeld)
                blendLooping("strafe_r");
            velocity.x = -speedStrafe;
            footstepsOn = true;
            break;
        case OIS::KC_A:
            leftHeld = true;
            if (!jumping && !forwardHeld)
                blendLooping("strafe_l");
            velocity.x = speedStrafe;
            footstepsOn = true;
            break;
        case OIS::KC_SPACE:
            if (!jumping)
                startJump(false);
            break;
        default: break;
    }
    return true;
}

bool Player::keyReleased(const OIS::KeyEvent& evt) {
    if (dead)
        return true;
    switch (evt.key) {
        case OIS::KC_W:
        // The ternary picks which flag to clear.
        case OIS::KC_S: (evt.key == OIS::KC_W ? forwardHeld : backHeld) = false; break;
        case OIS::KC_D:
        case OIS::KC_A: (evt.key == OIS::KC_D ? rightHeld : leftHeld) = false; break;
        // Other keys leave motion and animation as they are.
        default: return true;
    }
    // A jump keeps the speed it left the ground with: a newcomer who lets go of W over a gap still
    // lands beyond it. The key let go acts on landing (jumpStep); one pressed in the air steers.
    if (jumping) {
        releasedInAir = true;
        return true;
    }
    if (evt.key == OIS::KC_W || evt.key == OIS::KC_S)
        blendAfterForwardBack();
    else
        blendAfterStrafe();
    moveByHeldKeys();
    return true;
}

void Player::moveByHeldKeys() {
    // A key let go hands the move back to the opposite key still held (rolling from A to D never
    // stops the player); a run taken up again starts from its first speed.
    if (backHeld) {
        velocity.z = -speedWalk;
        acceleration.z = 0;
    } else if (forwardHeld) {
        // A run already under way keeps its built-up speed; only one starting from standing or
        // from walking back restarts at speedRun.
        if (velocity.z <= 0) {
            velocity.z = speedRun;
            acceleration.z = accelerationRun;
            maxVelocity.z = maxSpeedRun;
        }
    } else {
        velocity.z = 0;
        acceleration.z = 0;
    }
    // Right wins when both strafe keys are held.
    velocity.x = rightHeld ? -speedStrafe : leftHeld ? speedStrafe : 0;
    acceleration.x = 0;
    footstepsOn = forwardHeld || backHeld || rightHeld || leftHeld;
}

bool Player::mouseMoved(const OIS::MouseEvent& evt) {
    // Only yaw, in the node's own frame: the horizontal mouse movement times rotateSpeed gives the
    // degrees.
    node->yaw(Ogre::Degree(-(evt.state.X.rel * rotateSpeed)), Ogre::Node::TS_LOCAL);
    return true;
}

bool Player::mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID id) {
    if (dead) {
        // Clicks in the first 500 ms after death are ignored; a later one respawns at once,
        // without waiting the 3 s of update.
        if (deathClickTimer.getMilliseconds() > 500)
            respawn();
        return true;
    }
    if (id == OIS::MB_Left)
        throwBird();
    return true;
}

void Player::throwBird() {
    if (energyDisplay->isEmpty())
        return;
    // reloadTimer counts milliseconds, reloadTime is in seconds.
    if (reloadTimer.getMilliseconds() * 0.001f <= reloadTime)
        return;
    blender->playOneShot("attack", 0.2f, 0, 0.2f, false);
    energyDisplay->decrease();
    reloadTimer.reset();
    // The bird flies down the middle of the lane its path is taken from, the lane of the cell under
    // the player's centre (the one the player stands mostly in), not along the player's own line,
    // which may run by the lane's edge: where it is seen to fly is where it acts. This was chosen
    // over a mark on the lane ahead: it adds nothing to learn or to draw, and the player lines a
    // throw up by standing in the lane, as for walking it.
    Ogre::Vector3 p = node->getPosition();
    float& across = facing == GridHeading::PlusX || facing == GridHeading::MinusX ? p.z : p.x;
    // Rounds the cross-lane coordinate to the nearest multiple of the cell size: with cells of 16,
    // 23 gives floor(31 / 16) × 16 = 16 and 25 gives 32.
    across = Grid::CellSize * std::floor((across + Grid::CellSize / 2) / Grid::CellSize);
    auto* bird = new Projectile(level, p.x, p.y, p.z, tiles, facing, 0);
    // thrownBirds holds the birds still flying or exploding; allBirds keeps every one until the
    // destructor.
    thrownBirds.push_back(bird);
    allBirds.push_back(bird);
    ++birdsThrown;
}

bool Player::consumePortalReached() {
    // Read and clear: each arrival at the open portal is reported to one call only.
    const bool reached = portalReached;
    portalReached = false;
    return reached;
}

// ---- the update step

bool Player::update(Ogre::FrameEvent evt) {
    const float dt = evt.timeSinceLastFrame;
    // The position before any move this frame; resolveBlockedMove takes it as where the step
    // began.
    previousPosition = node->getPosition();
    countDeadDemons();
    openPortalWhenDone();
    if (jumping)
        jumpStep();
    if (dead)
        fallStep(dt);
    // interact puts velocity back to this after a wall contact, which drops this frame's
    // acceleration.
    frameStartVelocity = velocity;
    accelerationStep(dt);

    // velocity is turned by the node's orientation, knockback is already in parent space; at 30
    // frames a second the push keeps 0.95² ≈ 0.90 per frame.
    node->translate((node->getOrientation() * velocity + knockback) * dt, Ogre::Node::TS_PARENT);
    // A push fades by a twentieth every 1/60 s.
    knockback *= std::pow(KnockbackKeptPerSixtieth, dt * 60);

    if (forwardHeld) {
        // Forward speed sets the run animation's rate, so the feet keep pace; in the air it plays
        // at normal rate.
        animationSpeed = runAnimationValue * velocity.z;
        blender->addTime(jumping ? dt : dt * animationSpeed);
    } else {
        blender->addTime(dt);
    }
    // The cached position is refreshed after the move, before interact reads x and z.
    getX();
    getY();
    getZ();

    updateBirds(evt);
    // Each frame, every collected pickup other than a sign is set falling.
    for (Pickup* pickup : pickups)
        if (pickup->isCollected() && !pickup->isTutorial())
            pickup->startFalling();
    if (!dead)
        interact();

    // The demon or corn message is repeated for 1.5 s after it was set, then both flags drop.
    if (messageTimer.getMilliseconds() < 1500 && (cornMessageOn || killMessageOn)) {
        messageDisplay->setText(message);
    } else {
        cornMessageOn = false;
        killMessageOn = false;
    }
    updateFacing();
    walkingFootsteps();
    energyDisplay->updateCountText();
    // A fall left alone ends in a respawn after 3 s.
    if (dead && deathTimer.getMilliseconds() >= 3000)
        respawn();
    dustEffects();
    return true;
}

void Player::accelerationStep(float dt) {
    const Ogre::Vector3& v = velocity;
    // Each branch needs all three components on the same side of the bound; there is no
    // acceleration during a jump.
    if (!jumping && v.x < maxVelocity.x && v.y < maxVelocity.y && v.z < maxVelocity.z)
        velocity += acceleration * dt;
    else if (v.x > maxVelocity.x && v.y > maxVelocity.y && v.z > maxVelocity.z)
        velocity = maxVelocity;
    else if (v.x < minVelocity.x && v.y < minVelocity.y && v.z < minVelocity.z)
        velocity = minVelocity;
}

void Player::jumpStep() {
    const float v = jumpSpeed, T = jumpDuration;
    const float t = jumpTimer.getMilliseconds() * 0.001f;
    // Working in time steps, the height follows the clock however the frames are spaced.
    const float d = t - lastJumpTime;
    float y = node->getPosition().y;
    // A normal jump turns at T/2 and is back at 0 by T; a platform jump rises for all of T, to
    // twice the height, then falls until it reaches 0.
    const float apex = normalJump ? T / 2 : T;
    if (t <= apex)
        y += v * d;
    else if (lastJumpTime < apex)
        y += v * (apex - lastJumpTime) - v * (t - apex);
    else
        y -= v * d;
    lastJumpTime = t;

    // The jump lasts until its time is up and the height is down to 0.
    if (y > 0 || t <= T) {
        setY(y);
        return;
    }
    jumping = false;
    lastJumpTime = 0;
    if (!normalJump) {
        normalJump = true;
        launched = false;
    }
    // A downward speed is set in case interact finds no floor, so a fall starts with it.
    fallVelocity.y = -v;
    // landing lets interact try a ledge before giving up the floor.
    landing = true;
    interact();
    landing = false;
    if (dead) {
        setY(y);
        return;
    }
    fallVelocity.y = 0;
    // Keys let go in the air take effect now.
    if (releasedInAir) {
        releasedInAir = false;
        moveByHeldKeys();
    }
    const Ogre::Vector3& p = node->getPosition();
    soundManager->playSoundAt(LandGrunt, 1.0f, p.x, p.y, p.z);
    SoundEntry land = soundManager->playSound(footstep("land", groundKind), 1.0f);
    soundManager->setSoundPosition(land, p.x, p.y, p.z);
    landDust.emitter()->setEnabled(true);
    landDustTimer.reset();
    blendByHeldKeys();
    // Back on the ground at height 0.
    setY(0);
}

void Player::fallStep(float dt) {
    // Horizontal drift loses a share dt of itself each step (2% at 0.02 s), and gravity adds 150
    // units per second downward each second.
    const float k = 1 - dt;
    fallVelocity.x *= k;
    fallVelocity.z *= k;
    fallVelocity.y -= 150 * dt;
    node->translate(fallVelocity * dt, Ogre::Node::TS_PARENT);
    collideWhileFalling();
}

void Player::collideWhileFalling() {
    // At y ≤ -45 no tile stops the fall any more.
    if (node->getPosition().y <= -45)
        return;
    // While falling, the sides of standable tiles block, and the blocked axis loses its drift.
    resolveBlockedMove([](Tile* tile) { return tile->canStand(); }, [this] { fallVelocity.x = 0; },
                       [this] { fallVelocity.z = 0; });
}

bool Player::boxOverlaps(Tile* tile, float boxX, float boxZ) const {
    const float half = collisionBoxSize / 2;
    const float tx = tile->getX(), tz = tile->getZ();
    // Strict overlap of the box with the tile's 16-unit square: with half 3 and a tile at x 16, a
    // box at 21 overlaps on X, one at 27 only touches and does not.
    return tx - 8 < boxX + half && tx + 8 > boxX - half && tz - 8 < boxZ + half && tz + 8 > boxZ - half;
}

std::vector<Tile*> Player::tilesNear(float boxX, float boxZ) const {
    // A tile's square reaches half a cell round its centre, at 16 units times its cell; one cell
    // more on each side leaves room for rounding. A position far outside any level (or not a
    // number) gives cells beyond every tile, as a walk would have found none.
    const double reach = collisionBoxSize / 2.0 + Grid::CellSize / 2.0;
    const auto cell = [](double at) {
        const double c = std::floor(at / Grid::CellSize);
        // NaN fails every comparison and goes to the low bound; ±2e9 leaves room within int for
        // the −1 and +1 below.
        return !(c > -2e9) ? -2000000000 : c > 2e9 ? 2000000000 : static_cast<int>(c);
    };
    return level->getTileMap().tilesIn(cell(boxX - reach) - 1, cell(boxZ - reach) - 1, cell(boxX + reach) + 1,
                                       cell(boxZ + reach) + 1);
}

bool Player::anyBlocking(const std::function<bool(Tile*)>& blocks, float boxX, float boxZ) const {
    for (Tile* tile : tilesNear(boxX, boxZ))
        if (blocks(tile) && boxOverlaps(tile, boxX, boxZ))
            return true;
    return false;
}

void Player::resolveBlockedMove(const std::function<bool(Tile*)>& blocks,
                                const std::function<void()>& cancelX, const std::function<void()>& cancelZ,
                                float slack) {
    const Ogre::Vector3 current = node->getPosition();
    const Ogre::Vector3& previous = previousPosition;
    Tile* hit = nullptr;
    // Only the first blocking tile in entry order is resolved in one call.
    for (Tile* tile : tilesNear(current.x, current.z)) {
        if (blocks(tile) && boxOverlaps(tile, current.x, current.z)) {
            hit = tile;
            break;
        }
    }
    if (!hit)
        return;
    const float half = collisionBoxSize / 2;
    const float tx = hit->getX(), tz = hit->getZ();
    // A blocked move ends touching the tile, not where the step began: where a walk into a wall or a
    // slide along one stops is then the same whatever the step. Contact leaves a hair of room, as
    // overlapping is tested strictly.
    const auto contact = [half](float from, float to, float tileCentre) {
        const float side =
            to > from ? tileCentre - 8 - half - ContactGap : tileCentre + 8 + half + ContactGap;
        // Clamped so the stop lies between where the step began and where it ended: moving from 0
        // to 10 toward a tile at 20 with half 3 stops at 8.999.
        return to > from ? std::clamp(side, from, to) : std::clamp(side, to, from);
    };
    // Overlapping on an axis before the step means the contact came across the other axis.
    const bool previousOverlapX = previous.x + half > tx - 8 && previous.x - half < tx + 8;
    const bool previousOverlapZ = previous.z + half > tz - 8 && previous.z - half < tz + 8;
    // Off the corner: the box came up to the tile along one axis, beside it on the other already, and
    // clears it on that other axis by a short step to the nearer side.
    const auto besideCorner = [half](float at, float tileCentre) {
        return at < tileCentre ? tileCentre - 8 - half - ContactGap : tileCentre + 8 + half + ContactGap;
    };
    // The opening is one to run into: just past the tile's near face, the box stands on ground there.
    const auto pastFace = [half](float from, float to, float tileCentre) {
        return to > from ? tileCentre - 8 + half + ContactGap : tileCentre + 8 - half - ContactGap;
    };
    const auto opensOnGround = [&](float x, float z) {
        if (anyBlocking(blocks, x, z))
            return false;
        for (Tile* tile : tilesNear(x, z))
            if (tile->canStand() && !isBlocker(tile) && boxOverlaps(tile, x, z))
                return true;
        return false;
    };
    // A slide goes the way the player steers, or straight on: never against a sideways move.
    const auto slides = [slack](float from, float to, float beside) {
        // The shift must be within slack of the current position and point the same way as the
        // move on that axis, or there must be no move.
        return std::abs(beside - to) <= slack && (beside - to) * (to - from) >= 0;
    };
    const float moveX = std::abs(current.x - previous.x), moveZ = std::abs(current.z - previous.z);
    // Moving mostly along Z into the tile while already lined up on X: step aside on X round the
    // corner, if that spot is clear and the way ahead lands on ground.
    if (moveZ > moveX && previousOverlapX && !previousOverlapZ) {
        const float x = besideCorner(current.x, tx);
        if (slides(previous.x, current.x, x) && !anyBlocking(blocks, x, current.z) &&
            opensOnGround(x, pastFace(previous.z, current.z, tz))) {
            node->setPosition(x, current.y, current.z);
            return;
        }
    } else if (moveX > moveZ && previousOverlapZ && !previousOverlapX) {
        // The same, with the axes swapped.
        const float z = besideCorner(current.z, tz);
        if (slides(previous.z, current.z, z) && !anyBlocking(blocks, current.x, z) &&
            opensOnGround(pastFace(previous.x, current.x, tx), z)) {
            node->setPosition(current.x, current.y, z);
            return;
        }
    }
    // The X move made the contact: stop at the tile's face or, failing that, at the step's start,
    // keeping the Z move.
    if (!previousOverlapX) {
        const float atX = contact(previous.x, current.x, tx);
        for (const float x : {atX, previous.x})
            if (!anyBlocking(blocks, x, current.z)) {
                node->setPosition(x, current.y, current.z);
                cancelX();
                return;
            }
    }
    if (!previousOverlapZ) {
        const float atZ = contact(previous.z, current.z, tz);
        for (const float z : {atZ, previous.z})
            if (!anyBlocking(blocks, current.x, z)) {
                node->setPosition(current.x, current.y, z);
                cancelZ();
                return;
            }
    }
    // Neither axis alone clears the tile: back to where the step began on both.
    node->setPosition(previous.x, current.y, previous.z);
    cancelX();
    cancelZ();
}

Tile* Player::landOnLedge() {
    const Ogre::Vector3 p = node->getPosition();
    const float half = collisionBoxSize / 2;
    // The move on one axis that brings the box over the tile, which overlapping tests strictly.
    const auto onto = [half](float at, float tileCentre) {
        // Zero when the box already overlaps on that axis; with half 3, tile centre 16 and the box
        // at 4, it moves 1.001 to cross the face at 8.
        if (at + half <= tileCentre - 8)
            return tileCentre - 8 - half + ContactGap - at;
        if (at - half >= tileCentre + 8)
            return tileCentre + 8 + half - ContactGap - at;
        return 0.0f;
    };
    Tile* ledge = nullptr;
    float bestX = 0, bestZ = 0;
    for (Tile* tile : tilesNear(p.x, p.z)) {
        if (!tile->canStand() || isBlocker(tile))
            continue;
        const float x = onto(p.x, tile->getX()), z = onto(p.z, tile->getZ());
        // Tiles needing more than cornerSlack on either axis are out; among the rest the smallest
        // |x| + |z| wins, ties going to the earlier tile, and the shifted box must not overlap a
        // blocker.
        if (std::abs(x) > cornerSlack || std::abs(z) > cornerSlack ||
            (ledge && std::abs(x) + std::abs(z) >= std::abs(bestX) + std::abs(bestZ)) ||
            anyBlocking(isBlocker, p.x + x, p.z + z))
            continue;
        ledge = tile;
        bestX = x;
        bestZ = z;
    }
    if (ledge)
        node->setPosition(p.x + bestX, p.y, p.z + bestZ);
    return ledge;
}

void Player::updateBirds(const Ogre::FrameEvent& evt) {
    for (auto it = thrownBirds.begin(); it != thrownBirds.end();) {
        Projectile* bird = *it;
        bird->update(evt);
        // A bird leaves the list only after its explosion; until then a finished bird is hidden
        // but still updated.
        if (bird->isFinished() && bird->explosionDone()) {
            bird->removeFromScene();
            it = thrownBirds.erase(it);
            continue;
        }
        if (bird->isFinished())
            bird->hideBird();
        ++it;
    }
}

void Player::updateFacing() {
    const float yaw = node->getOrientation().getYaw(true).valueDegrees();
    // Yaw 45 to 135 degrees is +X, −135 to −45 is −X, −45 to 45 is +Z, and the rest is −Z.
    if (yaw >= 45 && yaw < 135)
        facing = GridHeading::PlusX;
    else if (yaw >= -135 && yaw < -45)
        facing = GridHeading::MinusX;
    else if (yaw >= -45 && yaw < 45)
        facing = GridHeading::PlusZ;
    else
        facing = GridHeading::MinusZ;
}

void Player::walkingFootsteps() {
    // A new step plays only once the previous step's sound length has passed.
    if (!footstepsOn || footstepTimer.getMilliseconds() * 0.001f <= footstepLength)
        return;
    if (velocity.z != 0 || velocity.x != 0) {
        SoundEntry step = soundManager->playSound(footstep("walk", groundKind), 1.0f);
        footstepLength = soundManager->getSoundLength(step);
        const Ogre::Vector3& p = node->getPosition();
        soundManager->setSoundPosition(step, p.x, p.y, p.z);
    }
    // The timer restarts even when no step played.
    footstepTimer.reset();
}

void Player::dustEffects() {
    // Run dust starts above a forward speed of 60; with W held, not jumping and at 60 or less, it
    // keeps its state.
    if (forwardHeld && velocity.z > 60)
        runDust.emitter()->setEnabled(true);
    else if (jumping || !forwardHeld)
        runDust.emitter()->setEnabled(false);
    // Land dust stops 1 s after a landing.
    if (landDustTimer.getMilliseconds() > 1000)
        landDust.emitter()->setEnabled(false);
}

// ---- interaction with the level

void Player::countDeadDemons() {
    for (Creature* creature : creatures) {
        // Nothing more is counted once demonsLeft reaches 0.
        if (demonsLeft == 0 || !CreatureCalls::isUncountedDeadDemon(creature))
            continue;
        --demonsLeft;
        CreatureCalls::setCounted(creature);
        message =
            std::to_string(demonsTotal - demonsLeft) + "/" + std::to_string(demonsTotal) + " demons killed";
        killMessageOn = true;
        messageTimer.reset();
    }
}

void Player::openPortalWhenDone() {
    // Runs once: portalOpened stops it after the gates are opened.
    if (demonsLeft != 0 || keyItemsLeft != 0 || portalOpened)
        return;
    for (Tile* tile : tiles)
        if (tile->isGate())
            tile->openGate();
    portalOpened = true;
}

void Player::interact() {
    Ogre::Vector3 p = node->getPosition();
    // Walks the tiles under the box in entry order, handling gates and jump platforms, and stops
    // at the first wall or tornado.
    for (Tile* tile : tilesNear(p.x, p.z)) {
        if (!boxOverlaps(tile, p.x, p.z))
            continue;
        if (tile->isGate()) {
            // With both counts at 0 the arrival is flagged; otherwise the message names what is
            // left.
            if (demonsLeft == 0 && keyItemsLeft == 0) {
                portalReached = true;
            } else if (keyItemsLeft != 0 && demonsLeft != 0) {
                messageDisplay->setText(
                    "You have to pick up all keyitems and kill all demons before this portal will open. "
                    "\nYou have " +
                    std::to_string(keyItemsLeft) + " keyitems and " + std::to_string(demonsLeft) +
                    " demons left.");
            } else if (keyItemsLeft != 0) {
                messageDisplay->setText(
                    "You have to pick up all keyitems before this portal will open. \nYou have " +
                    std::to_string(keyItemsLeft) + " keyitems left.");
            } else {
                messageDisplay->setText(
                    "You have to kill all demons before this portal will open. \nYou have " +
                    std::to_string(demonsLeft) + " demons left.");
            }
        }
        // launched keeps a platform from starting a second jump while one is running.
        if (tile->isJumpPlatform() && !launched)
            startJump(true);
        if (tile->isPillarOrWall() || tile->isTornado()) {
            const auto keepGoing = [] {};
            resolveBlockedMove(isBlocker, keepGoing, keepGoing, cornerSlack);
            // The input velocity comes back after the contact, and p follows the corrected
            // position.
            velocity = frameStartVelocity;
            p = node->getPosition();
            break;
        }
    }
    // No floor test during a jump or a fall.
    if (dead || jumping)
        return;

    Tile* floor = nullptr;
    for (Tile* tile : tilesNear(p.x, p.z)) {
        if (tile->canStand() && boxOverlaps(tile, p.x, p.z)) {
            floor = tile;
            break;
        }
    }
    // A nearby ledge is looked for only on landing from a jump.
    if (!floor && landing)
        floor = landOnLedge();
    if (!floor) {
        die();
        return;
    }
    if (floor->isSavePoint() && !floor->isActive()) {
        // The snapshot also records the node's position; the respawn point is then set to the save
        // point's centre instead.
        saveState();
        respawnPosition[0] = floor->getX();
        respawnPosition[1] = floor->getY();
        respawnPosition[2] = floor->getZ();
        floor->toggleActive();
        // The previous save point is switched off, so one stays active.
        if (currentSavePoint)
            currentSavePoint->toggleActive();
        currentSavePoint = floor;
    }
    for (Pickup* pickup : pickups) {
        // Within 8 units of the cached position on X and Z, strictly, and not yet collected. A
        // tutorial sign passes each frame the player is near, but no branch below applies to it,
        // its collect does nothing and it stays shown.
        if (std::abs(pickup->getX() - x) >= 8 || std::abs(pickup->getZ() - z) >= 8 || pickup->isCollected())
            continue;
        if (pickup->isEnergy()) {
            energyDisplay->increase();
            soundManager->playSoundAt(EnergySound, 1.0f, pickup->getX(), pickup->getY(), pickup->getZ());
        }
        if (pickup->isCorn()) {
            --keyItemsLeft;
            message = std::to_string(keyItemsTotal - keyItemsLeft) + "/" + std::to_string(keyItemsTotal) +
                      " corn picked up";
            messageTimer.reset();
            cornMessageOn = true;
            soundManager->playSoundAt(CornSound, 1.0f, pickup->getX(), pickup->getY(), pickup->getZ());
        }
        if (pickup->isGoldBird()) {
            goldBirdFound = true;
            level->setGoldBirdFound(true);
            soundManager->playSoundAt(SecretSound, 1.0f, pickup->getX(), pickup->getY(), pickup->getZ());
        }
        pickup->collect();
        // Signs stay visible; any other pickup is hidden at once, and update sets it falling from
        // the next frame.
        if (!pickup->isTutorial())
            pickup->getEntity()->setVisible(false);
    }
    // Other floor kinds keep the last ground sound.
    if (floor->isFlipPlatform())
        groundKind = 0;
    else if (floor->isSandstone())
        groundKind = 2;
    else if (floor->isGround())
        groundKind = 1;
}

void Player::die() {
    blender->blend("fall", AnimationBlender::FadeWhilePlaying, 0.5f, true);
    // Half the horizontal speed, turned into parent space, carries into the fall, and the downward
    // speed gains 15; after a jump landing it starts from −jumpSpeed.
    fallVelocity =
        node->getOrientation() * Ogre::Vector3(0.5f * velocity.x, fallVelocity.y - 15, 0.5f * velocity.z);
    velocity = Ogre::Vector3::ZERO;
    acceleration = Ogre::Vector3::ZERO;
    dead = true;
    // The held-key flags are cleared, so after a respawn nothing moves until a key is pressed
    // again.
    footstepsOn = forwardHeld = backHeld = rightHeld = leftHeld = false;
    // deathTimer drives the 3 s respawn, deathClickTimer the 500 ms click guard.
    deathTimer.reset();
    deathClickTimer.reset();
    const Ogre::Vector3& p = node->getPosition();
    soundManager->playSoundAt(FallCry, 1.0f, p.x, p.y, p.z);
}

void Player::saveState() {
    // Every level object takes its own snapshot, then the player keeps its own state,
    // goldBirdFound included.
    for (Tile* tile : tiles)
        tile->saveState();
    for (Pickup* pickup : pickups)
        pickup->saveState();
    for (Trigger* trigger : triggers)
        trigger->saveState();
    for (Creature* creature : creatures)
        CreatureCalls::saveState(creature);
    for (Projectile* bird : thrownBirds)
        bird->saveState();
    keep();
    level->setGoldBirdFound(goldBirdFound);
    const Ogre::Vector3& p = node->getPosition();
    respawnPosition[0] = p.x;
    respawnPosition[1] = p.y;
    respawnPosition[2] = p.z;
    savedOrientation = node->getOrientation();
    // The energy display is saved too, so energy comes back with the rest.
    energyDisplay->saveState();
}

void Player::restoreSavedState() {
    // Birds in flight leave the scene before the level is put back.
    for (Projectile* bird : thrownBirds)
        bird->removeFromScene();
    // Taken before restoreKept overwrites goldBirdFound: a bird taken after the save makes it
    // true.
    const bool goldBirdFlewBack = goldBirdFound && !kept().goldBirdFound;
    restoreKept();
    for (Creature* creature : creatures)
        CreatureCalls::restoreState(creature);
    for (Tile* tile : tiles)
        tile->restoreState();
    for (Pickup* pickup : pickups)
        pickup->restoreState();
    for (Trigger* trigger : triggers)
        trigger->restoreState();
    for (Projectile* bird : thrownBirds)
        bird->restoreState();
    if (goldBirdFlewBack)
        messageDisplay->showFor(GoldBird::FlewBackText, GoldBird::MessageSeconds);
    level->setGoldBirdFound(goldBirdFound);
    // The point set by the last saveState or save point.
    node->setPosition(respawnPosition[0], respawnPosition[1], respawnPosition[2]);
    node->setOrientation(savedOrientation);
    // The cached position is refreshed for the next interact.
    getX();
    getY();
    getZ();
    // Every motion and push is cleared, so the player stands still on arrival.
    knockback = Ogre::Vector3::ZERO;
    energyDisplay->restoreState();
    velocity = Ogre::Vector3::ZERO;
    acceleration = Ogre::Vector3::ZERO;
    fallVelocity = Ogre::Vector3::ZERO;
    // A jump cut short by the restore is over whole: the next Space is an ordinary jump and jump
    // platforms launch again.
    jumping = false;
    releasedInAir = false;
    lastJumpTime = 0;
    normalJump = true;
    launched = false;
}
