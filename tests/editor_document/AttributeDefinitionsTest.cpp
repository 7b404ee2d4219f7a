// Loading block-type definitions, and the editor's own attrs.xml.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/document/AttributeDefinitions.h"
#include "editor/document/LevelFile.h"
#include "editor/document/LevelValueCheck.h"

namespace {

// Holds the three outputs that readAttributeDefinitions fills: the block-type sets, the
// level-header items, and the image paths collected from choice styles.
struct Loaded {
    BrushSetList sets;
    std::vector<LevelInfoItem> info;
    std::vector<std::string> images;
};

Loaded loadText(const std::string& body) {
    const std::string path = testing::TempDir() + "attrs_test.xml";
    // Every call overwrites the same temp file. The unnamed ofstream is destroyed at the end of
    // this statement, which flushes and closes it before the read that follows.
    std::ofstream(path, std::ios::binary) << "<?xml version=\"1.0\"?>\n" << body;
    Loaded l;
    readAttributeDefinitions(path, l.sets, l.info, l.images);
    return l;
}

}  // namespace

TEST(AttributeDefinitions, SnapSizes) {
    struct Case {
        const char* attrs;
        int x, y;
    };
    // 50 is the fallback for a missing or rejected value. "0", non-numeric text, a character
    // reference and a prefixed attribute all give 50. A negative number is kept. Leading spaces
    // and trailing text are dropped (" 12px" gives 12). An overflowing value is clamped to the int
    // maximum.
    for (const Case& c :
         {Case{"snapX=\"32\"", 32, 50}, Case{"snapX=\"0\" snapY=\"7\"", 50, 7}, Case{"snapX=\"abc\"", 50, 50},
          Case{"snapX=\"-8\"", -8, 50}, Case{"snapX=\" 12px\"", 12, 50}, Case{"snapX=\"&#49;\"", 50, 50},
          Case{"snapX=\"99999999999\"", 2147483647, 50}, Case{"q:snapX=\"9\"", 50, 50}}) {
        Loaded l = loadText(std::string("<editor><block name=\"b\" ") + c.attrs + "/></editor>");
        // The ASSERT ends the test when a case produced no set, so at(0) below is never read from
        // an empty list.
        ASSERT_EQ(l.sets.count(), 1u) << c.attrs;
        EXPECT_EQ(l.sets.at(0).snapX, c.x) << c.attrs;
        EXPECT_EQ(l.sets.at(0).snapY, c.y) << c.attrs;
    }
}

TEST(AttributeDefinitions, KindsFlagsAndDefaults) {
    Loaded l = loadText(
        "<editor><block name=\"A &amp; B\" help=\"h\" display=\"Full\">"
        "<attr name=\"n\" type=\"text\" default=\"4\" print=\"\"/>"
        "<attr name=\"s\" type=\"stringtext\" print=\"no\"/>"
        "<attr name=\"c\" type=\"list\"><value name=\"x\"/><value name=\"y\" default=\"\"/>"
        "<value name=\"z\" default=\"no\" style=\"image: images/a.png;alpha:0.5\" icon=\"i.png\"/></attr>"
        "<attr name=\"d\"><value name=\"u\" style=\"image:images/b.png\"/><value name=\"v\" "
        "style=\"alpha:1\"/></attr>"
        "<p:attr name=\"hidden\"/>"
        "</block><block name=\"F\" display=\"full\"/>"
        "<levelinfo name=\"t\" default=\"x\" type=\"numeric\"/><levelinfo name=\"m\" type=\"multiline\"/>"
        "<levelinfo name=\"o\" type=\"other\" default=\"d\"/></editor>");
    ASSERT_EQ(l.sets.count(), 2u);
    const BrushSet& a = l.sets.at(0);
    EXPECT_EQ(a.name, "A & B");
    // "Full" is rejected while "full" on the second block is accepted, so the display value is
    // compared case-sensitively.
    EXPECT_FALSE(a.fullDisplay);
    EXPECT_TRUE(l.sets.at(1).fullDisplay);
    // Four attributes, not five: the prefixed p:attr element is skipped.
    ASSERT_EQ(a.attributeCount(), 4u);

    struct Case {
        int kind;
        bool print;
        std::uint32_t current;
        std::uint32_t choices;
    };
    // Kinds: text is 1, stringtext is 2, and both list and a missing type are 0. Any print
    // attribute, even "" or "no", marks an attribute as printed. For c, both y and z carry a
    // default attribute and the later one, index 2, becomes current. d has no default, so it stays
    // at 0.
    const Case expected[] = {{1, true, 0, 0}, {2, true, 0, 0}, {0, false, 2, 3}, {0, false, 0, 2}};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a.attributeAt(i).kind, expected[i].kind) << i;
        EXPECT_EQ(a.attributeAt(i).print, expected[i].print) << i;
        EXPECT_EQ(a.attributeAt(i).currentIndex(), expected[i].current) << i;
        EXPECT_EQ(a.attributeAt(i).choiceCount(), expected[i].choices) << i;
    }
    EXPECT_EQ(a.attributeAt(0).defaultText, "4");
    EXPECT_EQ(a.attributeAt(2).choiceAt(2).icon, "i.png");
    // Image paths are gathered in document order with leading spaces trimmed; a style with no
    // image key, such as v's, adds nothing.
    EXPECT_EQ(l.images, (std::vector<std::string>{"images/a.png", "images/b.png"}));

    // The levelinfo default fills value. "numeric" and "multiline" map to their kinds, and any
    // other type falls back to Plain.
    ASSERT_EQ(l.info.size(), 3u);
    EXPECT_EQ(l.info[0].kind, LevelInfoItem::Numeric);
    EXPECT_EQ(l.info[0].value, "x");
    EXPECT_EQ(l.info[1].kind, LevelInfoItem::Multiline);
    EXPECT_EQ(l.info[2].kind, LevelInfoItem::Plain);
    EXPECT_EQ(l.info[2].defaultValue, "d");
}

