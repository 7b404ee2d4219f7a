#pragma once

#include "common/BlockKinds.h"
#include "game/render/SceneryLighting.h"

#include <OgreAxisAlignedBox.h>
#include <OgreFrameListener.h>
#include <OgreMovableObject.h>
#include <OgreQuaternion.h>
#include <OgreSceneManager.h>
#include <OgreVector.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Ogre {
class Camera;
class Entity;
class ManualObject;
class SubMesh;
}  // namespace Ogre

// The level's static batch: the tiles whose looks never change drawn as one mesh per material for
// each square of 8 x 8 cells, instead of one entity each. Which tiles it may take follows from the
// kind of block each was made from (BlockKind::role). A batched tile keeps its entity and node, hidden, so
// the game still finds them.
//
// A load only queues the squares; the frames after it build them, nearest the camera first and a
// few milliseconds' worth each (setFrameBudget), so the level shows at once (until its square is
// built a tile draws itself).
//
// A batch carries in its vertex colours what the point lights add to each of its tiles, as each
// tile drawn alone would have been lit (see SceneryLighting), and is lit by the renderer only by
// the sun: so it looks as its tiles did, and the renderer works out one light per vertex instead
// of up to eight. When a light that reaches a square appears, goes, moves or changes, the square
// is built anew in the next frame.
//
// The platforms that rest between moves (flip, linked and cracked platforms) join the batch while
// they rest. Every frame, once the tiles have moved and before the scene is drawn, the batch
// compares each such tile in view with how it looked when last seen: the moment it turns, breaks,
// plays a clip, shows or hides a part, its square is built anew without it, so it draws itself in
// that very frame (one that changed out of view, in the frame it comes into view). Kept still for
// RestFrames frames, it joins its square's batch again as the frames' budget allows. Its
// entities are kept from the renderer by their visibility flags, which the tile never touches, so
// the tile shows and hides them as it always did.
//
// Each draw call costs the renderer about as much as a few hundred vertices, and a square holds
// one per material. So every 2 x 2 squares also get a batch of their own, built from the same
// entities once the squares are built: it draws in their place in a frame whose view takes in the
// whole group, and the squares draw in any other, so the view still culls square by square at its
// edges. A group is dropped before a frame draws it the moment one of its squares is built anew,
// and built again as the frames' budget allows.
// A tile of the level as the batch takes it: the node that places it and carries its entities, and
// what the batch may do with it (the role of the block kind it was made from).
struct SceneryTile {
    Ogre::SceneNode* node;
    BlockKind::Role role;
};

