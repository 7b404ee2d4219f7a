// The campaign's level files against the rules that can be read from the files alone: the list
// names every level, each file is exactly what the editor writes, every creature and pickup starts
// on a tile that holds it, every demon stands alone, every sign has a reach and a text, every level
// hides a golden bird the player can get to, the row before a portal ends in walls, and the
// campaign as a whole uses every environment, rain and every music piece.
#include "editor/document/AttributeDefinitions.h"
#include "editor/document/LevelFile.h"
#include "common/BlockFamilies.h"
#include "game/core/TextTable.h"
#include "common/level/LevelFileReader.h"

#include "tests/support/CampaignList.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

const std::string Folder = std::string(KORV_SOURCE_DIR) + "/data/levels/Campaign/";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> listedLevels() {
    return korvtest::campaignListNames(Folder + "campaign.maps");
}

// Whether a player, a demon or a pickup can stand on a tile of the kind when the level starts: the
// floors, and the platforms that show their first side.
bool standable(const BlockKind* kind) {
    using C = BlockKind::Class;
    if (!kind)
        return false;
    return kind->look == BlockKind::Look::PlatformUp || kind->tileClass == C::SavePoint ||
           kind->tileClass == C::Ground || kind->tileClass == C::CrackedPlatform ||
           kind->tileClass == C::JumpPlatform || kind->tileClass == C::BigPillar;
}

// Whether a creature of the class can start on a tile of the kind: rabbits and black snakes on a
// resting platform's first side (rabbits also on a cracked one), white snakes on its second.
bool holdsCreature(const CreatureClass* creature, int number) {
    const BlockKind* kind = BlockKind::find(number);
    const bool firstSide = kind && kind->look == BlockKind::Look::PlatformUp;
    const bool secondSide = kind && kind->look == BlockKind::Look::PlatformDown;
    if (!creature)
        return false;
    switch (creature->species) {
        case CreatureClass::Species::Snake: return creature->variant == 0 ? firstSide : secondSide;
        case CreatureClass::Species::Rabbit:
            return firstSide || (kind && kind->tileClass == BlockKind::Class::CrackedPlatform);
        case CreatureClass::Species::Demon: return standable(kind);
        case CreatureClass::Species::None: return false;
    }
    return false;
}

BlockFamily::Id familyOf(const BlockLine& line) {
    const BlockFamily* family = BlockFamily::find(line.family);
    EXPECT_NE(family, nullptr) << "a block line of no family";
    return family ? family->id : BlockFamily::Id::Tile;
}

// A demon whose platform turns under it hops toward the nearest ground; dropping in from high up it
// can drift almost three cells before it lands. Nothing it could land on (anything but a low wall)
// may lie nearer than this to its platform, or turning the platform would not send it falling.
const double DemonClearance = 3.5;

// Tiles that block the player's way whole: the walls.
bool isWall(int number) {
    const BlockKind* kind = BlockKind::find(number);
    return kind && kind->tileClass == BlockKind::Class::Wall;
}
// Tiles the player cannot stand on now or after a bird has turned them: walls and low walls.
bool isFloor(int number) {
    const BlockKind* kind = BlockKind::find(number);
    return kind && kind->tileClass != BlockKind::Class::LowWall && !isWall(number);
}
bool isJumpPlatform(int number) {
    const BlockKind* kind = BlockKind::find(number);
    return kind && kind->tileClass == BlockKind::Class::JumpPlatform;
}
// A jump carries the player over one missing cell; a jump platform throws it across six.
const int JumpCells = 2, JumpPlatformCells = 7;

using Cell = std::pair<int, int>;

// The cells the player can get to from the start: by walking, by jumps over one cell, by jump
// platforms, over holes that a bird turns back into platforms.
std::set<Cell> reachableCells(const std::map<Cell, int>& tiles, Cell start) {
    auto kindAt = [&](Cell cell) {
        auto it = tiles.find(cell);
        return it == tiles.end() ? -1 : it->second;
    };
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::set<Cell> reached = {start};
    std::vector<Cell> open = {start};
    while (!open.empty()) {
        const Cell from = open.back();
        open.pop_back();
        const int reach = isJumpPlatform(kindAt(from)) ? JumpPlatformCells : JumpCells;
        for (const auto& step : steps)
            for (int distance = 1; distance <= reach; ++distance) {
                const Cell to = {from.first + step[0] * distance, from.second + step[1] * distance};
                const int kind = kindAt(to);
                if (isWall(kind))
                    break;
                if (isFloor(kind) && reached.insert(to).second)
                    open.push_back(to);
            }
    }
    return reached;
}

