// The editing entity: the tool and the view of the level document. It follows the mouse with a
// cursor snapped to the current block type's grid, and turns placing, erasing, moving and
// deleting blocks into commands run through the document (BlockChange, HeaderChange). It draws
// the document: it makes and removes its block entities as the document tells it blocks come,
// go and move, and owns every block entity and selection marker. It registers itself as
// "selection".
//
// A selection's moves are commands as the mouse makes them; they and the drop that ends them
// (taking out what the selection landed on) are one step of the history, unless another step
// came between.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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

class SelectionEnt : public CSprite, private DocumentListener {
public:
    explicit SelectionEnt(LevelDocument& document);
    ~SelectionEnt() override;

    // Per frame: moves the cursor; ends a rectangle selection or a move once the left button is up.
    void update() override;
    // The rubber band of a rectangle being dragged.
    void draw() override;
    bool drawBatched(SpriteBatch&) override { return false; }  // lines, not a sprite's quad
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
    // Moves the selection by the cursor's way since the last move (no marker leaving the first
    // column or row): a move command, joined to the step of the moves before it.
    void moveSelection();
    // Ends a move: each selected block of the current type takes out the newest unselected block
    // it landed on, in the step of the moves.
    void dropSelection();
    void removeUnselectedAt(float x, float y, int type);
    void clearSelection();
    void deleteSelected();
    bool findBlock();

    // The selected blocks as a level file's block list, in the level's order ("" when none).
    std::string selectionText() const;
    // Reads a block list as copied (see blockListText) and puts its blocks in the level with the
    // top-left one in the cursor's cell (on the coarsest grid of the blocks' types), selected and
    // following the pointer until dropped: the paste, its moves and its drop are one step. False
    // when the text holds no block.
    bool pasteBlocks(const std::string& text);
    bool isFloating() const { return floating; }
    // Lands a floating paste where it is, as a moved selection's drop does.
    void dropFloating();
    // The values of the selected blocks of the current type, one per attribute of the type: the
    // value they share, or none where they differ; empty when no block of the type is selected.
    std::vector<std::optional<AttrValue>> selectedValues() const;
    // Gives every selected block of the current type this value of the attribute as one change,
    // joined to `step` when that is still the newest step of the history; the step it joined or
    // made (`step` when nothing changed). The blocks stay selected.
    EditHistory::StepId setSelectedValue(std::size_t attribute, const AttrValue& value,
                                         EditHistory::StepId step);
    // Counts every change of the selection's set of blocks, so that the panels can follow it.
    unsigned selectionVersion() const { return version; }

    // Undo or redo one step; the selection is cleared, as the blocks it held may be gone.
    bool undo();
    bool redo();

    // Reads the level file into the document (see LevelDocument::load); the grid and the cursor
    // are then the current type's again. The outcome says what the windows are to show.
    FileOutcome loadLevel(const std::string& path, LevelReadReport* report = nullptr);

    // The block entity of the block with this number in the level's order; null when none.
    MapBlock* blockWithOrder(std::uint64_t order) const;

    LevelDocument& document;
    CSprite* cursor = nullptr;  // owned by the world
    // In the level's order (rising MapBlock::order), one for each block of the document. Changed
    // only as the document tells, which keeps the cell index and the selection's set in step.
    std::vector<MapBlock*> blocks;
    std::vector<std::unique_ptr<SelectBlock>> markers;
    std::vector<MapBlock*> selected;  // entry i is marked by markers[i]
    float anchor[2] = {0.0f, 0.0f};
    bool rectSelecting = false;
    bool moving = false;
    bool moved = false;

private:
    void blocksTakenOut(const std::vector<std::uint64_t>& orders) override;
    void blocksPutBack(const std::vector<PlacedBlock>& which) override;
    void blockMoved(const PlacedBlock& block) override;
    void blocksRevalued(const std::vector<std::uint64_t>& orders) override;
    void levelReplaced() override;
    // Block entities for every block of the document, none selected.
    void drawLevel();
    // The document's block that the entity draws.
    const PlacedBlock& placed(const MapBlock& block) const;
    int snapX() const;
    int snapY() const;
    void cellOf(float x, float y, int& column, int& row) const;
    bool isSelected(const MapBlock* block) const { return selectedCount.count(block) != 0; }
    // A change of the moved selection: part of the step of its moves so far.
    void runInDrag(std::unique_ptr<DocumentCommand> change);
    // The block placing or erasing at the cursor takes out; null when there is none.
    MapBlock* blockToErase();
    // The newest (or, with oldest, the first placed) block of the type in the cell of the
    // current grid, leaving out selected blocks when asked and any block in `skip`; null when
    // there is none.
    MapBlock* blockIn(int type, int column, int row, bool oldest, bool unselectedOnly,
                      const std::unordered_set<const MapBlock*>* skip = nullptr);
    void select(MapBlock* block, float x, float y);
    // The size of the marker over a selected block: its cell on the current grid, or the whole
    // block where it is drawn larger (a pickup or a sign on its fine grid), so every selected
    // block shows.
    void markerSize(const MapBlock* block, int sx, int sy, float& width, float& height) const;
    // Takes entry i out of the selection with its marker.
    void unselectAt(std::size_t i);
    // Takes every entry of these blocks out of the selection with its marker.
    void unselect(const std::unordered_set<const MapBlock*>& gone);
    // Empties the selection and its markers, dropping nothing.
    void forgetSelection();
    bool markerIn(int column, int row);
    // Takes the block entities, in the level's order, out of `blocks` and the cell index,
    // detached and deleted.
    void destroyBlocks(const std::vector<MapBlock*>& doomed);

    BlockCells cells{blocks};
    // How often each block stands in `selected`, so membership is one lookup.
    std::unordered_map<const MapBlock*, unsigned> selectedCount;
    // How many markers stand in each cell of the grid they were counted on; counted again when
    // markers move or leave, or the grid changes.
    std::unordered_map<std::uint64_t, unsigned> markerCells;
    int markerSnapX = 0, markerSnapY = 0;
    bool markerCellsStale = true;
    // The step of the history that holds the selection's moves not yet dropped; 0 when none.
    EditHistory::StepId dragStep = 0;
    // A paste that follows the pointer until a click drops it.
    bool floating = false;
    unsigned version = 0;
};
