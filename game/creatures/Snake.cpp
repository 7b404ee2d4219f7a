/*
 * Drives a snake frame by frame. update() moves the node along its heading in sub-steps of at most
 * one cell's time and calls think() after each; think() either takes the tile ahead into the body
 * or hands over to turn(). turn() looks for an open side, and failing that gives up the body and
 * at last kills the snake. Body, length, heading, velocity and tiles live in the SavedState that
 * saveState() keeps and restoreState() puts back; the node's position is stored beside it.
 */
#include "game/creatures/Snake.h"

#include "game/creatures/CreatureConfig.h"
#include "game/level/Level.h"
#include "game/scene/SceneNames.h"
#include "game/scene/SceneContext.h"
#include "game/tiles/Tile.h"

#include <Ogre.h>

#include <cstdlib>
#include <ctime>

Snake::Snake(Level* home, int r, int e, int c) : colour(c) {
    length = e;
    direction = r;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    level = home;
    meshName = colour == Black ? "snake_black.mesh" : "snake_white.mesh";
    const std::string path = CreatureConfig::pathFor("Snake", "snakeconfig", level->getDifficulty());
    speed = CreatureConfig::readByPosition(path, {4})[0];
    CreatureConfig::requirePositive(path, "speed", speed);
    // A cell's time in seconds: at speed 32 a 16-unit cell takes 0.5 s, which both the sub-steps
    // in update() and the stuck wait in turn() use.
    cellTime = 16 / speed;
    blackMoveTimer.reset();
    whiteMoveTimer.reset();
    deathTimer.reset();
    keep();
}

void Snake::setup(std::vector<Tile*> levelTiles) {
    setDirection(direction);
    tiles = std::move(levelTiles);
    saveState();
    animation = entity->getAnimationState("attack");
    animation->setLoop(true);
    animation->setEnabled(true);

    Ogre::SceneManager* scene = SceneContext::instance()->getSceneManager();
    const bool black = colour == Black;
    moveParticles.create(scene, SceneNames::next(SceneNames::Kind::SnakeMove),
                         black ? "blackSnakeMove" : "whiteSnakeMove");
    Ogre::SceneNode* moveNode = node->createChildSceneNode();
    moveNode->translate(Ogre::Vector3(0, 7, 0), Ogre::Node::TS_PARENT);
    moveParticles.attachTo(moveNode);
    moveParticles.emitter()->setEnabled(false);

    deathParticles.create(scene, SceneNames::next(SceneNames::Kind::SnakeDeath),
                          black ? "blackSnakeDie" : "whiteSnakeDie");
    deathParticles.attachTo(node);
    deathParticles.emitter()->setEnabled(false);
    deathTimer.reset();
}

void Snake::setDirection(int d) {
    direction = d;
    // Orientation is reset before the yaw so repeated calls never add up turns; a heading outside
    // the four cases leaves zero velocity and zero step.
    node->setOrientation(Ogre::Quaternion::IDENTITY);
    stepX = stepZ = 0;
    velocity = Ogre::Vector3::ZERO;
    if (CreatureDirection::yawOf(d) != 0)
        node->yaw(Ogre::Degree(CreatureDirection::yawOf(d)), Ogre::Node::TS_LOCAL);
    switch (d) {
        case GridHeading::PlusX:
            velocity.x = speed;
            stepX = 8;
            break;
        case GridHeading::MinusX:
            velocity.x = -speed;
            stepX = -8;
            break;
        case GridHeading::PlusZ:
            velocity.z = speed;
            stepZ = 8;
            break;
        case GridHeading::MinusZ:
            velocity.z = -speed;
            stepZ = -8;
            break;
        default: break;
    }
}

bool Snake::suitable(Tile* tile) {
    if (!tile->canBeTriggered())
        return false;
    return colour == Black ? tile->getState() == 0 : tile->getState() != 0;
}