TEST(AttributeDefinitions, WrongRootOrNoFileLeavesCatalogueEmpty) {
    // A wrong root, a block with no editor root, and an empty body all yield no sets and no header
    // items.
    for (const char* body : {"<editors><block/></editors>", "<block name=\"x\"/>", ""}) {
        Loaded l = loadText(body);
        EXPECT_EQ(l.sets.count(), 0u) << body;
        EXPECT_TRUE(l.info.empty()) << body;
    }
    Loaded l;
    l.sets.add(BrushSet());
    l.info.push_back(LevelInfoItem());
    // A missing file still clears the sets, but leaves the existing header list untouched, so its
    // size stays 1.
    readAttributeDefinitions(testing::TempDir() + "no-such-attrs.xml", l.sets, l.info, l.images);
    EXPECT_EQ(l.sets.count(), 0u);
    EXPECT_EQ(l.info.size(), 1u);
}

TEST(AttributeDefinitions, StyleImagePath) {
    struct Case {
        const char* style;
        const char* image;
    };
    // The path is the text after "image:", up to the next ";", with leading spaces trimmed. The
    // key may appear anywhere in the style; an absent key or an empty value gives "".
    for (const Case& c :
         {Case{"image:images/aset.png;alpha:0.5", "images/aset.png"},
          Case{"alpha:1;image: pics/x.png", "pics/x.png"}, Case{"alpha:1", ""}, Case{"image:;", ""}}) {
        EXPECT_EQ(styleImagePath(c.style), c.image) << c.style;
    }
}

