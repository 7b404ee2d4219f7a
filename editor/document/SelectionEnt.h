// The editing entity: the one object through which the windows change the level. It follows
// the mouse with a cursor snapped to the current block type's grid, places and erases blocks,
// owns every block entity and selection marker, selects, moves and deletes blocks, and writes
// and reads the level file. It registers itself as "selection".
//
// Every change of the level is a command run through the engine state's edit history
// (BlockChange, HeaderChange), which is how undo and redo restore it exactly. Only a selection
// being dragged moves blocks outside the history; its drop records the whole move as one step,
// and anything else that records a step, saves or undoes lands such a move first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "editor/document/BlockCells.h"
#include "editor/document/BlockChange.h"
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
    // The rubber band of a rectangle being dragged.
    void draw() override;
    bool meetsView(const ViewArea& view) override;
    // Puts the cursor on the centre of the cell under the mouse ("mouseX", "mouseY" and the camera).
    void followMouse();
    // Rebuilds the cursor sprite from the current block type's style.
    void updateCursorImage();
    void placeBlock();
    void eraseBlock();
    // Places (or erases) in every cell the pointer crossed on its way from the level point
    // (fromX, fromY) to the mouse, after the cell it came from; the cursor ends under the mouse.
    void strokeFrom(float fromX, float fromY, bool erasing);
    // The changes from here to endStroke are one step of the history (a drag of the mouse).
    void beginStroke();
    void endStroke();
    // Appends a block entity (made for the current block type) to the level; the entity owns it.
    // Outside the history: for building a level, as reading a file does.
    void addBlock(MapBlock* block);

    void selectAt(float x, float y);
    void beginRectSelect();
    void selectRect();
    // Selects every block of the current type (the newest where a cell holds more).
    void selectAll();
    bool hasSelection() const { return !markers.empty(); }
    // How many blocks are selected and how many cells of the current grid they span.
    struct Extent {
        std::size_t blocks = 0;
        int columns = 0, rows = 0;
    };
    Extent selectionExtent() const;
    bool isMoving() const { return moving; }
    void beginMove();
    void moveSelection();
    void dropSelection();
    // Lands a selection that was moved and not yet dropped, as its drop does.
    void finishMove();
    void removeUnselectedAt(float x, float y, int type);
    void clearSelection();
    void deleteSelected();
    // Clears the selection and deletes every block; the history starts again.
    void clearLevel();
    bool findBlock();

    // New values for the header items, in their order, as one step.
    void changeHeader(std::vector<std::string> values);
    // Undo or redo one step; the selection is cleared, as the blocks it held may be gone.
    bool undo();
    bool redo();

    // Write or read the level; false (after an error report) when nothing was written or read.
    // A failed save or load leaves the document as it was. A load that could not read the file
    // whole says what it left out, and `report` learns it too.
    bool saveLevel(const std::string& path);
    bool loadLevel(const std::string& path, LevelReadReport* report = nullptr);

    // What the history's block changes do. Blocks are named by their number in the level's
    // order. Taking blocks out moves their records from the level document into `kept`; putting
    // them back (sorted by their order) moves the records from there back into their places in
    // the level's order and makes the blocks around them again.
    MapBlock* blockWithOrder(std::uint64_t order) const;
    void moveBlock(std::uint64_t order, float x, float y);
    void takeOutBlocks(const std::vector<ChangedBlock>& which, BlockList& kept);
    void putBackBlocks(const std::vector<ChangedBlock>& which, BlockList& kept);

    CSprite* cursor = nullptr;  // owned by the world
    // In placement order (rising MapBlock::order). Changed only through the operations here,
    // which keep the cell index and the selection's set in step with it.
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
    void run(std::unique_ptr<DocumentCommand> change);
    // The block placing or erasing at the cursor takes out; null when there is none.
    MapBlock* blockToErase();
    // The newest (or, with oldest, the first placed) block of the type in the cell of the
    // current grid, leaving out selected blocks when asked and any block in `skip`; null when
    // there is none.
    MapBlock* blockIn(int type, int column, int row, bool oldest, bool unselectedOnly,
                      const std::unordered_set<const MapBlock*>* skip = nullptr);
    void select(MapBlock* block, float x, float y);
    // Takes entry i out of the selection with its marker.
    void unselectAt(std::size_t i);
    // Takes every entry of these blocks out of the selection with its marker.
    void unselect(const std::unordered_set<const MapBlock*>& gone);
    // Empties the selection and its markers, dropping nothing.
    void forgetSelection();
    bool markerIn(int column, int row);
    // Takes the blocks, in the level's order, out of the level: out of `blocks` and the cell
    // index, detached, deleted. Their records stay where the caller put them.
    void destroyBlocks(const std::vector<MapBlock*>& doomed);
    // Where the dragged blocks came from and where they are now, into the change; the drag
    // then counts as recorded.
    void recordDrag(BlockChange& change);

    BlockCells cells{blocks};
    // How often each block stands in `selected`, so membership is one lookup.
    std::unordered_map<const MapBlock*, unsigned> selectedCount;
    // How many markers stand in each cell of the grid they were counted on; counted again when
    // markers move or leave, or the grid changes.
    std::unordered_map<std::uint64_t, unsigned> markerCells;
    int markerSnapX = 0, markerSnapY = 0;
    bool markerCellsStale = true;
    // Where each dragged block stood before the first step of the drag not yet recorded.
    std::vector<BlockMove> dragStart;
};