bool Snake::update(Ogre::FrameEvent evt) {
    if (alive) {
        float dt = evt.timeSinceLastFrame;
        if (animation)
            animation->addTime(dt);
        // Sub-steps of at most one cell, so a long frame cannot carry the snake past a tile.
        while (dt > cellTime) {
            node->translate(velocity * cellTime, Ogre::Node::TS_PARENT);
            think();
            // With cellTime 0.5 and a 1.2 s frame, two 0.5 s sub-steps run before a last 0.2 s
            // one, each followed by think().
            dt -= cellTime;
        }
        node->translate(velocity * dt, Ogre::Node::TS_PARENT);
        think();
    } else if (deathTimer.getMilliseconds() > 2000 && deathParticles.emitter()) {
        deathParticles.emitter()->setEnabled(false);
    }
    return true;
}

void Snake::think() {
    // The probe point is 8 units ahead of the node along the heading.
    Tile* head = tileAt(tiles, getX() + stepX, getZ() + stepZ);
    // The head tile already held is skipped rather than tested by suitable(), since once set off
    // it may no longer show the side this snake crawls onto.
    if (head && !body.empty() && head == body.back())
        return;
    if (head && suitable(head)) {
        head->trigger(direction);
        body.push_back(head);
        if (static_cast<int>(body.size()) > length) {
            Tile* tail = body.front();
            // The tail tile left behind is turned back only while it still shows the side the
            // snake leaves, for a black snake a non-zero state.
            const bool tailState = colour == Black ? tail->getState() != 0 : tail->getState() == 0;
            if (tailState)
                tail->trigger(GridHeading::MinusX);
            body.pop_front();
            // Each change of body restarts the stuck wait that turn() measures.
            moveTimer().reset();
        }
        return;
    }
    turn();
}

void Snake::turn() {
    snapToGrid();
    const float x = getX(), z = getZ();
    bool side = std::rand() % 2 == 1;
    for (int attempt = 0; attempt < 2 && CreatureDirection::valid(direction); ++attempt) {
        // The probe 9 units to one side (side true) or the other, and the heading toward it.
        static const float probeX[4] = {0, 0, 9, -9};
        static const float probeZ[4] = {9, -9, 0, 0};
        using namespace GridHeading;
        // For heading index 0 with side true the probe is at (x, z + 9) and the new heading PlusZ;
        // index 3 with side false probes (x + 9, z) and turns to PlusX.
        static const int towardTrue[4] = {PlusZ, MinusZ, PlusX, MinusX};
        static const int towardFalse[4] = {MinusZ, PlusZ, MinusX, PlusX};
        const float sign = side ? 1.0f : -1.0f;
        Tile* open = nullptr;
        for (Tile* tile : tiles)
            if (contains(tile, x + sign * probeX[direction], z + sign * probeZ[direction]) &&
                suitable(tile)) {
                open = tile;
                break;
            }
        if (open) {
            setDirection(side ? towardTrue[direction] : towardFalse[direction]);
            return;
        }
        side = !side;
    }
    // Both sides closed: wait a little over a cell's time, then give up the oldest body tile.
    if (!(static_cast<float>(moveTimer().getMilliseconds()) > cellTime * 1.1f * 1000))
        return;
    // Each wait past the limit gives up one tile without checking its side; only with no body left
    // does the snake die, and only once, as alive is cleared.
    if (!body.empty()) {
        body.front()->trigger(direction);
        body.pop_front();
        moveTimer().reset();
    } else if (alive) {
        alive = false;
        entity->setVisible(false);
        if (moveParticles.emitter())
            moveParticles.emitter()->setEnabled(false);
        if (deathParticles.emitter())
            deathParticles.emitter()->setEnabled(true);
        deathTimer.reset();
    }
}

void Snake::saveState() {
    keep();
    savedX = getX();
    savedZ = getZ();
}

void Snake::restoreState() {
    restoreKept();
    setX(savedX);
    setZ(savedZ);
    // Visibility cascades to child nodes, so the movement particles hide with a dead snake.
    node->setVisible(alive, true);
    // The heading is applied again because the node's orientation is not part of the kept state.
    setDirection(direction);
    if (deathParticles.emitter())
        deathParticles.emitter()->setEnabled(false);
}
