#pragma once

#include <OgreFrameListener.h>
#include <OgreVector.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

class Tile;
namespace Ogre {
class Entity;
class SceneManager;
}  // namespace Ogre

// The level's static batch: the tiles whose looks never change (Tile::isScenery) drawn as one
// mesh per material for each square of 8 x 8 cells, instead of one entity each. A batched tile
// keeps its entity and node, hidden, so the game still finds them.
//
// A load only queues the squares; the frames after it build them, nearest the camera first and a
// few milliseconds' worth each, so the level shows at once (until its square is built a tile draws
// itself).
//
// A batch is lit by the eight lights nearest its square's centre, a tile alone by the eight nearest
// itself: the two look the same where the lights that reach the square reach each of its tiles, and
// are lit differently where more lights reach a square than a pass takes.
class LevelScenery : public Ogre::FrameListener {
public:
    explicit LevelScenery(Ogre::SceneManager* sceneManager);
    ~LevelScenery() override;

    // Forgets any batch and queues the squares holding scenery among these tiles.
    void queue(const std::vector<Tile*>& tiles);
    // Builds every queued square now.
    void buildAll();
    // Builds queued squares, nearest the camera first, until budgetMs is spent (at least one).
    void buildSome(double budgetMs);
    // Shows the tiles of every built square again and drops every batch.
    void unbuild();
    // Drops every batch and the queue without touching the tiles (for when they are gone). Batches
    // the scene already destroyed by itself are skipped.
    void forget();

    int builtCount() const;
    int queuedCount() const;

    bool frameStarted(const Ogre::FrameEvent& evt) override;

    // Every batch's name starts so.
    static const char* const NamePrefix;

private:
    struct Square {
        std::vector<Tile*> tiles;
        // What the batch draws in their place: their entities that were showing.
        std::vector<Ogre::Entity*> hidden;
        bool built = false;
    };
    using Key = std::pair<int, int>;

    static std::string nameOf(const Key& key);
    static Ogre::Vector3 centreOf(const Key& key);
    void build(const Key& key, Square& square);
    void listen(bool on);

    Ogre::SceneManager* sceneManager;
    std::map<Key, Square> squares;
    bool listening = false;
};