class LevelScenery : public Ogre::FrameListener,
                     private Ogre::MovableObject::Listener,
                     private Ogre::SceneManager::Listener {
public:
    explicit LevelScenery(Ogre::SceneManager* sceneManager);
    ~LevelScenery() override;

    // The camera the level is seen through: the frames build the squares nearest it first.
    void setCamera(const Ogre::Camera* eye) { camera = eye; }

    // Forgets any batch and queues the squares holding tiles it may draw among these.
    void queue(const std::vector<SceneryTile>& tiles);
    // Builds every queued square now, then every group ready to be built.
    void buildAll();
    // Builds queued squares, then groups ready to be built, nearest the camera first, until budgetMs
    // is spent (at least one, if any waits).
    void buildSome(double budgetMs);
    // What each frame spends in buildSome (RenderSettings::batchBuildMsPerFrame).
    void setFrameBudget(double budgetMs) { frameBudgetMs = budgetMs; }
    // Shows the tiles of every built square again and drops every batch.
    void unbuild();
    // Drops every batch and the queue without touching the tiles (for when they are gone), and
    // forgets the tiles set apart. Batches the scene already destroyed by itself are skipped.
    void forget();

    // A tile of the scenery set apart draws by its own entities, out of its square's batch (the
    // camera draws a wall that stands before the player see-through so); set back, it joins the
    // batch again. Its square is built anew before the next frame is drawn, once however many of
    // its tiles changed, so that frame shows the change. A tile stays apart while the batch is built
    // anew for other reasons (a light, a reconfiguration).
    void setApart(Ogre::SceneNode* tile, bool isApart);

    // Squares built, and squares waiting to be built (groups aside).
    int builtCount() const;
    int queuedCount() const;

    // Whether groups of squares are built and drawn (see above); off drops them.
    void setGrouped(bool on);
    // The batch drawing the group of squares round the cell at (x, z), or null while none is built.
    Ogre::ManualObject* groupAt(float x, float z) const;

    bool frameStarted(const Ogre::FrameEvent& evt) override;

    // The batch drawing the square of the cell at (x, z), or null while it draws none.
    Ogre::ManualObject* batchAt(float x, float z) const;

    // Every batch's name starts so.
    static const char* const NamePrefix;
    // The frames a platform keeps still before the batch takes it again.
    static const int RestFrames = 30;

private:
    // What a platform that rests between moves looks like: its node's place, which of its entities
    // show (by their own flags, one bit each) and the frame their clips last changed.
    struct Look {
        Ogre::Vector3 position, scale;
        Ogre::Quaternion orientation;
        unsigned long shown = 0;
        unsigned long posed = 0;
        bool operator==(const Look& other) const;
    };
    struct Mover {
        Ogre::SceneNode* node;
        // Its entities, as its node carried them when the level was made.
        std::vector<Ogre::Entity*> entities;
        Look look;
        // Frames in a row it looked the same.
        int stillFrames;
    };
    struct Square {
        std::vector<Ogre::SceneNode*> tiles;
        std::vector<Mover> movers;
        // What the batch draws in their place: their entities that were showing.
        std::vector<Ogre::Entity*> hidden;
        // The movers' entities the batch draws, kept from the renderer by their visibility flags.
        std::vector<Ogre::Entity*> masked;
        bool built = false;
        // A mover came to rest: the square is built anew as the frames' budget allows.
        bool rebake = false;
        // Holds every batched tile's bounds: the lights that reach none of it change nothing.
        Ogre::AxisAlignedBox reach;
        // Holds wherever its movers can show as they turn in place: out of view, they need no
        // watching until it comes into view again.
        Ogre::AxisAlignedBox moves;
        // Counts the times it was built or dropped: a group made before the last is out of date.
        unsigned long builds = 0;
    };
    using Key = std::pair<int, int>;
    struct Group {
        // The squares it was built from, with their build counts then.
        std::vector<std::pair<Key, unsigned long>> from;
        Ogre::AxisAlignedBox bounds;
        // Drawing in its squares' place this frame.
        bool shown = false;
    };
    // What a batch needs of a part of a tile's mesh, read from the renderer's buffers once.
    struct MeshPart {
        std::vector<Ogre::Vector3> positions, normals;
        std::vector<Ogre::Vector2> uvs;
        std::vector<Ogre::uint32> indices;
    };

    static std::string nameOf(const Key& key);
    static std::string groupNameOf(const Key& key);
    static Key groupOf(const Key& square);
    // The built squares of the group, if every square of it is built and none is waiting to be
    // built anew, and at least two have a batch; otherwise empty.
    std::vector<std::pair<const Key, Square>*> readySquaresOf(const Key& group);
    // Builds a group that is ready (see readySquaresOf).
    void buildGroup(const Key& key);
    void dropGroup(const Key& key);
    void dropGroups();
    // The group nearest the eye that is ready to be built, if any.
    bool nearestGroupToBuild(const Ogre::Vector3& eye, Key& key);
    // Drops the groups whose squares changed, and draws each other group in its squares' place if
    // the camera takes in all of it.
    void chooseGroups(const Ogre::Camera* camera);
    void showGroup(const Key& key, Group& group, bool shown);
    static Ogre::Vector3 centreOf(const Key& key);
    static Key keyOf(float x, float z);
    const MeshPart* partOf(const Ogre::SubMesh* subMesh);
    struct Piece;
    struct Baking;
    // Works out how these entities bake (those that cannot are left out), lit by the lights that
    // reach into `reach`.
    void plan(const std::vector<Ogre::Entity*>& candidates, const Ogre::AxisAlignedBox& reach,
              Baking& baking);
    // Builds the batch of that name from the plan, made or reused, on a node of its own.
    Ogre::ManualObject* emit(const std::string& name, const Baking& baking);
    void build(const Key& key, Square& square);
    // Drops the square's batch; its tiles stay hidden unless told.
    void drop(const Key& key, Square& square, bool showTiles);
    void relight();
    static Look lookOf(const Mover& mover);
    // Hands each mover in the camera's view that changed back to its entities, and queues the
    // squares whose movers came to rest.
    void watchMovers(const Ogre::Camera* camera);
    // Builds the squares whose tiles were set apart or back since the last frame.
    void buildApartChanges();
    // Builds the square anew now, after the scene graph was brought up to date for this frame: its
    // batch's bounds are brought up to date for the frame's view culling.
    void rebuildForThisFrame(const Key& key, Square& square);
    void postUpdateSceneGraph(Ogre::SceneManager* source, Ogre::Camera* camera) override;
    void listen(bool on);
    const Ogre::LightList* objectQueryLights(const Ogre::MovableObject*) override;
    // Drops every batch and the queue without touching the tiles.
    void dropBatches();

    Ogre::SceneManager* sceneManager;
    const Ogre::Camera* camera = nullptr;
    SceneryLighting lighting;
    std::map<Key, Square> squares;
    std::map<Key, Group> groups;
    bool grouped = true;
    double frameBudgetMs = 0;
    std::map<const Ogre::SubMesh*, std::unique_ptr<MeshPart>> meshParts;
    std::set<Ogre::SceneNode*> apart;
    // The built squares whose tiles were set apart or back since they were built.
    std::set<Key> apartChanged;
    bool listening = false;
};
