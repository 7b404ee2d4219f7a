// A designer's third day: the keys come back to the level from a panel field; a brush picked with
// Draw never retypes the selection; a level named after its file follows Save As; an edit that
// changes nothing leaves no step, no "*" and the same bytes; Select similar on the picture panels;
// the status bar's note stands in a field of its own and cells show on every tab; the picture
// buttons stand in columns of one width. Judged by the saved bytes, the title and the status bar.
#include "EditorFixture.h"

#include "editor/document/HeaderChange.h"
#include "editor/document/MapBlock.h"

#include <functional>
#include <string>
#include <vector>

namespace editortest {
namespace {

class ThirdDayTest : public EditorTest {
protected:
    std::string save() {
        ctrlKey('S');
        return readFile(var("filePath")->text);
    }
    std::string saveAs(const std::string& name) {
        dialogs.expectPath(path(name));
        menu(MainWinClass::kSaveAs);
        return readFile(path(name + ".klf"));
    }
    void tool(int mode) {
        PostMessageA(mainWindow->toolPanel()->tools()->handle(), win32::UM_TOOLBAR_CLICK,
                     static_cast<WPARAM>(mode), 0);
        pump();
    }
    void pickPicture(int choice) {
        PostMessageA(brushPanel()->imageButtons()->handle(), win32::UM_TOOLBAR_CLICK,
                     static_cast<WPARAM>(choice), 0);
        pump();
    }
    // A click in Select mode: the frame after the release ends the rectangle.
    void selectAt(int x, int y) {
        click(x, y);
        hover(x + 1, y);
    }
    void pressSimilar() {
        for (SmartWin::Widget* w : SmartWin::Application::instance().widgets())
            if (auto* button = dynamic_cast<SmartWin::WidgetButton*>(w);
                button && button->getText() == "Select similar") {
                win32::advanceClock(1000);
                win32::mouseButton(button->handle(), 5, 5, VK_LBUTTON, true);
                win32::mouseButton(button->handle(), 5, 5, VK_LBUTTON, false);
                pump();
                return;
            }
        ADD_FAILURE() << "no Select similar button";
    }
    SmartWin::WidgetRichTextBox* creatureLengthBox() {
        for (const BrushRow& row : brushPanel()->attributeRows())
            if (row.textBox)
                return row.textBox;
        return nullptr;
    }
    std::string status() { return mainWindow->status(); }
};

// A creature's E typed into its box, then Return, Tab or Escape: the keys are the level's again,
// so Ctrl+S saves the new value and Ctrl+Z takes it back. A mouse move over the view takes them
// from a box that still has the caret.
TEST_F(ThirdDayTest, TheKeysComeBackToTheLevelFromAPanelField) {
    selectTab(1);
    click(75, 75);
    saveAs("field");
    tool(2);
    selectAt(75, 75);
    SmartWin::WidgetRichTextBox* length = creatureLengthBox();
    ASSERT_NE(length, nullptr);
    const std::vector<std::pair<int, std::string>> endings = {
        {VK_RETURN, "7"}, {VK_TAB, "8"}, {VK_ESCAPE, "9"}};
    for (const auto& [key, value] : endings) {
        SCOPED_TRACE(value);
        length->setFocus();
        pressKey(VK_END);
        pressKey(VK_BACK);
        win32::typeText(value);
        pressKey(key);
        EXPECT_EQ(GetFocus(), mainHandle);
        EXPECT_NE(save().find("\n1 1 1 4 0 " + value + " \r\n"), std::string::npos);
        EXPECT_EQ(length->getText(), value);  // nothing of the key typed into the box
    }
    ctrlKey('Z');
    EXPECT_NE(save().find("\n1 1 1 4 0 8 \r\n"), std::string::npos);

    length->setFocus();
    hover(300, 300);
    EXPECT_EQ(GetFocus(), mainHandle);
}

// Tiles selected with the Select tool, then Draw and another picture: the selected tiles keep their
// kind, the panel shows the brush, and the next click places the picked kind.
TEST_F(ThirdDayTest, APictureChosenWithDrawSetsTheBrushNotTheSelection) {
    click(25, 25);
    click(75, 25);
    saveAs("draw");
    tool(2);
    selectAt(25, 25);
    pickPicture(10);  // Low wall, with the Select tool: the selected tile
    const std::string retyped = save();
    EXPECT_NE(retyped.find("\n0 0 0 10 \r\n"), std::string::npos) << retyped;
    tool(0);
    EXPECT_TRUE(selection()->hasSelection());
    EXPECT_TRUE(
        SendMessageA(brushPanel()->imageButtons()->handle(), TB_ISBUTTONCHECKED, 4, 0));  // the brush's
    pickPicture(13);  // Jump platform, with Draw: the brush only
    EXPECT_EQ(save(), retyped);
    click(125, 25);
    EXPECT_NE(save().find("\n0 2 0 13 \r\n"), std::string::npos);
    EXPECT_NE(save().find("\n0 0 0 10 \r\n"), std::string::npos);
}

// A level whose name came from its file takes the new file's name at Save As; a typed name stays.
TEST_F(ThirdDayTest, SaveAsRenamesALevelNamedAfterItsFile) {
    click(25, 25);
    EXPECT_NE(saveAs("dayone").find("levelName: dayone\r\n"), std::string::npos);
    EXPECT_NE(saveAs("daytwo").find("levelName: daytwo\r\n"), std::string::npos);
    EXPECT_NE(readFile(path("dayone.klf")).find("levelName: dayone\r\n"), std::string::npos);
    // Opened again, a name that is its file's still follows.
    dialogs.expectPath(path("dayone.klf"));
    menu(MainWinClass::kOpen);
    EXPECT_NE(saveAs("daythree").find("levelName: daythree\r\n"), std::string::npos);

    std::vector<std::string> values;
    for (const LevelInfoItem& item : state->document.header())
        values.push_back(item.value);
    values[0] = "Cave";
    state->document.run(std::make_unique<HeaderChange>(state->document, values));
    EXPECT_NE(saveAs("dayfour").find("levelName: Cave\r\n"), std::string::npos);
}

// An edit that changes nothing keeps no step, leaves no "*" and saves the bytes of before; Ctrl+Z
// then takes back the edit before it.
TEST_F(ThirdDayTest, AnEditThatChangesNothingLeavesNoStepAndTheLevelSaved) {
    struct Case {
        const char* name;
        std::function<void()> edit;
    };
    const std::vector<Case> cases = {
        {"erasing an empty cell", [&] { click(325, 325, VK_RBUTTON); }},
        {"painting Ground over Ground", [&] { click(25, 25); }},
        {"deleting with nothing selected", [&] { pressKey(VK_DELETE); }},
        {"a move back to its start",
         [&] {
             tool(2);
             selectAt(75, 25);
             dragThrough({{75, 25}, {175, 75}, {75, 25}}, true);
             tool(0);
         }},
        {"a selected tile set to its own kind",
         [&] {
             tool(2);
             selectAt(75, 25);
             pickPicture(4);
             tool(0);
         }},
        {"Level Properties' header set to what it is",
         [&] {
             std::vector<std::string> values;
             for (const LevelInfoItem& item : state->document.header())
                 values.push_back(item.value);
             state->document.run(std::make_unique<HeaderChange>(state->document, values));
         }},
    };
    click(25, 25);
    const std::string first = saveAs("same");
    click(75, 25);
    const std::string saved = save();
    const std::size_t steps = state->document.history().stepCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit();
        EXPECT_EQ(title(), "same.klf - Ostrelle Level Editor");
        EXPECT_EQ(state->document.history().stepCount(), steps);
        EXPECT_EQ(save(), saved);
    }
    ctrlKey('Z');
    EXPECT_EQ(save(), first);
}

// Select similar on the picture panels: with a Ground tile selected every Ground tile; with Draw,
// the brush's kind.
TEST_F(ThirdDayTest, SelectSimilarWorksOnThePicturePanels) {
    click(25, 25);
    click(125, 25);
    pickPicture(10);
    click(75, 25);
    tool(2);
    selectAt(25, 25);
    pressSimilar();
    EXPECT_EQ(selection()->selectionExtent().blocks, 2u);
    tool(0);  // the brush: Low wall
    pressSimilar();
    ASSERT_EQ(selection()->selected.size(), 1u);
    EXPECT_EQ(selection()->selected[0]->position.x, 75.0f);

    selectTab(2);  // pickups: corn is the brush
    click(80, 30);
    click(130, 30);
    pressSimilar();
    EXPECT_EQ(selection()->selectionExtent().blocks, 2u);
}

// The status bar: a save's note in a field of its own after the cell, which moves with the pointer,
// until New; on the Pickups tab the level's cells with the tenths, the selection's extent too.
TEST_F(ThirdDayTest, TheStatusBarKeepsItsNoteApartAndShowsCellsOnEveryTab) {
    click(25, 25);
    saveAs("note");
    hover(125, 75);
    EXPECT_EQ(status(), "Cell 2, 1\t100%\tSaved; 3 problems: File > Check Level");
    hover(175, 75);
    EXPECT_EQ(status(), "Cell 3, 1\t100%\tSaved; 3 problems: File > Check Level");
    menu(MainWinClass::kNew);
    EXPECT_EQ(status(), "Cell 3, 1\t100%");

    selectTab(2);
    hover(183, 77);
    EXPECT_EQ(status(), "Cell 3.6, 1.5\t100%");
    click(12, 12);
    click(37, 62);
    tool(2);
    menu(MainWinClass::kSelectAll);
    hover(183, 77);
    EXPECT_EQ(status(), "Cell 3.6, 1.5\t100%\t2 selected (0.6 x 1.1)");
}

// F5 on an unsaved level writes its copy to the player's level folder for the game; where there is
// no game beside the editor (as beside this test) the error says so, the copy goes, and the level
// is as it was.
TEST_F(ThirdDayTest, PlayLevelWithoutAGameSaysSoAndLeavesNoCopy) {
    click(25, 25);
    const std::string folder = path("player/XDG_DATA_HOME/korvanth/UserCreated");
    dialogs.expectButton(IDOK);
    SetFocus(mainHandle);
    pressKey(VK_F5);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].caption, "Blarg");
    EXPECT_NE(dialogs.calls[0].text.find("Couldn't start the game \"" + executableFolder() + "/korvanth\""),
              std::string::npos)
        << dialogs.calls[0].text;
    EXPECT_TRUE(boost::filesystem::is_directory(folder));
    EXPECT_TRUE(boost::filesystem::is_empty(folder));
    EXPECT_EQ(title().front(), '*');
    EXPECT_EQ(state->document.records().size(), 1u);
}

// The picture buttons stand in columns of one width, clear of the toolbar's arrows.
TEST_F(ThirdDayTest, ThePictureButtonsStandInColumnsOfOneWidth) {
    const HWND toolbar = brushPanel()->imageButtons()->handle();
    const int count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
    ASSERT_GT(count, 2);
    const SIZE client = clientOf(toolbar);
    std::vector<RECT> buttons(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        SendMessageA(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&buttons[i]));
    const int width = widthOf(buttons[0]);
    EXPECT_GE(width, 80);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(widthOf(buttons[i]), width) << i;
        EXPECT_EQ(buttons[i].left % width, 0) << i;  // in columns
        EXPECT_LE(buttons[i].right, client.cx - 16) << i;
    }
}

}  // namespace
}  // namespace editortest