const char* const MusicPieces[] = {"level_meadow.ogg", "level_ruins.ogg", "level_night.ogg",
                                   "DomesOfDusk.ogg", "heavens_of_earth.ogg"};

struct Campaign {
    std::set<std::string> environments, music;
    int rainyLevels = 0, musicTriggers = 0;
};

// Checks one level file; adds what it uses to the campaign.
void checkLevel(const std::string& name, const BrushSetList& catalogue,
                const std::vector<LevelInfoItem>& info, const TextTable& texts, Campaign& campaign) {
    SCOPED_TRACE(name);
    const std::string path = Folder + name;
    const std::string bytes = readFile(path);
    ASSERT_FALSE(bytes.empty());

    // The editor reads the file and writes it back byte for byte.
    std::vector<LevelInfoItem> header = info;
    std::vector<BlockAt> read;
    LevelReadReport report;
    parseLevelText(bytes, catalogue, header, read, &report);
    EXPECT_EQ(report.notUnderstood(), "");
    BlockList blocks;
    for (const BlockAt& block : read)
        appendBlock(blocks, block.record);
    EXPECT_EQ(crlfBytes(levelFileText(header, blocks)), bytes) << "re-saved by the editor, the file changes";

    // The header the game and the menu read.
    const LevelFile level = LevelFileReader::readFile(path);
    const LevelHeader& values = level.header;
    const auto whole = [&](const char* key) {
        int number = -1;
        EXPECT_TRUE(LevelHeader::readWhole(values.text(key), number)) << key;
        return number;
    };
    const std::string stem = name.substr(0, name.rfind('.'));
    EXPECT_EQ(values.text(LevelKey::Image), stem + ".png");
    EXPECT_GT(whole(LevelKey::MedalTime), 0);
    const int easy = whole(LevelKey::StartingEnergy[0]), medium = whole(LevelKey::StartingEnergy[1]),
              hard = whole(LevelKey::StartingEnergy[2]);
    EXPECT_GT(easy, hard) << "easy leaves spare birds";
    EXPECT_GE(easy, medium);
    EXPECT_GE(medium, hard);
    EXPECT_GE(hard, 0);
    campaign.environments.insert(values.text(LevelKey::Environment));
    campaign.music.insert(values.text(LevelKey::Music));
    campaign.rainyLevels += whole(LevelKey::Rain) != 0 ? 1 : 0;

    ASSERT_TRUE(level.blockListFound);
    const std::vector<BlockLine>& lines = level.blocks;
    std::map<Cell, int> tiles;  // the last tile of a cell is the one the level keeps
    int starts = 0;
    Cell start;
    std::vector<Cell> gates;
    for (const BlockLine& line : lines) {
        if (familyOf(line) != BlockFamily::Id::Tile)
            continue;
        tiles[{line.column, line.row}] = line.classNumber();
        const BlockKind* kind = BlockKind::find(line.classNumber());
        if (kind && kind->look == BlockKind::Look::Start) {
            ++starts;
            start = {line.column, line.row};
        }
        if (kind && kind->tileClass == BlockKind::Class::Gate)
            gates.push_back({line.column, line.row});
    }
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(gates.size(), 1u);
    auto kindAt = [&](int column, int row) {
        auto it = tiles.find({column, row});
        return it == tiles.end() ? -1 : it->second;
    };
    // A player slides along the row of the cell before the portal into it (a wall row behind the
    // portal stops the run): sliding on past the portal, or the other way, must end at a wall, not
    // off the edge.
    const Cell gate = gates.front();
    for (const auto& approach : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        const Cell before = {gate.first + approach.first, gate.second + approach.second};
        if (!isFloor(kindAt(before.first, before.second)))
            continue;
        for (const int side : {1, -1}) {
            Cell cell = before;
            while (isFloor(kindAt(cell.first, cell.second)))
                cell.first += side;
            EXPECT_TRUE(isWall(kindAt(cell.first, cell.second)))
                << "the row before the portal at " << gate.first << "," << gate.second << " is open at "
                << cell.first << "," << cell.second;
        }
    }
    const std::set<Cell> reachable = reachableCells(tiles, start);
    int goldenBirds = 0;
    for (const BlockLine& line : lines) {
        const std::string where = " at " + std::to_string(line.column) + "," + std::to_string(line.row);
        switch (familyOf(line)) {
            case BlockFamily::Id::Tile: break;
            case BlockFamily::Id::Creature: {
                const CreatureClass* creature = CreatureClass::find(line.classNumber());
                EXPECT_TRUE(holdsCreature(creature, kindAt(line.column, line.row)))
                    << "creature " << line.classNumber() << where;
                if (creature && creature->species == CreatureClass::Species::Demon)
                    for (const auto& tile : tiles) {
                        const int dx = tile.first.first - line.column, dz = tile.first.second - line.row;
                        const BlockKind* kind = BlockKind::find(tile.second);
                        if ((dx != 0 || dz != 0) && !(kind && kind->tileClass == BlockKind::Class::LowWall)) {
                            EXPECT_GE(std::hypot(dx, dz), DemonClearance)
                                << "demon" << where << " has ground at " << tile.first.first << ","
                                << tile.first.second << " within reach";
                        }
                    }
                break;
            }
            case BlockFamily::Id::Pickup: {  // ten pickup places per cell
                const PickupClass* pickup = PickupClass::find(line.classNumber());
                EXPECT_NE(pickup, nullptr) << where;
                EXPECT_TRUE(standable(BlockKind::find(kindAt(line.column / 10, line.row / 10))))
                    << "pickup " << line.classNumber() << where;
                if (pickup && pickup->kind == PickupClass::Kind::GoldBird) {
                    ++goldenBirds;
                    EXPECT_TRUE(reachable.count({line.column / 10, line.row / 10}))
                        << "the golden bird" << where << " cannot be reached from the start";
                }
                break;
            }
            case BlockFamily::Id::Sign:
                EXPECT_NE(SignClass::find(line.classNumber()), nullptr) << where;
                EXPECT_GT(line.signRadius(), 0) << "sign radius" << where;
                EXPECT_NE(texts.getText(line.signTextId()), "") << "sign text " << line.signTextId() << where;
                break;
            case BlockFamily::Id::Trigger:
                EXPECT_NE(line.triggerTarget(), nullptr) << "trigger target" << where;
                campaign.music.insert(line.word);
                ++campaign.musicTriggers;
                break;
        }
    }
    EXPECT_EQ(goldenBirds, 1) << "every level hides one golden bird";
}

