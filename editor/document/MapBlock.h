// The view side of one placed block: its styled sprite, a label showing its printed attributes,
// and a pointer to its record in the level document. Making one appends the record; detach
// removes the sprite, the label and the record together.
#pragma once

#include <cstdint>

#include "editor/document/LevelRecords.h"
#include "editor/framework/CSprite.h"

class CText;

class MapBlock : public CSprite {
public:
    // A block of the current block type at (x, y), valued from the brush.
    MapBlock(float x, float y, int type);
    // Leaves the sprite, label and record alone: detach has removed them.
    ~MapBlock() override = default;

    void update() override {}

    // Moves the block; its record's cell follows its position on its own type's grid.
    void move(float dx, float dy);
    void detach();
    // The choice index of the record's value at an attribute index (-2 when there is no such value).
    int choiceOf(int index) const;

    CSprite* sprite = nullptr;   // owned by the world
    CText* label = nullptr;      // owned by the world
    BlockRecord* record = nullptr;
    int type = 0;
    // Rises with every block made: blocks are appended to the level as they are made, so a
    // higher number is a newer block.
    std::uint64_t order = 0;

private:
    void placeLabel();
    // Where the record stands in the level document's list, so detaching needs no search.
    // Records leave that list only through detach.
    BlockList::iterator recordAt;
    int snapOfType(bool horizontal) const;
};
