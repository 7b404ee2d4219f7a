// The level being edited: its blocks in the level's order, its header items, the number the next
// block takes in that order, and the undo history. Only the commands run through it (BlockChange,
// HeaderChange) change a level; reset, open and load put a whole level in its place and start the
// history afresh. Every change is told to the listeners, which is how the level view follows it.
// Reading and writing report their errors as text: the windows decide how to show them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/Catalogue.h"
#include "editor/document/EditHistory.h"
#include "editor/document/LevelRecords.h"

enum class LevelFormat;
struct LevelReadReport;

// A block as the document knows it: its number in the level's order (a block made again keeps
// it), where it stands (the centre of its cell, in level units) and its record, which only the
// document's commands change.
struct PlacedBlock {
    std::uint64_t order = 0;
    float x = 0.0f, y = 0.0f;
    BlockList::const_iterator record;
};

// Where a block stands and its cell on its own type's grid.
struct BlockPlace {
    float x = 0.0f, y = 0.0f;
    std::int32_t gx = 0, gy = 0;
    bool operator==(const BlockPlace& o) const { return x == o.x && y == o.y && gx == o.gx && gy == o.gy; }
};

// One value of a block given another: the block by its number in the level's order, the
// attribute's index, the value before and after.
struct ValueEdit {
    std::uint64_t order = 0;
    std::size_t attribute = 0;
    AttrValue before, after;
};

// Told of every change of the document, after it is made.
class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    // These blocks, in the level's order, have left the level.
    virtual void blocksTakenOut(const std::vector<std::uint64_t>& orders) = 0;
    // These blocks, in the level's order, are in the level again (or new).
    virtual void blocksPutBack(const std::vector<PlacedBlock>& blocks) = 0;
    virtual void blockMoved(const PlacedBlock& block) = 0;
    // These blocks, in the level's order, hold other values (each stays where it is, with its
    // number).
    virtual void blocksRevalued(const std::vector<std::uint64_t>& orders) = 0;
    // The whole level was replaced: every block before is gone, every block now is new.
    virtual void levelReplaced() = 0;
};

// What reading or writing a level file came to: `done` false when nothing was read or written;
// `message` says why, or what a read that was done left out ("" when there is nothing to say).
struct FileOutcome {
    bool done = false;
    std::string message;
};

class LevelDocument {
public:
    // The history writes "saved" into the variables (see EditHistory).
    explicit LevelDocument(CVariableTable& variables);
    LevelDocument(const LevelDocument&) = delete;
    LevelDocument& operator=(const LevelDocument&) = delete;

    // In the level's order; records() lists the same blocks' records in the same order.
    const std::vector<PlacedBlock>& blocks() const { return placed; }
    const BlockList& records() const { return recordList; }
    const std::vector<LevelInfoItem>& header() const { return items; }
    // The block with this number in the level's order; null when it is not in the level.
    const PlacedBlock* find(std::uint64_t order) const;
    // The number in the level's order of the next block made.
    std::uint64_t takeOrder() { return ++ordersTaken; }

    // Makes the change and keeps it as a step of the history.
    void run(std::unique_ptr<DocumentCommand> change) { edits.run(std::move(change)); }
    // Makes the change as part of the step `step` when that step is still the newest (see
    // EditHistory::runJoined); the step it joined or made.
    EditHistory::StepId runJoined(std::unique_ptr<DocumentCommand> change, EditHistory::StepId step) {
        return edits.runJoined(std::move(change), step);
    }
    EditHistory& history() { return edits; }
    const EditHistory& history() const { return edits; }

    void addListener(DocumentListener* listener);
    void removeListener(DocumentListener* listener);

    // The header items every level has, with their values (the catalogue defines them).
    void defineHeader(std::vector<LevelInfoItem> header);
    // A new level: no blocks, every header item at its default, no steps, counted as saved.
    void reset();
    // This level in place of the current one (the blocks in the level's order, the header as
    // given); no steps, counted as saved.
    void open(std::vector<LevelInfoItem> header, std::vector<BlockAt> blocks);

    // A level without a name (its "levelName" blank) takes the name of the file it is saved to, less
    // the extension: the game lists it by that name, and the designer may change it in Level
    // Properties. So does a level whose name is that of the file it was last saved to or opened
    // from (`lastPath`), so that a copy saved under another name is listed under its own; a name
    // the designer gave is kept. The name is the level's own, outside the history. True when it
    // was named.
    bool nameAfterFile(const std::string& path, const std::string& lastPath = "");
    // Writes the level to the path in the format its name asks for (".klf" or ".oed").
    FileOutcome save(const std::string& path, const BrushSetList& catalogue) const;
    // Writes the level to the path as a level file, whatever the path's name (a copy the game
    // plays), named as a save to `levelPath` would name it; the document stays as it is.
    FileOutcome saveLevelCopy(const std::string& path, const std::string& levelPath,
                              const BrushSetList& catalogue) const;
    // Reads a level file in place of the current level; a failed read leaves the level as it was.
    // `report`, when given, learns what the read left out.
    FileOutcome load(const std::string& path, const BrushSetList& catalogue,
                     LevelReadReport* report = nullptr);

private:
    // What the commands do; nothing else changes a level.
    friend class BlockChange;
    friend class HeaderChange;
    // Moves the records of these blocks (where they are in the level) into `kept`.
    void takeOut(const std::vector<PlacedBlock>& which, BlockList& kept);
    // Moves these blocks' records (sorted by order) from `kept` back into their places.
    void putBack(const std::vector<PlacedBlock>& which, BlockList& kept);
    // Puts the block at (x, y), in the cell (gx, gy) of its own type's grid.
    void move(std::uint64_t order, float x, float y, std::int32_t gx, std::int32_t gy);
    // Gives each block of the edits (in the level's order) its value after the edit, or before
    // it when `undoing`; one notice for them all.
    void revalue(const std::vector<ValueEdit>& edits, bool undoing);
    void setHeaderValues(const std::vector<std::string>& values);
    // Index into `placed` of the block with this order; placed.size() when there is none.
    std::size_t indexOf(std::uint64_t order) const;
    // The listed record to change, for the commands' moves and new values.
    BlockRecord& writable(BlockList::const_iterator record);
    void replaced();
    FileOutcome write(const std::string& path, LevelFormat format, const BrushSetList& catalogue,
                      const std::vector<LevelInfoItem>& header) const;

    BlockList recordList;
    std::vector<PlacedBlock> placed;  // rising order
    std::vector<LevelInfoItem> items;
    std::uint64_t ordersTaken = 0;
    EditHistory edits;
    std::vector<DocumentListener*> listeners;
};