// The editor's own definitions file: five block types in the game's numbering and every header
// key the game reads.
TEST(AttributeDefinitions, OurAttrsXml) {
    Loaded l;
    // Reads the checked-in file from the source tree rather than the copy beside the built binary.
    readAttributeDefinitions(std::string(KORV_SOURCE_DIR) + "/editor/data/attrs.xml", l.sets, l.info,
                             l.images);
    ASSERT_EQ(l.sets.count(), 5u);

    struct Family {
        const char* name;
        int snap;
        std::uint32_t attributes;
        std::uint32_t classes;
    };
    // Table order is the block type number, so row t is checked against sets.at(t).
    const Family families[] = {{"Tiles", 50, 1, 25},
                               {"Creatures", 50, 3, 5},
                               {"Pickups", 5, 1, 3},
                               {"Signs", 1, 3, 1},
                               {"Triggers", 5, 3, 1}};
    for (std::uint32_t t = 0; t < 5; ++t) {
        const BrushSet& set = l.sets.at(t);
        EXPECT_EQ(set.name, families[t].name);
        EXPECT_EQ(set.snapX, families[t].snap);
        EXPECT_EQ(set.snapY, families[t].snap);
        ASSERT_EQ(set.attributeCount(), families[t].attributes) << t;
        EXPECT_EQ(set.attributeAt(0).kind, BrushAttribute::Choice);
        EXPECT_EQ(set.attributeAt(0).choiceCount(), families[t].classes) << t;
        for (const AttributeChoice& c : set.attributeAt(0).choices) {
            EXPECT_FALSE(c.name.empty());
            EXPECT_FALSE(styleImagePath(c.style).empty()) << c.name;
            EXPECT_FALSE(c.icon.empty()) << c.name;
        }
    }
    const BrushSet& tiles = l.sets.at(0);
    EXPECT_EQ(tiles.attributeAt(0).choiceAt(0).name, "Start save point");
    EXPECT_EQ(tiles.attributeAt(0).choiceAt(4).name, "Ground");
    EXPECT_EQ(tiles.attributeAt(0).choiceAt(24).name, "Gate, quarter turn");
    // Creature: direction 0..3 and a whole number E; trigger: target list and a one-word music name.
    EXPECT_EQ(l.sets.at(1).attributeAt(1).choiceCount(), 4u);
    // The labels say where the game turns a creature: direction 0 faces -z, 3 faces +x.
    EXPECT_EQ(l.sets.at(1).attributeAt(1).choiceAt(0).name.rfind("0: toward -z", 0), 0u);
    EXPECT_EQ(l.sets.at(1).attributeAt(1).choiceAt(3).name.rfind("3: toward +x", 0), 0u);
    // Every choice list has exactly one default, so the brush panel never opens with an empty box,
    // and every default value is one the game reads as it stands.
    const std::vector<std::vector<AttrValue>> defaults = defaultBlockValues(l.sets);
    for (std::uint32_t t = 0; t < 5; ++t) {
        for (const BrushAttribute& a : l.sets.at(t).attributes) {
            if (a.kind == BrushAttribute::Choice) {
                // isDefault is a bool, so each choice adds 0 or 1 to the count.
                int defaults = 0;
                for (const AttributeChoice& c : a.choices)
                    defaults += c.isDefault;
                EXPECT_EQ(defaults, 1) << l.sets.at(t).name << " / " << a.name;
            }
        }
        for (const AttrValue& v : defaults[t])
            EXPECT_EQ(blockValueProblem(v), "") << l.sets.at(t).name;
    }
    for (const LevelInfoItem& item : l.info)
        EXPECT_EQ(headerValueProblem(item), "") << item.name;
    EXPECT_EQ(l.sets.at(1).attributeAt(2).kind, BrushAttribute::Number);
    EXPECT_EQ(l.sets.at(2).attributeAt(0).choiceAt(2).name, "Golden bird");
    EXPECT_EQ(l.sets.at(3).attributeAt(1).kind, BrushAttribute::Number);
    EXPECT_EQ(l.sets.at(3).attributeAt(2).kind, BrushAttribute::Number);
    EXPECT_EQ(l.sets.at(4).attributeAt(1).choiceCount(), 3u);
    EXPECT_EQ(l.sets.at(4).attributeAt(2).kind, BrushAttribute::FreeText);
    EXPECT_EQ(l.sets.at(4).attributeAt(2).defaultText.find(' '), std::string::npos);

    const char* keys[] = {"levelName",         "image",
                          "medalTime",         "music",
                          "environment",       "rain",
                          "startingAmmoEasy",  "startingAmmoMedium",
                          "startingAmmoHard",  "diffuseLightRed",
                          "diffuseLightGreen", "diffuseLightBlue",
                          "levelDescription"};
    ASSERT_EQ(l.info.size(), 13u);
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(l.info[i].name, keys[i]);
        // A freshly loaded header value always starts equal to its default.
        EXPECT_EQ(l.info[i].value, l.info[i].defaultValue);
        // Only levelName (index 0) and levelDescription (index 12) may default to empty.
        if (i != 0 && i != 12) {
            EXPECT_FALSE(l.info[i].value.empty()) << keys[i];
        }
        if (l.info[i].kind == LevelInfoItem::Numeric) {
            // std::stod throws when the text does not start with a number, so this checks that
            // every Numeric default parses.
            EXPECT_NO_THROW((void)std::stod(l.info[i].value)) << keys[i];
        }
    }
    EXPECT_EQ(l.info[12].kind, LevelInfoItem::Multiline);

    // Every picture the file names is made by the media generator beside the editor.
    const std::string bin = std::string(KORV_BINARY_DIR) + "/bin/";
    for (const std::string& image : l.images)
        EXPECT_TRUE(std::filesystem::exists(bin + image)) << image;
    for (const BrushSet& set : l.sets.sets)
        for (const AttributeChoice& c : set.attributeAt(0).choices)
            EXPECT_TRUE(std::filesystem::exists(bin + c.icon)) << c.icon;
}
