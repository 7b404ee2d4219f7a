// The table of block kinds: numbered without gaps, and in step with the editor's brushes, which
// the editor keeps in its own attrs.xml (the values of the "Tiles" block's "kind" attribute, whose
// place in the list is the number the editor writes).
#include "game/core/BlockKinds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// The names of the tile brushes in the editor's attrs.xml, in its order.
std::vector<std::string> editorTileBrushes() {
    std::ifstream in(std::string(KORV_SOURCE_DIR) + "/editor/data/attrs.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t block = text.find("<block name=\"Tiles\"");
    const size_t attr = text.find("<attr name=\"kind\"", block);
    const size_t end = text.find("</attr>", attr);
    if (block == std::string::npos || attr == std::string::npos || end == std::string::npos)
        return {};
    const std::string values = text.substr(attr, end - attr);
    std::vector<std::string> names;
    const std::regex value("<value name=\"([^\"]*)\"");
    for (std::sregex_iterator it(values.begin(), values.end(), value), last; it != last; ++it)
        names.push_back((*it)[1]);
    return names;
}

}  // namespace

TEST(BlockKinds, AreNumberedInOrderAndFoundByNumber) {
    const std::vector<BlockKind>& kinds = BlockKind::all();
    ASSERT_FALSE(kinds.empty());
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i].number, static_cast<int>(i));
        EXPECT_EQ(BlockKind::find(static_cast<int>(i)), &kinds[i]);
    }
    for (int number : {-1, static_cast<int>(kinds.size()), 1 << 30})
        EXPECT_EQ(BlockKind::find(number), nullptr) << number;
}

TEST(BlockKinds, MatchTheEditorsTileBrushesOneForOne) {
    const std::vector<std::string> brushes = editorTileBrushes();
    ASSERT_FALSE(brushes.empty()) << "no tile brushes in attrs.xml";
    const std::vector<BlockKind>& kinds = BlockKind::all();
    for (const BlockKind& kind : kinds) {
        ASSERT_LT(static_cast<size_t>(kind.number), brushes.size()) << "no brush for " << kind.name;
        EXPECT_EQ(brushes[kind.number], kind.name) << "brush " << kind.number;
    }
    for (size_t i = kinds.size(); i < brushes.size(); ++i)
        ADD_FAILURE() << "brush " << i << " (" << brushes[i] << ") has no block kind";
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