TEST(CampaignFiles, EveryLevelIsListedWrittenAsTheEditorWritesItAndPlacesItsObjectsSoundly) {
    const std::vector<std::string> listed = listedLevels();
    EXPECT_GE(listed.size(), 20u);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size())
        << "a level listed twice";
    // Every level file of the folder can be reached through the list.
    std::set<std::string> files;
    if (DIR* dir = opendir(Folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".klf") == 0)
                files.insert(name);
        }
        closedir(dir);
    }
    EXPECT_EQ(files, std::set<std::string>(listed.begin(), listed.end()));

    BrushSetList catalogue;
    std::vector<LevelInfoItem> info;
    std::vector<std::string> images;
    readAttributeDefinitions(std::string(KORV_SOURCE_DIR) + "/editor/data/attrs.xml", catalogue, info,
                             images);
    ASSERT_EQ(catalogue.count(), 5u);
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.back().name, "levelDescription") << "the description comes last in the header";
    const TextTable texts(std::string(KORV_SOURCE_DIR) + "/data/config/text.txt");

    Campaign campaign;
    for (const std::string& name : listed)
        checkLevel(name, catalogue, info, texts, campaign);

    EXPECT_EQ(campaign.environments, (std::set<std::string>{"EarthDay", "Evening", "Stars", "Underworld"}));
    EXPECT_EQ(campaign.music, std::set<std::string>(std::begin(MusicPieces), std::end(MusicPieces)));
    EXPECT_GE(campaign.rainyLevels, 1);
    EXPECT_GE(campaign.musicTriggers, 1);
}

}  // namespace
