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

class MapBlock : public CSprite {
public:
    // A block of the current block type at (x, y), valued from the brush, appended to the level.
    MapBlock(float x, float y, int type);
    // A block made again around its record, already listed in the level document, keeping its
    // number in the level's order (the edit history puts blocks back so).
    MapBlock(float x, float y, std::uint64_t order, BlockList::iterator record);
    // Leaves the sprite, label and record alone: detach has removed them.
    ~MapBlock() override = default;

    // The record the brush gives a block of the current type at (x, y), and the number in the
    // level's order of the next block made.
    static BlockRecord brushRecord(float x, float y, int type);
    static std::uint64_t takeOrder();

    void update() override {}

    // Moves the block; its record's cell follows its position on its own type's grid.
    void move(float dx, float dy);
    void moveTo(float x, float y);
    // Removes the sprite and the label, and the record from the level document unless the record
    // is kept (the edit history moves it out of the document itself).
    void detach(bool keepRecord = false);
    // The choice index of the record's value at an attribute index (-2 when there is no such value).
    int choiceOf(int index) const;
    // Where its record stands in the level document's list (the list's end once detached).
    BlockList::iterator recordPosition() const { return recordAt; }

    CSprite* sprite = nullptr;  // owned by the world
    CText* label = nullptr;     // owned by the world
    BlockRecord* record = nullptr;
    int type = 0;
    // Rises with every block made: blocks are appended to the level as they are made, so a
    // higher number is a newer block. A block made again around its record keeps its number.
    std::uint64_t order = 0;

private:
    // Sprite and label as the type's set shows the block's record.
    void build(const BrushSet& set, const std::string& style);
    void placeLabel();
    // Where the record stands in the level document's list, so detaching needs no search.
    // Records leave that list only through detach.
    BlockList::iterator recordAt;
    int snapOfType(bool horizontal) const;
};
