#pragma once

#include <vector>

// One kind of tile a level file can place: a tile line names it by its number. Everything the game
// and its tools decide by that number is a column of this table (BlockKinds.cpp), so a new kind
// is one row there. The editor's brushes for the kinds are the values of the "kind" attribute of the
// "Tiles" block in editor/data/attrs.xml, in the order of the numbers, under the same names, with
// the pictures and tints named here (the build checks attrs.xml against this table, and draws the
// pictures from it). The other block families and their classes are in BlockFamilies.h.
struct BlockKind {
    // The tile class the level's factory makes for it.
    enum class Class {
        SavePoint,
        Gate,
        FlipPlatform,
        Ground,
        CrackedPlatform,
        LinkedFlipPlatform,
        Wall,
        LowWall,
        Tornado,
        JumpPlatform,
        PlainFlipPlatform,
        BigPillar,
        Pillar
    };
    // What the static batch may do with the tile.
    enum class Role {
        // Its looks never change: the batch draws it always.
        Scenery,
        // It only turns or breaks when set off or restored: the batch draws it while it keeps still.
        RestsBetweenMoves,
        // It moves all the time (tornadoes spin): it draws itself.
        Moves,
        // It shows nothing (the invisible platforms and the pillar blocker).
        Hidden
    };
    // The point light that comes with the tile.
    enum class Light { None, Torch, Exit };
    // How the editor tints the tile's picture on its brush and in the level view: the second side
    // of a platform looks cold, a wall that lights the exit warm.
    enum class Tint { None, SecondSide, ExitLight };
    // The variant of a wall.
    enum WallForm : int {
        TorchPillar = 0,
        Post = 1,
        // A wall section turned a quarter turn across the way it is placed.
        TurnedSection = 2,
        Section = 3
    };
    // The variant of a tornado: the way it turns a bird.
    enum TornadoTurn : int { TurnsLeft = 0, TurnsRight = 1 };
    // How the level pictures draw it from above.
    enum class Look {
        Start,
        SavePoint,
        Portal,
        PlatformUp,
        PlatformDown,
        Ground,
        Cracked,
        Wall,
        LowWall,
        Tornado,
        JumpPlatform,
        Pillar
    };

    int number;
    // The name of its brush in the editor.
    const char* name;
    Class tileClass;
    // What the class is made with: the side a platform shows first, the form of a wall (WallForm),
    // the way a tornado turns (TornadoTurn), the quarter turns of a gate, 1 for the start save point.
    int variant;
    Role role;
    Light light;
    Look look;
    // The editor's picture of it: images/blocks/<picture>.png, drawn with the tint.
    const char* picture;
    Tint tint;

    // Whether the player walks on it where it is seen: a cell beside it with no tile is a drop, whose
    // edge is drawn as a pit's lip. Not walls, low walls, tornadoes and turned-over platforms, nor
    // the kinds that show nothing (an invisible way stays unmarked).
    bool walkedOn() const;
    // Whether it hides what stands behind it from the camera: walls and low walls. Not the kinds
    // that show nothing, nor those seen through (a gate's open frame, a tornado's funnel), nor the
    // floor kinds (lower than the player, they never stand between the camera and the player on them).
    bool blocksSight() const;

    // Every kind, by number from 0 with none left out.
    static const std::vector<BlockKind>& all();
    // The kind of that number, or null when there is none (a level line naming it places nothing).
    static const BlockKind* find(int number);
    // The red, green and blue factors of a tint (each 1 for none).
    static void tintFactors(Tint tint, float& red, float& green, float& blue);
};
