#include "game/level/LevelScenery.h"

#include "game/core/Grid.h"
#include "game/scene/SceneContext.h"
#include "game/tiles/Tile.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStaticGeometry.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace {
// Eight cells a side keeps the view culling most of a big level and each square's nearest lights
// those of its own tiles, and still cuts the draw calls about tenfold.
const int CellsPerSquare = 8;
const float SquareSide = Grid::CellSize * CellsPerSquare;
// Ogre lights each region of a batch by the lights nearest the region's centre, and places its
// regions on a grid of its own. So each batch is one region exactly the size of its square, on a
// grid whose lines run along the cells' edges: the region's centre is then the square's centre, and
// its tiles are lit by their own square's lights. (A region of any other place, such as the far
// corner of one huge region, takes the same few distant lights for every square and draws the
// tiles' lit sides black.) Upwards a region holds everything.
const float RegionHeight = 100000.0f;
const Ogre::Vector3 RegionSize(SquareSide, RegionHeight, SquareSide);
const Ogre::Vector3 RegionOrigin(-Grid::CellSize / 2, -RegionHeight / 2, -Grid::CellSize / 2);
// What the frames after a load spend on building, at most (plus one square).
const double FrameBudgetMs = 4.0;

// The tile's entities that draw its looks (the node may also carry lights and effects).
template <typename F>
void forEachEntity(Tile* tile, F f) {
    for (Ogre::MovableObject* object : tile->getNode()->getAttachedObjects())
        if (object->getMovableType() == Ogre::EntityFactory::FACTORY_TYPE_NAME)
            f(static_cast<Ogre::Entity*>(object));
}
}  // namespace

const char* const LevelScenery::NamePrefix = "LevelScenery";

LevelScenery::LevelScenery(Ogre::SceneManager* sceneManager) : sceneManager(sceneManager) {}

LevelScenery::~LevelScenery() {
    listen(false);
}

std::string LevelScenery::nameOf(const Key& key) {
    return std::string(NamePrefix) + " " + std::to_string(key.first) + " " + std::to_string(key.second);
}

Ogre::Vector3 LevelScenery::centreOf(const Key& key) {
    return RegionOrigin + Ogre::Vector3(key.first + 0.5f, 0.5f, key.second + 0.5f) * RegionSize;
}

void LevelScenery::queue(const std::vector<Tile*>& tiles) {
    forget();
    for (Tile* tile : tiles) {
        if (!tile->isScenery())
            continue;
        const Key key(static_cast<int>(std::floor((tile->getX() - RegionOrigin.x) / SquareSide)),
                      static_cast<int>(std::floor((tile->getZ() - RegionOrigin.z) / SquareSide)));
        squares[key].tiles.push_back(tile);
    }
    listen(!squares.empty());
}

void LevelScenery::build(const Key& key, Square& square) {
    Ogre::StaticGeometry* batch = nullptr;
    for (Tile* tile : square.tiles) {
        Ogre::SceneNode* node = tile->getNode();
        forEachEntity(tile, [&](Ogre::Entity* entity) {
            if (!entity->isVisible())
                return;
            square.hidden.push_back(entity);
            if (!batch) {
                batch = sceneManager->createStaticGeometry(nameOf(key));
                batch->setRegionDimensions(RegionSize);
                batch->setOrigin(RegionOrigin);
            }
            batch->addEntity(entity, node->_getDerivedPosition(), node->_getDerivedOrientation(),
                             node->_getDerivedScale());
        });
    }
    if (batch)
        batch->build();
    // Hidden only once the batch draws them, so no frame misses a tile.
    for (Ogre::Entity* entity : square.hidden)
        entity->setVisible(false);
    square.built = true;
}

void LevelScenery::buildAll() {
    for (auto& entry : squares)
        if (!entry.second.built)
            build(entry.first, entry.second);
    listen(false);
}

void LevelScenery::buildSome(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Ogre::Camera* camera = SceneContext::instance()->getCamera();
    Ogre::Vector3 eye = camera ? camera->getDerivedPosition() : Ogre::Vector3::ZERO;
    eye.y = 0;
    for (;;) {
        std::pair<const Key, Square>* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (auto& entry : squares) {
            const float distance = centreOf(entry.first).squaredDistance(eye);
            if (!entry.second.built && distance < best) {
                best = distance;
                nearest = &entry;
            }
        }
        if (!nearest) {
            listen(false);
            return;
        }
        build(nearest->first, nearest->second);
        if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs)
            return;
    }
}

void LevelScenery::unbuild() {
    for (auto& entry : squares) {
        // A scene emptied by itself took the entities along with the batch.
        if (!sceneManager->hasStaticGeometry(nameOf(entry.first)))
            continue;
        for (Ogre::Entity* entity : entry.second.hidden)
            entity->setVisible(true);
    }
    forget();
}

void LevelScenery::forget() {
    for (const auto& entry : squares) {
        const std::string name = nameOf(entry.first);
        if (entry.second.built && sceneManager->hasStaticGeometry(name))
            sceneManager->destroyStaticGeometry(name);
    }
    squares.clear();
    listen(false);
}

int LevelScenery::builtCount() const {
    int n = 0;
    for (const auto& entry : squares)
        n += entry.second.built;
    return n;
}

int LevelScenery::queuedCount() const {
    return static_cast<int>(squares.size()) - builtCount();
}

bool LevelScenery::frameStarted(const Ogre::FrameEvent&) {
    buildSome(FrameBudgetMs);
    return true;
}

void LevelScenery::listen(bool on) {
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if (on == listening || !root)
        return;
    if (on)
        root->addFrameListener(this);
    else
        root->removeFrameListener(this);
    listening = on;
}
