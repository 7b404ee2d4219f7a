// The editing entity: the one object through which the windows change the level. It follows
// the mouse with a cursor snapped to the current block type's grid, places and erases blocks,
// owns every block entity and selection marker, selects, moves and deletes blocks, and writes
// and reads the level file. It registers itself as "selection".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/document/BlockCells.h"
#include "editor/framework/CSprite.h"

class MapBlock;
class SelectBlock;
struct LevelReadReport;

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
    // Appends a block entity (made for the current block type) to the level; the entity owns it.
    void addBlock(MapBlock* block);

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
    // A failed save or load leaves the document as it was. A load that could not read the file
    // whole says what it left out, and `report` learns it too.
    bool saveLevel(const std::string& path);
    bool loadLevel(const std::string& path, LevelReadReport* report = nullptr);

    CSprite* cursor = nullptr;  // owned by the world
    // In placement order. Changed only through the operations here, which keep the cell index
    // and the selection's set in step with it.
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
    bool isSelected(const MapBlock* block) const { return selectedCount.count(block) != 0; }
    void setUnsaved();
    // The newest (or, with oldest, the first placed) block of the type in the cell of the
    // current grid, leaving out selected blocks when asked; null when there is none.
    MapBlock* blockIn(int type, int column, int row, bool oldest, bool unselectedOnly);
    // The newest unselected block of the type in the cell of (x, y), already out of the cell
    // index so that the next look-up in that cell finds the one before it; null when there is none.
    MapBlock* unindexUnselectedAt(float x, float y, int type);
    void select(MapBlock* block, float x, float y);
    // Takes entry i out of the selection with its marker.
    void unselectAt(std::size_t i);
    bool markerIn(int column, int row);
    // Takes the blocks out of the level: out of `blocks` and the cell index, detached, deleted.
    void destroyBlocks(const std::vector<MapBlock*>& doomed);

    BlockCells cells{blocks};
    // How often each block stands in `selected`, so membership is one lookup.
    std::unordered_map<const MapBlock*, unsigned> selectedCount;
    // How many markers stand in each cell of the grid they were counted on; counted again when
    // markers move or leave, or the grid changes.
    std::unordered_map<std::uint64_t, unsigned> markerCells;
    int markerSnapX = 0, markerSnapY = 0;
    bool markerCellsStale = true;
};
