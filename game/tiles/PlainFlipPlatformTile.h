#pragma once

#include "game/tiles/FlipPlatformTile.h"

// A flip platform that is never drawn: an invisible cell that can or cannot be stood on and turns
// over like the visible one.
class PlainFlipPlatformTile : public FlipPlatformTile {
public:
    explicit PlainFlipPlatformTile(int side) : FlipPlatformTile(side) {}
    void setup() override;
};
