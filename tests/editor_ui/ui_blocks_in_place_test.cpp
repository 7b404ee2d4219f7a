// Placed blocks as a designer changes them: Select All and Delete take every block of the type,
// two in one cell too; the brush panel shows and changes the selected blocks' values as one step;
// creatures show their facing; copy, cut, paste and duplicate move blocks as level-file lines.
#include "EditorFixture.h"

#include "editor/document/MapBlock.h"

#include <set>
#include <string>
#include <tuple>

namespace editortest {
namespace {

class BlocksInPlaceTest : public EditorTest {
protected:
    void ctrlKey(int vk) {
        SetFocus(mainHandle);
        win32::key(VK_CONTROL, true);
        pressKey(vk);
        win32::key(VK_CONTROL, false);
        pump();
    }
    void openLevel(const std::string& name, const std::string& text) {
        std::ofstream(path(name), std::ios::binary) << text;
        dialogs.expectPath(path(name));
        menu(MainWinClass::kOpen);
    }
    std::string save() {
        ctrlKey('S');
        return readFile(var("filePath")->text);
    }
    void selectMode() {
        PostMessageA(mainWindow->toolPanel()->tools()->handle(), win32::UM_TOOLBAR_CLICK, 2, 0);
        pump();
    }
    // A click in Select mode: the frame after the release ends the rectangle.
    void selectAt(int x, int y) {
        click(x, y);
        hover(x + 1, y);
    }
    std::set<std::tuple<int, int, int>> tiles() const {
        std::set<std::tuple<int, int, int>> out;
        for (const BlockRecord& r : state->document.records())
            out.emplace(r.gx, r.gy, r.values().empty() ? -1 : r.values()[0].choice);
        return out;
    }
};

bool hasLine(const std::string& level, const std::string& line) {
    return level.find("\n" + line + " \r\n") != std::string::npos;
}

// A level file may hold two blocks of one type in a cell: Select All takes both, Delete deletes
// both, and Undo brings both back.
TEST_F(BlocksInPlaceTest, SelectAllAndDeleteTakeTwoBlocksInOneCell) {
    openLevel("two.klf", "blocks:\n0 2 1 4 \n0 2 1 21 \n0 5 5 4 \n2 3 3 1 \n");
    ASSERT_EQ(state->document.records().size(), 4u);
    ctrlKey('A');
    EXPECT_EQ(selection()->selected.size(), 3u);
    pressKey(VK_DELETE);
    const std::string text = save();
    EXPECT_FALSE(hasLine(text, "0 2 1 4")) << text;
    EXPECT_FALSE(hasLine(text, "0 2 1 21")) << text;
    EXPECT_TRUE(hasLine(text, "2 3 3 1")) << text;
    ctrlKey('Z');
    EXPECT_EQ(state->document.records().size(), 4u);
}

// A selected creature's direction changed in the brush panel is saved; Ctrl+Z gives back the very
// bytes. Two creatures facing different ways show an empty list, and one choice turns both, as
// one step. The creature's picture turns with its facing.
TEST_F(BlocksInPlaceTest, ASelectedCreaturesDirectionChangesInThePanel) {
    selectTab(1);
    click(75, 75);
    click(175, 75);
    dialogs.expectPath(path("creatures"));
    menu(MainWinClass::kSaveAs);
    const std::string before = readFile(path("creatures.klf"));
    ASSERT_TRUE(hasLine(before, "1 1 1 4 0 3")) << before;

    selectMode();
    selectAt(75, 75);
    SmartWin::WidgetComboBox* direction = brushPanel()->attributeRows().at(1).comboBox;
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(direction->selectedIndex(), 0);
    PostMessageA(direction->handle(), win32::UM_COMBO_PICK, 3, 0);
    pump();
    const std::string turned = save();
    EXPECT_TRUE(hasLine(turned, "1 1 1 4 3 3")) << turned;
    EXPECT_TRUE(hasLine(turned, "1 3 1 4 0 3")) << "an unselected creature changed: " << turned;
    EXPECT_EQ(selection()->selected.size(), 1u) << "the changed creature left the selection";
    ASSERT_NE(selection()->selected[0]->sprite, nullptr);
    EXPECT_EQ(selection()->selected[0]->sprite->rotation.x, 90.0f) << "facing +x is drawn turned right";
    ctrlKey('Z');
    EXPECT_EQ(save(), before);

    // Both selected: they differ, the list shows none; a choice turns both as one step.
    selectAt(75, 75);
    PostMessageA(direction->handle(), win32::UM_COMBO_PICK, 2, 0);
    pump();
    win32::key(VK_SHIFT, true);
    selectAt(175, 75);
    win32::key(VK_SHIFT, false);
    EXPECT_EQ(direction->selectedIndex(), -1);
    PostMessageA(direction->handle(), win32::UM_COMBO_PICK, 1, 0);
    pump();
    std::string both = save();
    EXPECT_TRUE(hasLine(both, "1 1 1 4 1 3")) << both;
    EXPECT_TRUE(hasLine(both, "1 3 1 4 1 3")) << both;
    ctrlKey('Z');
    both = save();
    EXPECT_TRUE(hasLine(both, "1 1 1 4 2 3")) << both;
    EXPECT_TRUE(hasLine(both, "1 3 1 4 0 3")) << both;

    // A number typed into a box is one step however many keys it takes.
    selectAt(75, 75);
    SmartWin::WidgetRichTextBox* length = brushPanel()->attributeRows().at(2).textBox;
    ASSERT_NE(length, nullptr);
    click(75, 75);
    SetFocus(length->handle());
    pressKey(VK_END);
    win32::typeText("12");
    pump();
    SetFocus(mainHandle);
    EXPECT_TRUE(hasLine(save(), "1 1 1 4 2 312")) << save();
    ctrlKey('Z');
    EXPECT_TRUE(hasLine(save(), "1 1 1 4 2 3")) << save();
}

// Copy a 3 x 3 square, paste it at the pointer: it floats there and follows the pointer until a
// click drops it; the paste is one step. The clipboard holds level-file lines.
TEST_F(BlocksInPlaceTest, CopyPasteAndDropOfASquareIsOneStep) {
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            click(25 + 50 * column, 25 + 50 * row);
    click(375, 375);  // a tile the paste lands on
    const auto square = tiles();
    selectMode();
    hover(25, 25);
    win32::advanceClock(1000);
    win32::mouseButton(view->handle(), 25, 25, VK_LBUTTON, true);
    win32::mouseMove(view->handle(), 125, 125);
    pump();
    win32::mouseButton(view->handle(), 125, 125, VK_LBUTTON, false);
    hover(126, 125);
    ASSERT_EQ(selection()->selected.size(), 9u);
    ctrlKey('C');
    EXPECT_EQ(win32::clipboardText().substr(0, 17), "blocks:\n0 0 0 4 \n");

    hover(225, 325);
    ctrlKey('V');
    ASSERT_TRUE(selection()->isFloating());
    EXPECT_EQ(selection()->selected.size(), 9u);
    hover(325, 275);  // it follows the pointer: the top-left block in column 6, row 5
    click(325, 275);
    EXPECT_FALSE(selection()->isFloating());
    std::set<std::pair<int, int>> cells;
    for (const BlockRecord& r : state->document.records())
        cells.emplace(r.gx, r.gy);
    EXPECT_EQ(state->document.records().size(), 18u) << "the tile under the drop is covered";
    for (int column = 6; column < 9; ++column)
        for (int row = 5; row < 8; ++row)
            EXPECT_TRUE(cells.count({column, row})) << column << ", " << row;

    ctrlKey('Z');
    EXPECT_EQ(tiles(), square);

    // Duplicate: the same without the clipboard; Cut: copy, then delete.
    ctrlKey('A');
    win32::copyToClipboard("");
    ctrlKey('D');
    ASSERT_TRUE(selection()->isFloating());
    click(475, 25);
    EXPECT_EQ(state->document.records().size(), 20u);
    EXPECT_EQ(win32::clipboardText(), "");
    ctrlKey('Z');
    ctrlKey('A');
    ctrlKey('X');
    EXPECT_TRUE(state->document.records().empty());
    EXPECT_NE(win32::clipboardText().find("0 7 7 4 \n"), std::string::npos);
    // Text that is no block list pastes nothing.
    win32::copyToClipboard("hello");
    ctrlKey('V');
    EXPECT_FALSE(selection()->isFloating());
    EXPECT_TRUE(state->document.records().empty());
}

}  // namespace
}  // namespace editortest
