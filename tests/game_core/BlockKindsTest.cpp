// The tables of block kinds, families and classes: each numbered from 0 without gaps and found by
// its number, none found for a number it lacks. (The editor's attrs.xml is held to the same tables
// by the build: tools/attrscheck.)
#include "common/BlockFamilies.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

template <typename Row, typename Find>
void expectNumberedInOrder(const std::vector<Row>& rows, Find find, const char* table) {
    SCOPED_TRACE(table);
    ASSERT_FALSE(rows.empty());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].number, static_cast<int>(i));
        EXPECT_EQ(find(static_cast<int>(i)), &rows[i]);
    }
    for (int number : {-1, static_cast<int>(rows.size()), 1 << 30})
        EXPECT_EQ(find(number), nullptr) << number;
}

}  // namespace

TEST(BlockKinds, EveryTableIsNumberedInOrderAndFoundByNumber) {
    expectNumberedInOrder(BlockKind::all(), BlockKind::find, "tile kinds");
    expectNumberedInOrder(BlockFamily::all(), BlockFamily::find, "families");
    expectNumberedInOrder(CreatureClass::all(), CreatureClass::find, "creature classes");
    expectNumberedInOrder(StartingDirection::all(), StartingDirection::find, "directions");
    expectNumberedInOrder(PickupClass::all(), PickupClass::find, "pickup classes");
    expectNumberedInOrder(SignClass::all(), SignClass::find, "sign classes");
    expectNumberedInOrder(TriggerClass::all(), TriggerClass::find, "trigger classes");
    expectNumberedInOrder(TriggerTarget::all(), TriggerTarget::find, "trigger targets");
}

// Every family's first column is its class, the one the level's factories pick by; the editor's
// icons are numbered as its brushes are.
TEST(BlockKinds, FamiliesBeginWithTheirClass) {
    for (const BlockFamily& family : BlockFamily::all()) {
        ASSERT_FALSE(family.columns.empty()) << family.name;
        EXPECT_EQ(family.columns.front().holds, BlockColumn::Holds::Class) << family.name;
        EXPECT_FALSE(family.choices(family.columns.front()).empty()) << family.name;
    }
    EXPECT_EQ(BlockFamily::of(BlockFamily::Id::Tile).iconName(4), "tile_04");
    EXPECT_EQ(BlockFamily::of(BlockFamily::Id::Creature).iconName(4), "creature_4");
    EXPECT_EQ(BlockFamily::of(BlockFamily::Id::Trigger).number, 4);
}

// The kinds whose cells a gap's edge is drawn beside: what the player walks on and sees.
TEST(BlockKinds, WalkedOnAreTheVisibleKindsThePlayerStandsOn) {
    std::set<int> walked;
    for (const BlockKind& kind : BlockKind::all())
        if (kind.walkedOn())
            walked.insert(kind.number);
    // Start and save points, portals and gates, platforms up, ground, cracked platforms, jump
    // platforms and the big pillar's capital; not walls, low walls, tornadoes, platforms turned
    // over, nor the invisible platforms and blocker.
    EXPECT_EQ(walked, (std::set<int>{0, 1, 2, 4, 5, 6, 7, 13, 16, 22, 23, 24}));
}

// The kinds the follow camera keeps out of the way between itself and the player.
TEST(BlockKinds, OnlyWallsAndLowWallsBlockSight) {
    std::set<int> blocking;
    for (const BlockKind& kind : BlockKind::all())
        if (kind.blocksSight())
            blocking.insert(kind.number);
    // The torch pillar, the wall forms and the low wall; not the invisible blocker, the gates'
    // open frames, the tornadoes' funnels nor anything walked on.
    EXPECT_EQ(blocking, (std::set<int>{9, 10, 17, 18, 19, 20}));
}
