// The editing entity: the one object through which the windows change the level. It follows
// the mouse with a cursor snapped to the current block type's grid, places and erases blocks,
// owns every block entity and selection marker, selects, moves and deletes blocks, and writes
// and reads the level file. It registers itself as "selection".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/framework/CSprite.h"

class MapBlock;
class SelectBlock;

class SelectionEnt : public CSprite {
public:
    SelectionEnt();
    ~SelectionEnt() override;

    // Per frame: moves the cursor; ends a rectangle selection or a move once the left button is up.
    void update() override;
    // Rebuilds the cursor sprite from the current block type's style.
    void updateCursorImage();
    void placeBlock();
    void eraseBlock();

    void selectAt(float x, float y);
    void beginRectSelect();
    void selectRect();
    bool hasSelection() const { return !markers.empty(); }
    bool isMoving() const { return moving; }
    void beginMove();
    void moveSelection();
    void dropSelection();
    void removeUnselectedAt(float x, float y, int type);
    void clearSelection();
    void deleteSelected();
    void clearLevel();
    bool findBlock();

    // Write or read the level; false (after an error report) when nothing was written or read.
    // A failed save or load leaves the document as it was.
    bool saveLevel(const std::string& path);
    bool loadLevel(const std::string& path);

    CSprite* cursor = nullptr;  // owned by the world
    std::vector<MapBlock*> blocks;
    std::vector<std::unique_ptr<SelectBlock>> markers;
    std::vector<MapBlock*> selected;  // entry i is marked by markers[i]
    float anchor[2] = {0.0f, 0.0f};
    bool rectSelecting = false;
    bool moving = false;
    bool moved = false;

private:
    int snapX() const;
    int snapY() const;
    void cellOf(float x, float y, int& column, int& row) const;
    bool isSelected(const MapBlock* block) const;
    void setUnsaved();
    // Detaches and deletes the block at an index of `blocks`.
    void destroyBlockAt(std::size_t index);
};
