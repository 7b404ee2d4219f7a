/*
 * Defines the fixed table of block kinds and two queries on it. find() turns a kind number into
 * its row. walkedOn() decides from a kind's role, class and variant whether it counts as walked
 * on.
 */
#include "game/core/BlockKinds.h"

#include <cstddef>

namespace {
using C = BlockKind::Class;
using R = BlockKind::Role;
using L = BlockKind::Light;
using V = BlockKind::Look;
}  // namespace

// Built once, on the first call, and kept to the end of the program. find() indexes it by number,
// so each row's first value must equal its place: rows run 0 to 24 in order, and a new kind goes
// at the end with the next number. Kinds of one class differ by the variant, the fourth value:
// flip platforms use 0 for side A and 1 for side B, and gates 22 to 24 carry 3, 2 and 1 for their
// turns.
const std::vector<BlockKind>& BlockKind::all() {
    // clang-format off
    static const std::vector<BlockKind> kinds = {
        {0,  "Start save point",              C::SavePoint,          1, R::Scenery,           L::None,  V::Start},
        {1,  "Exit portal gate",              C::Gate,               0, R::Scenery,           L::Exit,  V::Portal},
        {2,  "Flip platform, side A",         C::FlipPlatform,       0, R::RestsBetweenMoves, L::None,  V::PlatformUp},
        {3,  "Flip platform, side B",         C::FlipPlatform,       1, R::RestsBetweenMoves, L::None,  V::PlatformDown},
        {4,  "Ground",                        C::Ground,             0, R::Scenery,           L::None,  V::Ground},
        {5,  "Save point",                    C::SavePoint,          0, R::Scenery,           L::None,  V::SavePoint},
        {6,  "Cracked platform",              C::CrackedPlatform,    0, R::RestsBetweenMoves, L::None,  V::Cracked},
        {7,  "Linked flip platform, side A",  C::LinkedFlipPlatform, 0, R::RestsBetweenMoves, L::None,  V::PlatformUp},
        {8,  "Linked flip platform, side B",  C::LinkedFlipPlatform, 1, R::RestsBetweenMoves, L::None,  V::PlatformDown},
        {9,  "Wall with torch",               C::Wall,               0, R::Scenery,           L::Torch, V::Wall},
        {10, "Low wall",                      C::LowWall,            0, R::Scenery,           L::None,  V::LowWall},
        {11, "Tornado, turns left",           C::Tornado,            0, R::Moves,             L::None,  V::Tornado},
        {12, "Tornado, turns right",          C::Tornado,            1, R::Moves,             L::None,  V::Tornado},
        {13, "Jump platform",                 C::JumpPlatform,       0, R::Scenery,           L::None,  V::JumpPlatform},
        {14, "Plain flip platform, side B",   C::PlainFlipPlatform,  1, R::Hidden,            L::None,  V::PlatformDown},
        {15, "Plain flip platform, side A",   C::PlainFlipPlatform,  0, R::Hidden,            L::None,  V::PlatformUp},
        {16, "Big pillar",                    C::BigPillar,          0, R::Scenery,           L::None,  V::Pillar},
        {17, "Wall, second form",             C::Wall,               1, R::Scenery,           L::None,  V::Wall},
        {18, "Wall, third form, exit light",  C::Wall,               2, R::Scenery,           L::Exit,  V::Wall},
        {19, "Wall, fourth form, exit light", C::Wall,               3, R::Scenery,           L::Exit,  V::Wall},
        {20, "Wall, exit light",              C::Wall,               0, R::Scenery,           L::Exit,  V::Wall},
        {21, "Pillar",                        C::Pillar,             0, R::Hidden,            L::None,  V::Pillar},
        {22, "Gate, three quarter turns",     C::Gate,               3, R::Scenery,           L::None,  V::Portal},
        {23, "Gate, half turn",               C::Gate,               2, R::Scenery,           L::None,  V::Portal},
        {24, "Gate, quarter turn",            C::Gate,               1, R::Scenery,           L::None,  V::Portal},
    };
    // clang-format on
    return kinds;
}

bool BlockKind::walkedOn() const {
    // Role is checked before class, so kinds 14, 15 and 21 are Hidden and never walked on, though
    // kind 15 has variant 0.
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
        // Kind 7 (variant 0) is walked on; kind 8 (variant 1) is not.
        case Class::PlainFlipPlatform: return variant == 0;
        case Class::Wall:
        case Class::LowWall:
        case Class::Tornado:
        case Class::Pillar: return false;
    }
    // Reached only by a class value that the switch does not list.
    return false;
}

const BlockKind* BlockKind::find(int number) {
    const std::vector<BlockKind>& kinds = all();
    // Rejects -1 and 25 alike. The returned pointer points into the static table, so it stays
    // valid for the rest of the program.
    if (number < 0 || static_cast<std::size_t>(number) >= kinds.size())
        return nullptr;
    return &kinds[static_cast<std::size_t>(number)];
}
