// The tables of block kinds, families and classes: numbered from 0 without gaps, each family
// offering all of its classes under names and icons of their own, every class written back as it
// was read, the campaign's levels naming nothing else, and what is walked on or hides the player
// as the kind looks. (The editor's attrs.xml is held to the same tables by the build:
// tools/attrscheck.)
#include "common/BlockFamilies.h"
#include "common/level/LevelFileReader.h"
#include "common/level/LevelFileWriter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <set>
#include <string>
#include <utility>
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

// A line of the family's blocks in the cell (3, 4) as the writer writes it, without its line end:
// the whole-number columns hold the values in turn (0 past their end), a word column a music name.
std::string lineOf(const BlockFamily& family, const std::vector<int>& wholes) {
    std::string line = std::to_string(family.number) + " 3 4 ";
    std::size_t whole = 0;
    for (const BlockColumn& column : family.columns) {
        if (column.isWhole()) {
            line += std::to_string(whole < wholes.size() ? wholes[whole] : 0);
            ++whole;
        } else {
            line += std::string("song") + '\0';
        }
        line += ' ';
    }
    return line;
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

// The families a level file names: each begins with its class, the column the level's factories
// pick by, and offers every row of its class table as a choice, in the order of their numbers.
TEST(BlockKinds, EachFamilyBeginsWithItsClassAndOffersEveryOne) {
    auto namesOf = [](const auto& rows) {
        std::vector<std::string> names;
        for (const auto& row : rows)
            names.push_back(row.name);
        return names;
    };
    const std::vector<std::pair<BlockFamily::Id, std::vector<std::string>>> classes = {
        {BlockFamily::Id::Tile, namesOf(BlockKind::all())},
        {BlockFamily::Id::Creature, namesOf(CreatureClass::all())},
        {BlockFamily::Id::Pickup, namesOf(PickupClass::all())},
        {BlockFamily::Id::Sign, namesOf(SignClass::all())},
        {BlockFamily::Id::Trigger, namesOf(TriggerClass::all())},
    };
    ASSERT_EQ(classes.size(), BlockFamily::all().size());
    for (const auto& [id, names] : classes) {
        const BlockFamily& family = BlockFamily::of(id);
        SCOPED_TRACE(family.name);
        EXPECT_EQ(family.id, id);
        ASSERT_FALSE(family.columns.empty());
        EXPECT_EQ(family.columns.front().holds, BlockColumn::Holds::Class);
        EXPECT_EQ(namesOf(family.choices(family.columns.front())), names);
    }
}

// The editor offers the names as the choices of a brush, and draws each class's icon from its own
// file: no two alike, or a brush would be two things at once.
TEST(BlockKinds, NamesAndIconsAreNeverShared) {
    std::set<std::string> families, icons;
    for (const BlockFamily& family : BlockFamily::all()) {
        EXPECT_TRUE(families.insert(family.name).second) << family.name;
        for (const BlockColumn& column : family.columns) {
            std::set<std::string> names;
            for (const BlockChoice& choice : family.choices(column))
                EXPECT_TRUE(names.insert(choice.name).second) << family.name << ": " << choice.name;
        }
        const std::size_t classes = family.choices(family.columns.front()).size();
        for (std::size_t c = 0; c < classes; ++c)
            EXPECT_TRUE(icons.insert(family.iconName(static_cast<int>(c))).second)
                << family.iconName(static_cast<int>(c));
    }
}

// Every class of every family, and every choice of its other columns, is written back as it was
// read: the reader takes all of the line, the writer gives its bytes again.
TEST(BlockKinds, EveryClassAndChoiceRoundTripsThroughTheLevelFile) {
    for (const BlockFamily& family : BlockFamily::all()) {
        std::size_t whole = 0;
        for (const BlockColumn& column : family.columns) {
            if (!column.isWhole())
                continue;
            const std::size_t choices =
                column.holds == BlockColumn::Holds::Number ? 8 : family.choices(column).size();
            for (std::size_t value = 0; value < choices; ++value) {
                std::vector<int> wholes(whole + 1, 0);
                wholes[whole] = static_cast<int>(value);
                const std::string line = lineOf(family, wholes);
                SCOPED_TRACE(line);
                const BlockLine read = LevelFileReader::parseBlockLine(line);
                EXPECT_EQ(read.family, family.number);
                EXPECT_EQ(read.whole(whole), static_cast<int>(value));
                EXPECT_FALSE(read.leftOver);
                EXPECT_EQ(LevelFileWriter::blockLine(read), line + "\n");
            }
            ++whole;
        }
    }
}

// The levels that come with the game name only families and classes the tables know.
TEST(BlockKinds, TheCampaignNamesOnlyKnownFamiliesAndClasses) {
    const std::string folder = std::string(KORV_SOURCE_DIR) + "/data/levels/Campaign/";
    std::ifstream list(folder + "campaign.maps");
    int levels = 0;
    for (const std::string& name : LevelFileReader::readMapList(list)) {
        SCOPED_TRACE(name);
        ++levels;
        for (const BlockLine& block : LevelFileReader::readFile(folder + name).blocks) {
            const BlockFamily* family = BlockFamily::find(block.family);
            ASSERT_NE(family, nullptr) << block.family;
            EXPECT_LT(static_cast<std::size_t>(block.whole(0)),
                      family->choices(family->columns.front()).size())
                << LevelFileWriter::blockLine(block);
        }
    }
    EXPECT_GT(levels, 0);
}

// Only what the player stands on where it is seen has a gap's edge drawn beside it, and only walls
// block the follow camera's sight: what the level pictures draw as floor is walked on, what they
// draw as wall blocks sight, and nothing does both. Kinds that show nothing do neither.
TEST(BlockKinds, WhatIsWalkedOnAndWhatBlocksSightFollowHowTheKindLooks) {
    using Look = BlockKind::Look;
    const std::set<Look> floors = {Look::Start,  Look::SavePoint, Look::Portal,       Look::PlatformUp,
                                   Look::Ground, Look::Cracked,   Look::JumpPlatform, Look::Pillar};
    const std::set<Look> walls = {Look::Wall, Look::LowWall};
    for (const BlockKind& kind : BlockKind::all()) {
        SCOPED_TRACE(kind.name);
        const bool seen = kind.role != BlockKind::Role::Hidden;
        EXPECT_EQ(kind.walkedOn(), seen && floors.count(kind.look) > 0);
        EXPECT_EQ(kind.blocksSight(), seen && walls.count(kind.look) > 0);
    }
}
