#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreVector.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

// The solid things of a level that can stand between the camera and the player, as boxes in world
// space. Each box is filed under every grid cell it reaches, so a line is tested only against the
// boxes of the cells it crosses, walked in order from its start: a few look-ups a line, whatever
// the size of the level.
class LineOfSight {
public:
    void clear();
    void addBlocker(const Ogre::AxisAlignedBox& box);

    // How far along the straight way from `from` to `to` (0 to 1) the line runs before it enters a
    // blocker: 1 when nothing stands in the way, 0 when `from` lies inside one.
    float clearPart(const Ogre::Vector3& from, const Ogre::Vector3& to) const;
    bool isClear(const Ogre::Vector3& from, const Ogre::Vector3& to) const {
        return clearPart(from, to) >= 1;
    }
    bool isInside(const Ogre::Vector3& point) const;

private:
    using Cell = std::uint64_t;
    static int cellOf(float coordinate);
    static Cell key(int column, int row);

    std::vector<Ogre::AxisAlignedBox> boxes;
    std::unordered_map<Cell, std::vector<std::size_t>> cells;
};
