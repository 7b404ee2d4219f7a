#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreVector.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Ogre {
class SceneNode;
}

// The solid things of a level that can stand between the camera and the player, as boxes in world
// space, each with the node of the tile it belongs to. Each box is filed under every grid cell it
// reaches, so a line is tested only against the boxes of the cells it crosses, walked in order from
// its start: a few look-ups a line, whatever the size of the level.
class LineOfSight {
public:
    void clear();
    // Boxes are numbered from 0 in the order they are added.
    void addBlocker(const Ogre::AxisAlignedBox& box, Ogre::SceneNode* tile = nullptr);
    size_t size() const { return boxes.size(); }
    Ogre::SceneNode* tileOf(size_t blocker) const { return tiles[blocker]; }

    // How far along the straight way from `from` to `to` (0 to 1) the line runs before it enters a
    // blocker: 1 when nothing stands in the way, 0 when `from` lies inside one.
    float clearPart(const Ogre::Vector3& from, const Ogre::Vector3& to) const;
    bool isClear(const Ogre::Vector3& from, const Ogre::Vector3& to) const {
        return clearPart(from, to) >= 1;
    }
    // Every blocker the straight way from `from` to `to` enters (or starts in), each once, by number.
    std::vector<size_t> blockersOn(const Ogre::Vector3& from, const Ogre::Vector3& to) const;
    bool isInside(const Ogre::Vector3& point) const;
    // The highest top of the blockers that stand, widened by `margin` on every side, over the
    // point's place on the ground; minus infinity where none does.
    float topAround(const Ogre::Vector3& point, float margin) const;

private:
    using Cell = std::uint64_t;
    static int cellOf(float coordinate);
    static Cell key(int column, int row);
    // Offers the blockers filed under each cell the line crosses, in the order it crosses them, to
    // `visit(index, entry)` (entry: where along the line it enters the box, above 1 when it misses),
    // until `visit` returns a part of the line beyond which nothing more is wanted.
    template <typename Visit>
    void walk(const Ogre::Vector3& from, const Ogre::Vector3& to, Visit visit) const;

    std::vector<Ogre::AxisAlignedBox> boxes;
    std::vector<Ogre::SceneNode*> tiles;
    std::unordered_map<Cell, std::vector<std::size_t>> cells;
};
