// Range rules of the block-type catalogue and the block list.
#include <gtest/gtest.h>

#include "editor/document/LevelDocument.h"

namespace {

// Adds one choice per style, named "c" plus the style, with no icon and no default, so the first
// choice stays current.
BrushAttribute choiceAttribute(const std::vector<std::string>& styles) {
    BrushAttribute a;
    for (const std::string& s : styles)
        a.addChoice("c" + s, s, "", false);
    return a;
}

BrushSetList threeSets() {
    BrushSetList list;
    for (const char* name : {"a", "b", "c"}) {
        BrushSet set;
        set.name = name;
        list.add(set);
    }
    return list;
}

}  // namespace

TEST(Catalogue, SetCurrentClampsToLast) {
    struct Case {
        std::uint32_t index;
        std::uint32_t expected;
    };
    // Indices past the end, up to 0xFFFFFFFF, clamp to the last set. at() clamps the same way, so
    // both lookups name the same set.
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{3, 2}, Case{7, 2}, Case{0xFFFFFFFFu, 2}}) {
        BrushSetList list = threeSets();
        list.setCurrent(c.index);
        EXPECT_EQ(list.currentIndex(), c.expected) << c.index;
        EXPECT_EQ(list.at(c.index).name, list.at(c.expected).name) << c.index;
    }
}

TEST(Catalogue, EmptyContainersNeverReadOutOfRange) {
    BrushSetList list;
    list.setCurrent(5);
    EXPECT_EQ(list.currentIndex(), 0u);
    // On an empty list, at() and currentSet() return an empty set instead of failing.
    EXPECT_EQ(list.at(3).attributeCount(), 0u);
    EXPECT_EQ(list.currentSet().name, "");

    BrushSet set;
    EXPECT_EQ(set.attributeAt(0).choiceCount(), 0u);
    EXPECT_EQ(set.styleString(), "");
    set.setChoice(0, 0);  // ignored

    BrushAttribute noChoices;
    noChoices.current = 4;
    EXPECT_EQ(noChoices.currentChoice().style, "");
    EXPECT_EQ(noChoices.choiceAt(9).name, "");
    // A write into the stand-in does not leak into the next read.
    noChoices.choiceAt(0).name = "scribble";
    EXPECT_EQ(noChoices.choiceAt(0).name, "");
    set.addAttribute(noChoices);
    // An attribute with no choices still adds its ";" separator to the style string, after an
    // empty style.
    EXPECT_EQ(set.styleString(), ";");

    BlockList blocks;
    EXPECT_EQ(blockAt(blocks, 0).values().size(), 0u);
    eraseBlockAt(blocks, 0);
    EXPECT_EQ(blockCount(blocks), 0u);
}

TEST(Catalogue, ChoiceRules) {
    BrushSet set;
    set.addAttribute(choiceAttribute({"s0", "s1", "s2"}));
    BrushAttribute number;
    number.kind = BrushAttribute::Number;
    number.print = true;
    set.addAttribute(number);

    struct Case {
        std::uint32_t attr, choice, expected;
    };
    // Only an in-range attribute and choice pair changes the current choice: choice 3 of three and
    // attribute 5 both leave attribute 0 at 0.
    for (Case c : {Case{0, 1, 1}, Case{0, 3, 0}, Case{5, 1, 0}, Case{0, 2, 2}}) {
        set.attributes[0].current = 0;
        set.setChoice(c.attr, c.choice);
        EXPECT_EQ(set.attributeAt(0).currentIndex(), c.expected) << c.attr << "," << c.choice;
    }
    EXPECT_EQ(set.attributeAt(9).kind, BrushAttribute::Number);  // clamped to the last
    // choiceAt clamps as well: index 7 reads the last choice, "s2".
    EXPECT_EQ(set.attributeAt(0).choiceAt(7).style, "s2");

    set.attributes[0].setCurrentChoice(1);
    // An out-of-range setCurrentChoice is ignored, so choice 1 stays current.
    set.attributes[0].setCurrentChoice(3);
    EXPECT_EQ(set.attributes[0].currentIndex(), 1u);
    // The Number attribute adds nothing to the style string or to currentChoices; only the choice
    // attribute contributes "s1;".
    EXPECT_EQ(set.styleString(), "s1;");
    ASSERT_EQ(set.currentChoices().size(), 1u);
    EXPECT_EQ(set.currentChoices()[0].style, "s1");

    set.attributes[0].choices[1].style = "x;";
    // Styles are joined as they stand, so a style that already ends in ";" produces a doubled
    // separator.
    EXPECT_EQ(set.styleString(), "x;;");
}

TEST(Catalogue, DefaultChoiceMakesItselfCurrent) {
    struct Case {
        std::vector<bool> defaults;
        std::uint32_t expected;
    };
    // When several choices are marked default, the last one added becomes current; with none
    // marked, index 0 stays current.
    for (const Case& c : {Case{{false, false, false}, 0}, Case{{false, true, true}, 2},
                          Case{{true, false, false}, 0}, Case{{false, true, false}, 1}}) {
        BrushAttribute a;
        for (bool d : c.defaults)
            a.addChoice(AttributeChoice{"n", "", "", d});
        EXPECT_EQ(a.currentIndex(), c.expected);
    }
}

TEST(Catalogue, PrintedAttributes) {
    BrushSet set;
    for (bool p : {false, true, false, true}) {
        BrushAttribute a;
        a.print = p;
        set.addAttribute(a);
    }
    // Returns the indices of the printed attributes, in attribute order.
    EXPECT_EQ(set.printedAttributes(), (std::vector<std::uint32_t>{1, 3}));
}

TEST(BlockList, ClampingAndErasing) {
    BlockList blocks;
    for (int i = 0; i < 4; ++i) {
        BlockRecord r;
        r.gx = i;
        appendBlock(blocks, r);
    }
    // blockAt clamps to the last block, and eraseBlockAt ignores an index past the end.
    EXPECT_EQ(blockAt(blocks, 10).gx, 3);
    eraseBlockAt(blocks, 4);
    EXPECT_EQ(blockCount(blocks), 4u);
    // Erasing shifts the later blocks down, so old indices 1 and 3 become 0 and 2.
    eraseBlockAt(blocks, 0);
    ASSERT_EQ(blockCount(blocks), 3u);
    EXPECT_EQ(blockAt(blocks, 0).gx, 1);
    EXPECT_EQ(blockAt(blocks, 2).gx, 3);
    clearBlocks(blocks);
    EXPECT_EQ(blockCount(blocks), 0u);
}

TEST(BlockList, AppendedCopySharesNothing) {
    BlockList blocks;
    BlockRecord source;
    AttrValue v;
    v.isText = true;
    v.text = "Waterfall";
    source.addValue(v);
    // appendBlock stores its own copy and returns a reference to that copy; writes through it
    // leave the source unchanged.
    BlockRecord& copy = appendBlock(blocks, source);
    copy.values()[0].text = "changed";
    EXPECT_EQ(source.values()[0].text, "Waterfall");
}
