// The marker drawn over one selected block: a green, translucent image over its grid cell.
#pragma once

#include "editor/framework/CEntity.h"

class CSprite;

class SelectBlock : public CEntity {
public:
    SelectBlock(float x, float y);
    // Leaves the sprite alone: owners call releaseSprite first.
    ~SelectBlock() override = default;

    void update() override {}
    void move(float dx, float dy);
    void releaseSprite();

    CSprite* sprite = nullptr;  // owned by the world
};
