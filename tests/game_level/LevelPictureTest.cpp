// The level pictures of the campaign page and the README: large enough that a one-cell lane reads,
// holes drawn as holes with the red lip a gap's edge wears in the game, and the marks a player
// looks for told apart.
#include "common/level/LevelFileReader.h"
#include "common/level/PictureLegend.h"
#include "tools/levelpictures/LevelPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

const int Width = 330, Height = 240;  // the campaign page's preview

std::vector<BlockLine> blocksOf(const std::string& lines) {
    return LevelFileReader::read("blocks:\n" + lines).blocks;
}

double distance(const Rgba& a, const Rgba& b) {
    return 255 * (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b));
}

bool red(const Rgba& c) {
    return c.r > 0.6f && c.r > 3 * c.g && c.r > 3 * c.b;
}

bool dark(const Rgba& c) {
    return c.r < 0.1f && c.g < 0.1f && c.b < 0.1f;
}

// The picture's colour at a point of the level (in cells from the corner of cell (0, 0)).
Rgba colourAt(const LevelPicture& picture, Image& image, double column, double row) {
    return image.at(static_cast<int>(picture.x(column, row)), static_cast<int>(picture.y(column, row)));
}

}  // namespace

// Every campaign level at the size the campaign page shows it: at least 6 pixels a cell, the long
// levels cut into bands rather than drawn smaller.
TEST(LevelPictures, EveryCampaignLevelGetsSixPixelsACellAtThePagesSize) {
    std::ifstream list(std::string(KORV_SOURCE_DIR) + "/data/levels/Campaign/campaign.maps");
    const std::vector<std::string> levels = LevelFileReader::readMapList(list);
    ASSERT_EQ(levels.size(), 20u);
    for (const std::string& level : levels) {
        std::ifstream file(std::string(KORV_SOURCE_DIR) + "/data/levels/Campaign/" + level, std::ios::binary);
        const LevelPicture picture(LevelFileReader::read(file).blocks, Width, Height);
        EXPECT_EQ(picture.width(), Width);
        EXPECT_EQ(picture.height(), Height);
        EXPECT_GE(picture.cellPixels(), LevelPicture::MinCellPixels) << level;
    }
}

// A lane of 80 cells cannot get 6 pixels a cell in one band: it is cut in two, the second half
// under the first, each cell whole in one band, with a dotted line at the cut.
TEST(LevelPictures, ALevelTooLongForOneBandIsCutIntoBands) {
    std::string lines = "0 0 0 0\n";
    for (int column = 1; column < 80; ++column)
        lines += "0 " + std::to_string(column) + " 0 4\n";
    const LevelPicture picture(blocksOf(lines), Width, Height);
    Image image = picture.draw();
    ASSERT_EQ(picture.bands(), 2);
    EXPECT_GE(picture.cellPixels(), LevelPicture::MinCellPixels);
    // The holes at both ends make the level 82 cells long: 41 to a band, from column -1.
    const double cut = 40;  // the column whose left side ends the first band
    EXPECT_LT(picture.x(cut - 0.5, 0.5), Width);
    EXPECT_LT(picture.x(cut + 0.5, 0.5), picture.x(cut - 0.5, 0.5))
        << "the second band starts again at the left";
    EXPECT_GT(picture.y(cut + 0.5, 0.5), picture.y(cut - 0.5, 0.5) + picture.cellPixels())
        << "under the first";
    for (double column : {0.5, cut - 0.5, cut + 0.5, 79.5}) {
        const Rgba c = colourAt(picture, image, column, 0.5);
        EXPECT_FALSE(dark(c)) << "cell " << column << " is drawn";
        EXPECT_TRUE(dark(colourAt(picture, image, column, -0.5))) << "the hole beside cell " << column;
    }
    // The dotted line along the first band's end: light pixels beside its last cells.
    int light = 0;
    const int end = static_cast<int>(picture.x(cut - 0.5, 0.5) + picture.cellPixels() / 2);
    for (int py = static_cast<int>(picture.y(cut - 0.5, -1)); py < static_cast<int>(picture.y(cut - 0.5, 2));
         ++py)
        for (int px = end - 1; px <= end + 1; ++px)
            light += image.at(px, py).g > 0.7f;
    EXPECT_GT(light, 4) << "the cut is marked";
}

