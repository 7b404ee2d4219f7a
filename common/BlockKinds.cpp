/*
 * The table of tile kinds and the rules derived from its columns. all builds the rows once as a
 * static vector whose index equals each row's number, which lets find look a kind up by index.
 * walkedOn and blocksSight decide from a row's role, class and variant, and tintFactors turns a
 * tint into colour factors for the editor's pictures. The short aliases let each row fit on one
 * line.
 */
#include "common/BlockKinds.h"

#include <cstddef>

namespace {
using C = BlockKind::Class;
using R = BlockKind::Role;
using L = BlockKind::Light;
using V = BlockKind::Look;
using T = BlockKind::Tint;
using W = BlockKind::WallForm;
using N = BlockKind::TornadoTurn;
}  // namespace

// The variant column means something different per class: 0 or 1 for a platform's side, a WallForm
// for walls, a TornadoTurn for tornadoes, quarter turns for gates (0 for the exit, 3, 2, 1 for
// kinds 22 to 24), 1 for the start save point. The two sides of a platform share a picture and
// differ only by the SecondSide tint. Kinds 14 and 15 list side B before side A, yet the variant
// still names the side.
const std::vector<BlockKind>& BlockKind::all() {
    // clang-format off
    static const std::vector<BlockKind> kinds = {
        {0,  "Start save point",              C::SavePoint,          1,                R::Scenery,           L::None,  V::Start,         "tile_savepoint_start", T::None},
        {1,  "Exit portal gate",              C::Gate,               0,                R::Scenery,           L::Exit,  V::Portal,        "tile_gate_exit",       T::None},
        {2,  "Flip platform, side A",         C::FlipPlatform,       0,                R::RestsBetweenMoves, L::None,  V::PlatformUp,    "tile_flip",            T::None},
        {3,  "Flip platform, side B",         C::FlipPlatform,       1,                R::RestsBetweenMoves, L::None,  V::PlatformDown,  "tile_flip",            T::SecondSide},
        {4,  "Ground",                        C::Ground,             0,                R::Scenery,           L::None,  V::Ground,        "tile_ground",          T::None},
        {5,  "Save point",                    C::SavePoint,          0,                R::Scenery,           L::None,  V::SavePoint,     "tile_savepoint",       T::None},
        {6,  "Cracked platform",              C::CrackedPlatform,    0,                R::RestsBetweenMoves, L::None,  V::Cracked,       "tile_cracked",         T::None},
        {7,  "Linked flip platform, side A",  C::LinkedFlipPlatform, 0,                R::RestsBetweenMoves, L::None,  V::PlatformUp,    "tile_linkedflip",      T::None},
        {8,  "Linked flip platform, side B",  C::LinkedFlipPlatform, 1,                R::RestsBetweenMoves, L::None,  V::PlatformDown,  "tile_linkedflip",      T::SecondSide},
        {9,  "Wall with torch",               C::Wall,               W::TorchPillar,   R::Scenery,           L::Torch, V::Wall,          "tile_wall_torch",      T::None},
        {10, "Low wall",                      C::LowWall,            0,                R::Scenery,           L::None,  V::LowWall,       "tile_lowwall",         T::None},
        {11, "Tornado, turns left",           C::Tornado,            N::TurnsLeft,     R::Moves,             L::None,  V::Tornado,       "tile_tornado_left",    T::None},
        {12, "Tornado, turns right",          C::Tornado,            N::TurnsRight,    R::Moves,             L::None,  V::Tornado,       "tile_tornado_right",   T::None},
        {13, "Jump platform",                 C::JumpPlatform,       0,                R::Scenery,           L::None,  V::JumpPlatform,  "tile_jump",            T::None},
        {14, "Plain flip platform, side B",   C::PlainFlipPlatform,  1,                R::Hidden,            L::None,  V::PlatformDown,  "tile_plainflip",       T::SecondSide},
        {15, "Plain flip platform, side A",   C::PlainFlipPlatform,  0,                R::Hidden,            L::None,  V::PlatformUp,    "tile_plainflip",       T::None},
        {16, "Big pillar",                    C::BigPillar,          0,                R::Scenery,           L::None,  V::Pillar,        "tile_bigpillar",       T::None},
        {17, "Wall, second form",             C::Wall,               W::Post,          R::Scenery,           L::None,  V::Wall,          "tile_wall_1",          T::None},
        {18, "Wall, third form, exit light",  C::Wall,               W::TurnedSection, R::Scenery,           L::Exit,  V::Wall,          "tile_wall_2",          T::ExitLight},
        {19, "Wall, fourth form, exit light", C::Wall,               W::Section,       R::Scenery,           L::Exit,  V::Wall,          "tile_wall_3",          T::ExitLight},
        {20, "Wall, exit light",              C::Wall,               W::TorchPillar,   R::Scenery,           L::Exit,  V::Wall,          "tile_wall_0",          T::ExitLight},
        {21, "Pillar",                        C::Pillar,             0,                R::Hidden,            L::None,  V::Pillar,        "tile_pillar",          T::None},
        {22, "Gate, three quarter turns",     C::Gate,               3,                R::Scenery,           L::None,  V::Portal,        "tile_gate_3",          T::None},
        {23, "Gate, half turn",               C::Gate,               2,                R::Scenery,           L::None,  V::Portal,        "tile_gate_2",          T::None},
        {24, "Gate, quarter turn",            C::Gate,               1,                R::Scenery,           L::None,  V::Portal,        "tile_gate_1",          T::None},
    };
    // clang-format on
    return kinds;
}

// Each factor starts at 1, so Tint::None leaves the colour as it is. SecondSide gives 0.7, 0.85,
// 1, keeping blue whole for a cold look; ExitLight gives 1, 0.85, 0.6 for a warm one.
void BlockKind::tintFactors(Tint tint, float& red, float& green, float& blue) {
    red = green = blue = 1.0f;
    if (tint == Tint::SecondSide) {
        red = 0.7f;
        green = 0.85f;
    } else if (tint == Tint::ExitLight) {
        green = 0.85f;
        blue = 0.6f;
    }
}

// Hidden is tested first, so the plain flip platforms (14, 15) and the pillar (21) answer false
// whatever their class. For the flip classes only side A counts: kind 2 gives true, kind 3 false.
bool BlockKind::walkedOn() const {
    if (role == Role::Hidden)
        return false;
    switch (tileClass) {
        case Class::SavePoint:
        case Class::Gate:
        case Class::Ground:
        case Class::CrackedPlatform:
        case Class::JumpPlatform:
        case Class::BigPillar: return true;
        // Side B up is a pit already, ringed by its own lip.
        case Class::FlipPlatform:
        case Class::LinkedFlipPlatform:
        case Class::PlainFlipPlatform: return variant == 0;
        case Class::Wall:
        case Class::LowWall:
        case Class::Tornado:
        case Class::Pillar: return false;
    }
    return false;
}

// Hidden comes first here too; of this table that leaves kinds 9, 10 and 17 to 20 answering true.
bool BlockKind::blocksSight() const {
    if (role == Role::Hidden)
        return false;
    return tileClass == Class::Wall || tileClass == Class::LowWall;
}

// -1 and 25 give null, and 24 gives the quarter-turn gate.
const BlockKind* BlockKind::find(int number) {
    const std::vector<BlockKind>& kinds = all();
    if (number < 0 || static_cast<std::size_t>(number) >= kinds.size())
        return nullptr;
    return &kinds[static_cast<std::size_t>(number)];
}
