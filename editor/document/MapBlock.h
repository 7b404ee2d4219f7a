// The view side of one placed block: its styled sprite, a label showing its printed attributes,
// and a pointer to its record in the level document. Making one appends the record; detach
// removes the sprite, the label and the record together.
#pragma once

#include <cstdint>
#include <string>

#include "editor/document/Catalogue.h"
#include "editor/document/LevelRecords.h"
#include "editor/framework/CSprite.h"

class CText;

// What a block is, enough to make it again exactly: its place in the level's order, where it
// stands and its record. The edit history keeps these for blocks it takes out and puts back.
struct BlockSnapshot {
    std::uint64_t order = 0;
    float x = 0.0f;
    float y = 0.0f;
    BlockRecord record;
};

class MapBlock : public CSprite {
public:
    // A block of the current block type at (x, y), valued from the brush, appended to the level.
    MapBlock(float x, float y, int type);
    // The block a snapshot describes, its record listed before `before` in the level document.
    MapBlock(const BlockSnapshot& snapshot, BlockList::iterator before);
    // Leaves the sprite, label and record alone: detach has removed them.
    ~MapBlock() override = default;

    // The snapshot of a block of the current type that the brush would place at (x, y), with the
    // next number of the level's order; making a block from it is what placing does.
    static BlockSnapshot fromBrush(float x, float y, int type);

    void update() override {}

    // Moves the block; its record's cell follows its position on its own type's grid.
    void move(float dx, float dy);
    void moveTo(float x, float y);
    void detach();
    // The choice index of the record's value at an attribute index (-2 when there is no such value).
    int choiceOf(int index) const;
    BlockSnapshot snapshot() const;
    // Where its record stands in the level document's list (the list's end once detached).
    BlockList::iterator recordPosition() const { return recordAt; }

    CSprite* sprite = nullptr;   // owned by the world
    CText* label = nullptr;      // owned by the world
    BlockRecord* record = nullptr;
    int type = 0;
    // Rises with every block made: blocks are appended to the level as they are made, so a
    // higher number is a newer block. A block made again from a snapshot keeps its number.
    std::uint64_t order = 0;

private:
    // Sprite and label as the type's set shows the record, the record listed before `before`.
    void build(const BrushSet& set, const std::string& style, const BlockRecord& record, BlockList::iterator before);
    void placeLabel();
    // Where the record stands in the level document's list, so detaching needs no search.
    // Records leave that list only through detach.
    BlockList::iterator recordAt;
    int snapOfType(bool horizontal) const;
};