// A lane with a one-cell gap, a platform turned over beside it, and open void round it: the gap is
// dark, with the red lip along both its sides that meet ground and none along its open sides; the
// pit is dark and ringed red; the ground is neither; far from the level the void stays as it was.
TEST(LevelPictures, GapsAndPitsAreDarkHolesWithARedLip) {
    // Columns 0 to 4 of row 3; the gap at column 2; a turned-over platform (3) below column 1.
    const LevelPicture picture(blocksOf("0 0 3 0\n0 1 3 4\n0 3 3 4\n0 4 3 4\n0 1 4 3\n"), Width, Height);
    Image image = picture.draw();
    EXPECT_FALSE(picture.turned());
    const double lipDepth = 2 / picture.cellPixels();  // two pixels in from the cell's side
    EXPECT_TRUE(dark(colourAt(picture, image, 2.5, 3.5))) << "the gap is a hole";
    EXPECT_TRUE(red(colourAt(picture, image, 2 + lipDepth, 3.5))) << "its lip toward the ground before it";
    EXPECT_TRUE(red(colourAt(picture, image, 3 - lipDepth, 3.5))) << "its lip toward the ground after it";
    EXPECT_FALSE(red(colourAt(picture, image, 2.5, 3 + lipDepth))) << "its side open to the void";
    EXPECT_TRUE(dark(colourAt(picture, image, 1.5, 4.5))) << "the turned platform is a pit";
    for (const auto& [column, row] : std::vector<std::pair<double, double>>{
             {1 + lipDepth, 4.5}, {2 - lipDepth, 4.5}, {1.5, 4 + lipDepth}, {1.5, 5 - lipDepth}})
        EXPECT_TRUE(red(colourAt(picture, image, column, row)))
            << "the pit's rim at " << column << ", " << row;
    const Rgba ground = colourAt(picture, image, 3.5, 3.5);
    EXPECT_FALSE(dark(ground) || red(ground));
    // Above the lane: a hole (ground beside it), its lip at the bottom; the void beyond is untouched.
    EXPECT_TRUE(dark(colourAt(picture, image, 3.5, 2.5)));
    EXPECT_TRUE(red(colourAt(picture, image, 3.5, 3 - lipDepth)));
    const Rgba offTheLane = colourAt(picture, image, 3.5, 1.5);
    const Rgba voidColour = image.at(1, static_cast<int>(picture.y(3.5, 1.5)));
    EXPECT_LT(distance(offTheLane, voidColour), 10) << "two cells off the lane";
}

// A lane of ground from column 0 to 8; the start at 0, a save point at 2, the portal at 8; a snake
// at column 3, then corn, energy and the golden bird in the middles of cells 4, 5 and 6.
const char* const MarkedLane =
    "0 0 0 0\n0 1 0 4\n0 2 0 5\n0 3 0 4\n0 4 0 4\n0 5 0 4\n"
    "0 6 0 4\n0 7 0 4\n0 8 0 1\n1 3 0 0 0 2\n2 45 5 1\n2 55 5 0\n2 65 5 2\n";

// Start, exit, save point, creature, corn, energy and the golden bird each have a mark of their own,
// drawn where the game places them (a pickup on the middle of its cell).
TEST(LevelPictures, TheMarksAreToldApartAndLieWhereTheGameHasThem) {
    const LevelPicture picture(blocksOf(MarkedLane), Width, Height);
    Image image = picture.draw();
    const std::map<std::string, double> marks = {{"start", 0.5}, {"save point", 2.5}, {"creature", 3.5},
                                                 {"corn", 4.5},  {"energy", 5.5},     {"golden bird", 6.5},
                                                 {"exit", 8.5}};
    std::map<std::string, Rgba> seen;
    const Rgba ground = colourAt(picture, image, 7.5, 0.5);
    for (const auto& [name, column] : marks) {
        // The exit's mark is a ring: its colour shows on the ring, not in its middle.
        const double across = name == "exit" ? 0.34 - 2 / picture.cellPixels() : 0;
        seen[name] = colourAt(picture, image, column + across, 0.5);
        EXPECT_GT(distance(seen[name], ground), 120) << name << " is marked on its cell";
    }
    for (const auto& [one, a] : seen)
        for (const auto& [other, b] : seen)
            if (one < other)
                EXPECT_GT(distance(a, b), 120) << one << " and " << other << " look alike";
}

