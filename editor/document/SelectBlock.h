// The marker drawn over one selected block: a green, translucent image over its grid cell.
#pragma once

#include "editor/framework/CEntity.h"

class CSprite;

class SelectBlock : public CEntity {
public:
    // Over one cell of the current grid.
    SelectBlock(float x, float y);
    // Over an area of the given size: a block drawn larger than its cell is covered whole.
    SelectBlock(float x, float y, float width, float height);
    // Leaves the sprite alone: owners call releaseSprite first.
    ~SelectBlock() override = default;

    void update() override {}
    void move(float dx, float dy);
    // Covers an area of the given size around the marker's place.
    void resize(float width, float height);
    void releaseSprite();

    CSprite* sprite = nullptr;  // owned by the world
};
