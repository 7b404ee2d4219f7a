#pragma once

#include "common/Headings.h"
#include "game/objects/GameObject.h"

#include <string>
#include <vector>

class Tile;

// Base of the level's moving enemies (demon, rabbit, black and white snake). They never hurt the
// player themselves; they act on the tiles and on the player's motion. The level builds a creature
// from a level line, gives it its entity and node, sets it up once the whole level exists, and the
// play screen updates it every simulation step. Only demons count for the exit portal.
class Creature : public GameObject {
public:
    Creature();
    // Virtual so that the level releases each kind with its own members.
    ~Creature() override;

    bool update(Ogre::FrameEvent evt) override;
    bool frameEnded(Ogre::FrameEvent evt) override;
    // Given its own copy of the level's tile list once everything is built.
    virtual void setup(std::vector<Tile*> tiles);
    // False only for a demon that has left the world and has not been counted yet.
    virtual bool isAliveOrCounted();
    virtual bool countsForPortal();
    virtual void setCounted();
    // Checkpoint protocol: each kind keeps one snapshot of its own state.
    virtual void saveState();
    virtual void restoreState();

    std::string getMeshName() const { return meshName; }

    // Moves the creature onto the nearest grid line in x and z. Negative coordinates truncate toward
    // zero first, so -12 goes to 0, as every level was tuned with.
    void snapToGrid();

    // The 16 by 16 square of the tile, both borders excluded: a point on a cell border is in no tile.
    static bool contains(Tile* tile, float px, float pz);
    // The first tile of the list whose square holds the point, or null.
    static Tile* tileAt(const std::vector<Tile*>& tiles, float px, float pz);

protected:
    std::string meshName;
};

// Headings of rabbits, snakes and thrown birds (GridHeading). Levels may carry any number; codes
// outside 0 to 3 leave the creature without a heading (no yaw, no velocity).
namespace CreatureDirection {
inline bool valid(int d) {
    return d >= 0 && d <= 3;
}
// Yaw in degrees that turns a creature mesh (facing +z) to the heading; 0 for an unknown code.
float yawOf(int d);
}  // namespace CreatureDirection
