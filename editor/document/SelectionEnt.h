// The editing entity: the tool and the view of the level document. It follows the mouse with a
// cursor snapped to the current block type's grid, and turns placing, erasing, moving and
// deleting blocks into commands run through the document (BlockChange, HeaderChange). It draws
// the document: it makes and removes its block entities as the document tells it blocks come,
// go and move, and owns every block entity and selection marker. It registers itself as
// "selection".
//
// A selection's moves are commands as the mouse makes them; they and the drop that ends them when
// the button is let go (taking out what the selection landed on) are one step of the history. A
// paste floats under the pointer outside the level until a click drops it (one step) or Escape
// takes it away (nothing recorded).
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
    // Starts a rubber band at the cursor: over the blocks of the current type, or of every type.
    void beginRectSelect(bool everyType = false);
    // Ends it: of the current type the newest block of each cell it covers; of every type, every
    // block it covers.
    void selectRect();
    // Selects every block of the current type (each one where a cell holds more).
    void selectAll();
    // Selects every block of every type, so that a built section moves, copies and deletes whole.
    void selectAllTypes();
    // Selects every block of the current type with these values, one per attribute of the type
    // (those the brush panel shows); an attribute without a value is not compared.
    void selectSimilar(const std::vector<std::optional<AttrValue>>& wanted);
    bool hasSelection() const { return !markers.empty(); }
    // How many blocks are selected and how many cells of the current grid they span.
    struct Extent {
        std::size_t blocks = 0;
        int columns = 0, rows = 0;
    };
    Extent selectionExtent() const;
    bool isMoving() const { return moving; }
    // Starts moving the selection with the cursor: the moves and their drop make a new step.
    void beginMove();
    // Moves the selection by the cursor's way since the last move, in whole cells of the coarsest
    // grid of its blocks' types, no block leaving the first column or row: a move command, joined
    // to the step of the moves before it. A floating paste just follows.
    void moveSelection();
    // Ends a move: each selected block takes out the newest unselected block of its own type in
    // its cell, in the step of the moves. A move that ends where it began changes nothing: its
    // step is dropped and nothing is covered.
    void dropSelection();
    // The left button is let go: a rubber band selects what it covers, a move lands.
    void release();
    // Lands a move under way, takes a floating paste away, and empties the selection.
    void clearSelection();
    // Takes the selected blocks out of the level (one step); a floating paste is only taken away.
    void deleteSelected();
    // Puts the camera on the newest start save point; false when the level has none.
    bool findBlock();

    // The selected blocks as a level file's block list, in the level's order ("" when none).
    std::string selectionText() const;
    // Reads a block list as copied (see blockListText) and shows its blocks with the top-left one
    // in the cursor's cell (on the coarsest grid of the blocks' types), selected and following
    // the pointer, outside the level until dropped. False when the text holds no block.
    bool pasteBlocks(const std::string& text);
    bool isFloating() const { return floating; }
    // Puts a floating paste into the level where it is, as one step: each of its blocks takes
    // out the newest block of its own type in its cell. The pasted blocks stay selected.
    void dropFloating();
    // Takes a floating paste away: nothing of it reaches the level and no step is kept.
    void discardFloating();
    // The values of the selected blocks of the current type, one per attribute of the type: the
    // value they share, or none where they differ; empty when no block of the type is selected.
    std::vector<std::optional<AttrValue>> selectedValues() const;
    // Gives every selected block of the current type this value of the attribute as one change,
    // joined to `step` when that is still the newest step of the history; the step it joined or
    // made (`step` when nothing changed). The blocks stay selected. A floating paste's blocks
    // change where they float, outside the history.
    EditHistory::StepId setSelectedValue(std::size_t attribute, const AttrValue& value,
                                         EditHistory::StepId step);
    // Counts every change of the selection's set of blocks, so that the panels can follow it.
    unsigned selectionVersion() const { return version; }

    // Undo or redo one step; the blocks the step put back, moved or changed are then the
    // selection. A floating paste is taken away first, which is all an undo then does.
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
    int currentType() const { return static_cast<int>(state->brushSets.currentIndex()); }
    // The grid of a block type: the current grid ("snapX", "snapY") for the current type, else
    // the type's own.
    void gridOf(int type, int& sx, int& sy) const;
    // The coarsest grid of the selected blocks' types (the current grid when none is selected).
    void selectionGrid(int& sx, int& sy) const;
    bool isSelected(const MapBlock* block) const { return selectedCount.count(block) != 0; }
    // A change of the moved selection: part of the step of its moves so far.
    void runInDrag(std::unique_ptr<DocumentCommand> change);
    // The block placing or erasing at the cursor takes out; null when there is none.
    MapBlock* blockToErase();
    // The newest (or, with oldest, the first placed) block of the type in the cell of the type's
    // grid, leaving out selected blocks when asked and any block in `skip`; null when there is
    // none.
    MapBlock* blockIn(int type, int column, int row, bool oldest, bool unselectedOnly,
                      const std::unordered_set<const MapBlock*>* skip = nullptr);
    // The newest unselected block of the block's type in its cell, on the type's grid, leaving
    // out those in `skip`: what the block covers when it lands.
    MapBlock* blockUnder(const MapBlock& block, const std::unordered_set<const MapBlock*>& skip);
    // Adds the block to the selection, its marker over it.
    void select(MapBlock* block);
    // Empties the selection (dropping nothing) and selects these blocks, column after column and
    // down each column, the newest first where a cell holds more.
    void selectOnly(std::vector<MapBlock*> chosen);
    // The size of the marker over a selected block: its cell on its type's grid, or the whole
    // block where it is drawn larger (a pickup or a sign on its fine grid), so every selected
    // block shows.
    void markerSize(const MapBlock* block, float& width, float& height) const;
    // Takes entry i out of the selection with its marker.
    void unselectAt(std::size_t i);
    // Takes every entry of these blocks out of the selection with its marker.
    void unselect(const std::unordered_set<const MapBlock*>& gone);
    // Empties the selection and its markers, dropping nothing.
    void forgetSelection();
    // Whether a selected block of the type stands in the cell of the current grid.
    bool selectedIn(int type, int column, int row);
    // Blocks of every type in the rectangle of whole cells of the current grid from the anchor's
    // cell to the cursor's.
    void selectEveryTypeInRect();
    // Undo (forward false) or redo, the blocks it touches selected after it.
    bool stepHistory(bool forward);
    // Takes the block entities, in the level's order, out of `blocks` and the cell index,
    // detached and deleted.
    void destroyBlocks(const std::vector<MapBlock*>& doomed);

    BlockCells cells{blocks};
    // How often each block stands in `selected`, so membership is one lookup.
    std::unordered_map<const MapBlock*, unsigned> selectedCount;
    // The step of the history that holds the moves of the drag under way; 0 when none.
    EditHistory::StepId dragStep = 0;
    // How far the drag under way has moved the selection so far, in level units.
    float dragX = 0.0f, dragY = 0.0f;
    // The rubber band under way takes blocks of every type.
    bool bandOfEveryType = false;
    // A paste that follows the pointer until a click drops it: its blocks, drawn and selected
    // but not in the level, and their records.
    bool floating = false;
    std::vector<MapBlock*> floatBlocks;
    BlockList floatRecords;
    // While a paste is dropped: its block entities, in the order of their new numbers, for the
    // level view to take for the blocks put in.
    std::vector<MapBlock*> adopting;
    // While undo or redo runs: the blocks it puts back, moves or changes, and whether it touched
    // any block at all.
    bool collectTouched = false;
    bool touchedAny = false;
    std::vector<std::uint64_t> touched;
    unsigned version = 0;
};