// A level longer than wide lies across the picture, turned a quarter turn: a way that turns right
// in the level still turns right in the picture.
TEST(LevelPictures, ALongLevelIsTurnedNotMirrored) {
    const LevelPicture picture(blocksOf("0 0 0 0\n0 0 1 4\n0 0 2 4\n0 0 3 4\n0 1 3 4\n"), Width, Height);
    ASSERT_TRUE(picture.turned());
    const auto step = [&](double dc, double dr) {
        return std::make_pair(picture.x(dc, dr) - picture.x(0, 0), picture.y(dc, dr) - picture.y(0, 0));
    };
    const auto [columnX, columnY] = step(1, 0);
    const auto [rowX, rowY] = step(0, 1);
    EXPECT_GT(rowX, 0) << "the rows run across";
    // Unturned, a column step goes right and a row step down: the same turning sense.
    EXPECT_GT(columnX * rowY - columnY * rowX, 0) << "a mirror image";
}

// A long, narrow level (40 cells by 6, as level 4) fills its picture in two bands at twice the size
// rather than lie in a strip across it, and a corn's dot is several pixels wide.
TEST(LevelPictures, ALongNarrowLevelIsDrawnLargerInBands) {
    std::string lines = "0 0 0 0\n2 205 25 1\n";
    for (int column = 0; column < 40; ++column)
        for (int row = 0; row < 6; ++row)
            if (column + row > 0)
                lines += "0 " + std::to_string(column) + " " + std::to_string(row) + " 4\n";
    const LevelPicture picture(blocksOf(lines), Width, Height);
    Image image = picture.draw();
    EXPECT_EQ(picture.bands(), 2);
    EXPECT_GE(picture.cellPixels(), 12) << "one band gave 7.5 pixels a cell";
    // The corn on cell (20, 2): its yellow across the cell's middle.
    int yellow = 0;
    const int y = static_cast<int>(picture.y(20.5, 2.5));
    for (int x = static_cast<int>(picture.x(20, 2.5)); x < static_cast<int>(picture.x(21, 2.5)); ++x)
        yellow += image.at(x, y).r > 0.8f && image.at(x, y).g > 0.7f && image.at(x, y).b < 0.4f;
    EXPECT_GE(yellow, 5);
    // A level whose one band already draws it well stays whole.
    EXPECT_EQ(LevelPicture(blocksOf(MarkedLane), Width, Height).bands(), 1);
}

// The legend strip shows each mark as the pictures draw it: the middle of each swatch has the colour
// of that mark's middle in a level's picture.
TEST(LevelPictures, TheLegendShowsEachMarkAsThePicturesDrawIt) {
    const LevelPicture picture(blocksOf(MarkedLane), Width, Height);
    Image image = picture.draw();
    Image legend = LevelPicture::drawLegend();
    const int side = PictureLegend::SwatchPixels;
    ASSERT_EQ(legend.width(), side * PictureLegend::Count);
    ASSERT_EQ(legend.height(), side);
    using S = PictureLegend::Swatch;
    const std::map<S, double> columns = {{S::Start, 0.5}, {S::SavePoint, 2.5}, {S::Creature, 3.5},
                                         {S::Corn, 4.5},  {S::Energy, 5.5},    {S::GoldBird, 6.5},
                                         {S::Ground, 7.5}};
    for (int i = 0; i < PictureLegend::Count; ++i) {
        const auto found = columns.find(PictureLegend::Entries[i].swatch);
        if (found == columns.end())
            continue;
        SCOPED_TRACE(PictureLegend::Entries[i].caption);
        const Rgba swatch = legend.at(i * side + side / 2, side / 2);
        EXPECT_LT(distance(swatch, colourAt(picture, image, found->second, 0.5)), 40);
    }
}
