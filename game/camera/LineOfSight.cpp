#include "game/camera/LineOfSight.h"

#include "game/core/Grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Where the segment from `from` along `way` (t from 0 to 1) enters the box, or a value above 1 when
// it misses it.
float entry(const Ogre::AxisAlignedBox& box, const Ogre::Vector3& from, const Ogre::Vector3& way) {
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = box.getMinimum()[axis], high = box.getMaximum()[axis];
        if (std::abs(way[axis]) < 1e-6f) {
            if (from[axis] < low || from[axis] > high)
                return 2;
            continue;
        }
        float a = (low - from[axis]) / way[axis], b = (high - from[axis]) / way[axis];
        if (a > b)
            std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave)
            return 2;
    }
    return enter;
}

}  // namespace

// The cells are the level's (16 units, centred on multiples of 16), but rounded down on both sides
// of 0, so that the walk below steps through them evenly (the level's own count makes cell 0 twice
// as wide).
int LineOfSight::cellOf(float coordinate) {
    return static_cast<int>(std::floor((coordinate + Grid::CellSize / 2) / Grid::CellSize));
}

LineOfSight::Cell LineOfSight::key(int column, int row) {
    return static_cast<Cell>(static_cast<std::uint32_t>(column)) << 32 | static_cast<std::uint32_t>(row);
}

void LineOfSight::clear() {
    boxes.clear();
    tiles.clear();
    cells.clear();
}

void LineOfSight::addBlocker(const Ogre::AxisAlignedBox& box, Ogre::SceneNode* tile) {
    if (!box.isFinite())
        return;
    const std::size_t index = boxes.size();
    boxes.push_back(box);
    tiles.push_back(tile);
    const Ogre::Vector3& low = box.getMinimum();
    const Ogre::Vector3& high = box.getMaximum();
    for (int column = cellOf(low.x); column <= cellOf(high.x); ++column)
        for (int row = cellOf(low.z); row <= cellOf(high.z); ++row)
            cells[key(column, row)].push_back(index);
}

template <typename Visit>
void LineOfSight::walk(const Ogre::Vector3& from, const Ogre::Vector3& to, Visit visit) const {
    // With no blockers, or far outside any level (or not a number), nothing can be in the way.
    const float reach = 1e6f;
    if (cells.empty() || !(std::abs(from.x) < reach && std::abs(from.z) < reach && std::abs(to.x) < reach &&
                           std::abs(to.z) < reach && std::abs(from.y) < reach && std::abs(to.y) < reach))
        return;
    const Ogre::Vector3 way = to - from;

    // The cells under the line in the order it crosses them (a walk over the grid, one boundary at a
    // time), up to its end or to where the visitor wants no more.
    const float infinity = std::numeric_limits<float>::infinity();
    int column = cellOf(from.x), row = cellOf(from.z);
    const int stepX = way.x > 0 ? 1 : -1, stepZ = way.z > 0 ? 1 : -1;
    auto firstCrossing = [](float start, float length, int cell) {
        if (length == 0)
            return std::numeric_limits<float>::infinity();
        const float edge = Grid::CellSize * (length > 0 ? cell + 1 : cell) - Grid::CellSize / 2;
        return (edge - start) / length;
    };
    float nextX = firstCrossing(from.x, way.x, column), nextZ = firstCrossing(from.z, way.z, row);
    const float everyX = way.x == 0 ? infinity : Grid::CellSize / std::abs(way.x);
    const float everyZ = way.z == 0 ? infinity : Grid::CellSize / std::abs(way.z);
    float wanted = 1;
    for (;;) {
        auto found = cells.find(key(column, row));
        if (found != cells.end())
            for (std::size_t index : found->second)
                wanted = std::min(wanted, visit(index, entry(boxes[index], from, way)));
        const float leave = std::min(nextX, nextZ);
        if (leave >= wanted)
            return;
        if (nextX < nextZ) {
            column += stepX;
            nextX += everyX;
        } else {
            row += stepZ;
            nextZ += everyZ;
        }
    }
}

float LineOfSight::clearPart(const Ogre::Vector3& from, const Ogre::Vector3& to) const {
    // A box's entry may lie in a later cell than the one it was found in, so the walk goes on until
    // the cells start beyond the nearest entry found.
    float nearest = 1;
    walk(from, to, [&](std::size_t, float enters) { return nearest = std::min(nearest, enters); });
    return nearest;
}

std::vector<size_t> LineOfSight::blockersOn(const Ogre::Vector3& from, const Ogre::Vector3& to) const {
    std::vector<size_t> found;
    walk(from, to, [&](std::size_t index, float enters) {
        if (enters <= 1 && std::find(found.begin(), found.end(), index) == found.end())
            found.push_back(index);
        return 1.0f;
    });
    std::sort(found.begin(), found.end());
    return found;
}

bool LineOfSight::isInside(const Ogre::Vector3& point) const {
    auto found = cells.find(key(cellOf(point.x), cellOf(point.z)));
    if (found == cells.end())
        return false;
    for (std::size_t index : found->second)
        if (boxes[index].contains(point))
            return true;
    return false;
}

float LineOfSight::topAround(const Ogre::Vector3& point, float margin) const {
    float top = -std::numeric_limits<float>::infinity();
    for (int column = cellOf(point.x - margin); column <= cellOf(point.x + margin); ++column)
        for (int row = cellOf(point.z - margin); row <= cellOf(point.z + margin); ++row) {
            auto found = cells.find(key(column, row));
            if (found == cells.end())
                continue;
            for (std::size_t index : found->second) {
                const Ogre::AxisAlignedBox& box = boxes[index];
                if (point.x > box.getMinimum().x - margin && point.x < box.getMaximum().x + margin &&
                    point.z > box.getMinimum().z - margin && point.z < box.getMaximum().z + margin)
                    top = std::max(top, box.getMaximum().y);
            }
        }
    return top;
}
