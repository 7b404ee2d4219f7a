#include "game/core/profile/CampaignList.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

class CampaignOrder : public ::testing::Test {
protected:
    ScratchFolder dir{"campaign-order"};
    std::string folder = dir.path + "/";

    CampaignList listOf(const std::string& text) {
        dir.write("campaign.maps", text);
        return CampaignList(dir.file("campaign.maps"), folder);
    }
};

// The level after each level, as the score screen's Continue goes on: a name listed twice goes on
// from its first listing, an entry naming a folder or no file is still the next (the level refuses
// to open it), the last leads nowhere, and neither does a level not in the list or not in the folder.
TEST_F(CampaignOrder, TheLevelAfterEachLevel) {
    const CampaignList list = listOf(
        "\xEF\xBB\xBF"
        "a.klf trailing words\r\n\r\n  b.klf\n.\nmissing.klf\na.klf\nz.klf\n");
    EXPECT_EQ(list.entries(),
              (std::vector<std::string>{"a.klf", "b.klf", ".", "missing.klf", "a.klf", "z.klf"}));
    const struct {
        std::string level, next;
    } cases[] = {
        {folder + "a.klf", folder + "b.klf"},
        {folder + "b.klf", folder + "."},
        {folder + ".", folder + "missing.klf"},
        {folder + "missing.klf", folder + "a.klf"},
        {folder + "z.klf", ""},
        {folder + "c.klf", ""},
        {dir.path + "-elsewhere/a.klf", ""},
        {"a.klf", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.after(c.level), c.next) << c.level;
}

TEST_F(CampaignOrder, ListsOfNoLevel) {
    for (const char* text : {"", "\n  \r\n\t\n"}) {
        const CampaignList list = listOf(text);
        EXPECT_TRUE(list.entries().empty());
        EXPECT_EQ(list.after(folder + "a.klf"), "");
    }
    EXPECT_TRUE(CampaignList(dir.file("no-such.maps"), folder).entries().empty());
    EXPECT_TRUE(CampaignList(dir.path, folder).entries().empty());  // a folder is no list
}

}  // namespace
