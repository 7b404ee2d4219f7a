// The view of one placed block: its styled sprite and a label showing its printed attributes,
// drawn for a block of the level document. The level view makes and removes these as the
// document tells it blocks come and go; the record stays the document's.
#pragma once

#include <cstdint>
#include <string>

#include "editor/document/Catalogue.h"
#include "editor/document/LevelDocument.h"
#include "editor/framework/CSprite.h"

class CText;

class MapBlock : public CSprite {
public:
    // Drawn for the block, as its type's set shows its record.
    explicit MapBlock(const PlacedBlock& block);
    // Leaves the sprite and label alone: detach has removed them.
    ~MapBlock() override = default;

    // The record the brush gives a block of the current type at (x, y).
    static BlockRecord brushRecord(float x, float y, int type);
    // The cell (x, y) lies in on the grid of the block type (the current grid when the catalogue
    // has no such type): a block's record keeps the cell it is drawn in.
    static BlockPlace placeOf(int type, float x, float y);
    // The cell size of the block type's grid across (horizontal) or down; the current grid's when
    // the catalogue has no such type.
    static int gridOf(int type, bool horizontal);

    void update() override {}

    // Draws the block at (x, y).
    void moveTo(float x, float y);
    // Draws the block as its record's values now show it: its sprite and label are changed in
    // place, so it keeps its place among the world's entities.
    void restyle();
    // Removes the sprite and the label.
    void detach();
    // The choice index of the record's value at an attribute index (-2 when there is no such value).
    int choiceOf(int index) const;

    CSprite* sprite = nullptr;            // owned by the world
    CText* label = nullptr;               // owned by the world
    const BlockRecord* record = nullptr;  // the document's
    int type = 0;
    // The block's number in the level's order: a higher number is a newer block.
    std::uint64_t order = 0;

private:
    // Sprite and label as the type's set shows the block's record.
    void build(const BrushSet& set, const std::string& style);
    // The number the label shows for the attribute.
    float shownNumber(std::uint32_t index) const;
    // The sprite at the block's place, a creature's turned to the way it faces.
    void placeSprite();
    void placeLabel();
};
