// The main window: start-up state, menu, layout, file commands with their prompts, Find block,
// and the level view's keys and mouse.
#include "EditorFixture.h"

#include "editor/document/MapBlock.h"
#include "editor/framework/CBitmap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include <unistd.h>

namespace editortest {
namespace {

const std::string kEditorName = "Ostrelle Level Editor";

TEST_F(EditorTest, StartsUntitledAndCleanWithTheFirstBlockTypeCurrent) {
    EXPECT_EQ(title(), "Untitled - " + kEditorName);
    EXPECT_EQ(var("editorName")->text, kEditorName);
    EXPECT_EQ(var("saved")->value, 1);
    EXPECT_EQ(var("filePath")->text, "");
    EXPECT_EQ(var("mode")->value, 0);
    EXPECT_EQ(var("zoom")->value, 100);
    EXPECT_EQ(var("turbo")->value, 0);
    ASSERT_GT(state->brushSets.count(), 0u);
    EXPECT_EQ(state->brushSets.currentIndex(), 0u);
    EXPECT_EQ(var("snapX")->value, state->brushSets.at(0).snapX);
    EXPECT_EQ(var("snapY")->value, state->brushSets.at(0).snapY);
    ASSERT_NE(selection(), nullptr);
    ASSERT_NE(brushPanel(), nullptr);
    EXPECT_EQ(SendMessageA(mainWindow->toolPanel()->tabs()->handle(), TCM_GETITEMCOUNT, 0, 0),
              static_cast<LRESULT>(state->brushSets.count()));

    const RECT outer = boundsOf(mainHandle);
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(widthOf(outer), 720);
    EXPECT_EQ(heightOf(outer), 564);

    // The view with its scroll bars and the tool panel share the client area above the status
    // bar, which spans the window's width; the size reached the renderer.
    const SIZE client = clientOf(mainHandle);
    const RECT viewBounds = boundsOf(view->handle());
    const RECT toolBounds = boundsOf(mainWindow->toolPanel()->handle());
    RECT status{};
    for (SmartWin::Widget* w : SmartWin::Application::instance().widgets())
        if (dynamic_cast<SmartWin::WidgetStatusBar*>(w))
            status = boundsOf(w->handle());
    EXPECT_EQ(status.left, 0);
    EXPECT_EQ(status.bottom, client.cy);
    EXPECT_EQ(widthOf(status), client.cx);
    const int above = client.cy - heightOf(status);
    const int bar = MainWinClass::kScrollBarSize;
    EXPECT_EQ(viewBounds.left, 0);
    EXPECT_EQ(widthOf(viewBounds), client.cx - 200 - bar);
    EXPECT_EQ(heightOf(viewBounds), above - bar);
    EXPECT_EQ(toolBounds.left, client.cx - 200);
    EXPECT_EQ(widthOf(toolBounds), 200);
    EXPECT_EQ(heightOf(toolBounds), above);
    EXPECT_EQ(var("sizeX")->value, clientOf(view->handle()).cx);
    EXPECT_EQ(var("sizeY")->value, clientOf(view->handle()).cy);
}

TEST_F(EditorTest, TheHeartbeatFollowsTheCameraInWholeUnits) {
    state->camera.x = 100.7f;
    state->camera.y = 3.2f;
    view->tick();
    EXPECT_EQ(view->lastCameraX, 100);
    EXPECT_EQ(view->lastCameraY, 3);
}

// A command of the menu bar as a user finds it: the menu that holds it (the popup's text, its
// mnemonic marked by "&"), its text, the shortcut its text names after a tab, its id, and whether it is greyed now.
struct MenuCommand {
    std::string menu;
    std::string caption;
    std::string shortcut;
    UINT id;
    bool greyed;
};

// Every command of the menu bar, through its popups and theirs.
void collectCommands(HMENU popup, const std::string& menu, std::vector<MenuCommand>& out) {
    char text[128];
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        const UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR)
            continue;
        GetMenuStringA(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        std::string caption = text;
        if (HMENU inner = GetSubMenu(popup, i)) {
            collectCommands(inner, caption, out);
            continue;
        }
        const std::size_t tab = caption.find('\t');
        const std::string shortcut = tab == std::string::npos ? "" : caption.substr(tab + 1);
        out.push_back({menu, caption.substr(0, tab), shortcut, GetMenuItemID(popup, i),
                       (state & (MF_GRAYED | MF_DISABLED)) != 0});
    }
}

// The keys a shortcut's text names ("Ctrl+Shift+A", "Ctrl++", "Del", "F5"): the modifiers to hold,
// then the key; none for a text that names no key.
std::vector<int> shortcutKeys(std::string shortcut) {
    std::vector<int> keys;
    for (const auto& [name, key] : {std::pair<std::string, int>{"Ctrl+", VK_CONTROL}, {"Shift+", VK_SHIFT}})
        if (shortcut.rfind(name, 0) == 0 && shortcut.size() > name.size()) {
            keys.push_back(key);
            shortcut.erase(0, name.size());
        }
    if (shortcut == "Del")
        keys.push_back(VK_DELETE);
    else if (shortcut == "+")
        keys.push_back(VK_ADD);
    else if (shortcut == "-")
        keys.push_back(VK_SUBTRACT);
    else if (shortcut.size() >= 2 && shortcut[0] == 'F' &&
             std::isdigit(static_cast<unsigned char>(shortcut[1])))
        keys.push_back(VK_F1 + std::atoi(shortcut.c_str() + 1) - 1);
    else if (shortcut.size() == 1 && std::isalnum(static_cast<unsigned char>(shortcut[0])))
        keys.push_back(shortcut[0]);
    else
        keys.clear();
    return keys;
}

// Each command of the menu bar, chosen from its menu and then by the shortcut its text names, on a
// freshly started editor: it does what it says, and so does its shortcut. Every command of the bar
// is judged, and the shortcuts are each one's own.
TEST_F(EditorTest, EachMenuCommandAndItsShortcutDoWhatTheItemSays) {
    const auto ticked = [&](UINT id) {
        return (GetMenuState(GetMenu(mainHandle), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    const auto selectBoth = [&] {
        click(30, 30);
        click(90, 30);
        menu(MainWinClass::kSelectAll);
    };
    const auto said = [&](const char* caption) {
        return !dialogs.calls.empty() && dialogs.calls.back().caption == caption;
    };
    const auto blocks = [&] { return selection()->blocks.size(); };
    const auto zoom = [&] { return var("zoom")->value; };
    struct Behaviour {
        const char* menu;
        const char* caption;
        std::function<void()> prepare;      // the level it acts on and the answers to its dialogs
        std::function<bool(UINT id)> done;  // none for an item never offered
    };
    const auto nothing = [] {};
    const std::vector<Behaviour> behaviours = {
        {"&File", "New",
         [&] {
             click(30, 30);
             dialogs.expectButton(IDNO);
         },
         [&](UINT) { return blocks() == 0 && title() == "Untitled - " + kEditorName; }},
        {"&File", "Open",
         [&] {
             std::ofstream(path("o.klf"), std::ios::binary) << "levelName: O\r\n\r\nblocks:\r\n0 1 1 4 \r\n";
             dialogs.expectPath(path("o.klf"));
         },
         [&](UINT) { return blocks() == 1 && title() == "o.klf - " + kEditorName; }},
        {"&File", "Save",
         [&] {
             boost::filesystem::remove(path("s.klf"));
             dialogs.expectPath(path("s"));
         },
         [&](UINT) { return boost::filesystem::exists(path("s.klf")) && var("saved")->value == 1; }},
        {"&File", "Save As",
         [&] {
             boost::filesystem::remove(path("a.klf"));
             dialogs.expectPath(path("a"));
         },
         [&](UINT) { return boost::filesystem::exists(path("a.klf")); }},
        // Stands for the recent levels while there are none.
        {"Recent Levels", "(none)", nothing, nullptr},
        {"&File", "Check Level", [&] { dialogs.expectButton(IDOK); },
         [&](UINT) { return said("Check Level"); }},
        // Where there is no game beside the editor (as beside this test), the error says so.
        {"&File", "Play Level",
         [&] {
             click(30, 30);
             dialogs.expectButton(IDOK);
         },
         [&](UINT) {
             return said("Blarg") &&
                    dialogs.calls.back().text.find("Couldn't start the game") != std::string::npos;
         }},
        {"Play Difficulty", "Easy", [&] { menu(MainWinClass::kPlayHard); },
         [&](UINT id) { return ticked(id) && !ticked(MainWinClass::kPlayHard); }},
        {"Play Difficulty", "Medium", nothing,
         [&](UINT id) { return ticked(id) && !ticked(MainWinClass::kPlayEasy); }},
        {"Play Difficulty", "Hard", nothing,
         [&](UINT id) { return ticked(id) && !ticked(MainWinClass::kPlayEasy); }},
        {"&File", "Exit", nothing, [&](UINT) { return !IsWindow(mainHandle) && quitSeen; }},
        {"&Edit", "Undo", [&] { click(30, 30); }, [&](UINT) { return blocks() == 0; }},
        {"&Edit", "Redo",
         [&] {
             click(30, 30);
             menu(MainWinClass::kUndo);
         },
         [&](UINT) { return blocks() == 1; }},
        {"&Edit", "Delete", selectBoth, [&](UINT) { return blocks() == 0; }},
        {"&Edit", "Select All",
         [&] {
             click(30, 30);
             click(90, 30);
         },
         [&](UINT) { return selection()->selected.size() == 2; }},
        // Select All takes the blocks of the current type, Select All Kinds every block.
        {"&Edit", "Select All Kinds",
         [&] {
             click(30, 30);
             selectTab(2);
             click(90, 90);
         },
         [&](UINT) { return selection()->selected.size() == 2; }},
        {"&Edit", "Level Properties", nothing, [&](UINT) { return levelPropertiesWindow != nullptr; }},
        {"&Edit", "Cut",
         [&] {
             selectBoth();
             win32::copyToClipboard("");
         },
         [&](UINT) { return blocks() == 0 && !win32::clipboardText().empty(); }},
        {"&Edit", "Copy",
         [&] {
             selectBoth();
             win32::copyToClipboard("");
         },
         [&](UINT) { return blocks() == 2 && !win32::clipboardText().empty(); }},
        {"&Edit", "Paste",
         [&] {
             selectBoth();
             menu(MainWinClass::kCopy);
         },
         [&](UINT) { return selection()->isFloating(); }},
        {"&Edit", "Duplicate", selectBoth, [&](UINT) { return selection()->isFloating(); }},
        // The Tools tick shows the panel is there; the Turbo tick is on while turbo mode is off.
        {"&View", "Tools", [&] { EXPECT_TRUE(ticked(MainWinClass::kTools)); },
         [&](UINT id) { return !IsWindowVisible(mainWindow->toolPanel()->handle()) && !ticked(id); }},
        {"&View", "Turbo mode", [&] { EXPECT_TRUE(ticked(MainWinClass::kTurbo)); },
         [&](UINT id) { return var("turbo")->value == 1 && !ticked(id); }},
        {"&View", "Overview", nothing, [&](UINT) { return zoom() == 25; }},
        {"&View", "Zoom In", nothing, [&](UINT) { return zoom() > 100; }},
        {"&View", "Zoom Out", nothing, [&](UINT) { return zoom() < 100; }},
        {"&View", "Actual Size", [&] { menu(MainWinClass::kZoomIn); }, [&](UINT) { return zoom() == 100; }},
        {"&View", "Find block", [&] { dialogs.expectButton(IDOK); },
         [&](UINT) { return said("Find block") && dialogs.calls.back().text == "No such block"; }},
        // Cancelled: a chosen colour would be where the dialog opens next, for the rest of the run.
        {"&View", "Background", [&] { dialogs.expectColor(0, false); },
         [&](UINT) {
             return !dialogs.calls.empty() && dialogs.calls.back().kind == win32::DialogKind::ChooseColor;
         }},
        {"&Help", "About", [&] { dialogs.expectButton(IDOK); }, [&](UINT) { return said("About!"); }},
    };

    std::vector<MenuCommand> commands;
    collectCommands(GetMenu(mainHandle), "", commands);
    std::set<std::string> judged, shortcuts;
    std::set<UINT> ids;
    for (const MenuCommand& command : commands) {
        SCOPED_TRACE(command.menu + " > " + command.caption);
        EXPECT_TRUE(ids.insert(command.id).second) << "an id of two commands";
        const auto behaviour = std::find_if(behaviours.begin(), behaviours.end(), [&](const Behaviour& b) {
            return command.menu == b.menu && command.caption == b.caption;
        });
        if (behaviour == behaviours.end()) {
            ADD_FAILURE() << "a command this test does not judge";
            continue;
        }
        judged.insert(command.caption);
        if (!behaviour->done) {
            EXPECT_TRUE(command.greyed);
            continue;
        }
        const std::vector<int> keys = shortcutKeys(command.shortcut);
        EXPECT_EQ(keys.empty(), command.shortcut.empty()) << "\"" << command.shortcut << "\" names no key";
        if (!command.shortcut.empty())
            EXPECT_TRUE(shortcuts.insert(command.shortcut).second) << command.shortcut << " of two commands";
        for (const bool byShortcut : {false, true}) {
            if (byShortcut && keys.empty())
                break;
            restart();
            behaviour->prepare();
            dialogs.calls.clear();
            if (byShortcut) {
                SetFocus(mainHandle);
                for (std::size_t k = 0; k + 1 < keys.size(); ++k)
                    win32::key(keys[k], true);
                pressKey(keys.back());
                for (std::size_t k = keys.size() - 1; k-- > 0;)
                    win32::key(keys[k], false);
                pump();
            } else {
                menu(command.id);
            }
            EXPECT_TRUE(behaviour->done(command.id)) << (byShortcut ? command.shortcut : "from the menu");
            EXPECT_TRUE(dialogs.answers.empty()) << "a dialog it should have shown did not show";
            dialogs.answers.clear();
        }
    }
    for (const Behaviour& behaviour : behaviours)
        EXPECT_EQ(judged.count(behaviour.caption), 1u)
            << behaviour.menu << " > " << behaviour.caption << " is gone";
}

TEST_F(EditorTest, ToolsTogglesThePanelAndTheViewTakesItsPlace) {
    const SIZE client = clientOf(mainHandle);
    const int bar = MainWinClass::kScrollBarSize;
    menu(8);
    EXPECT_FALSE(IsWindowVisible(mainWindow->toolPanel()->handle()));
    EXPECT_EQ(widthOf(boundsOf(view->handle())), client.cx - bar);
    menu(8);
    EXPECT_TRUE(IsWindowVisible(mainWindow->toolPanel()->handle()));
    EXPECT_EQ(widthOf(boundsOf(view->handle())), client.cx - 200 - bar);

    // A client area narrower than the panel: the panel takes all of it from x 0.
    MoveWindow(mainHandle, 50, 50, 150, 300, TRUE);
    pump();
    const SIZE narrow = clientOf(mainHandle);
    const RECT tools = boundsOf(mainWindow->toolPanel()->handle());
    EXPECT_EQ(tools.left, 0);
    EXPECT_EQ(widthOf(tools), narrow.cx);
}

TEST_F(EditorTest, TurboAndOverviewTicksMirrorTheirVariables) {
    menu(9);
    EXPECT_EQ(var("turbo")->value, 1);
    menu(9);
    EXPECT_EQ(var("turbo")->value, 0);
    menu(10);
    EXPECT_EQ(var("zoom")->value, 25);
    menu(10);
    EXPECT_EQ(var("zoom")->value, 100);
}

TEST_F(EditorTest, SaveAsAppendsTheExtensionOnlyWhenTheNameLacksIt) {
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {{"level", "level.klf"},
                 {"level.klf", "level.klf"},
                 {"LEVEL.KLF", "LEVEL.KLF"},
                 {"a.klf.bak", "a.klf.bak.klf"}};
    for (const auto& c : cases) {
        dialogs.expectPath(path(c.typed));
        menu(4);
        EXPECT_TRUE(boost::filesystem::exists(path(c.written))) << c.typed;
        EXPECT_EQ(var("filePath")->text, path(c.written));
        EXPECT_EQ(title(), std::string(c.written) + " - " + kEditorName);
        EXPECT_EQ(var("saved")->value, 1);
    }
    // The extension in any letter case, as the writer takes it: no "LEVEL.KLF.klf"; a name the game
    // would not list as a level gets it.
    EXPECT_EQ(levelSavePath("x.KLF"), "x.KLF");
    EXPECT_EQ(levelSavePath("x.Klf.bak"), "x.Klf.bak.klf");
    EXPECT_EQ(levelSavePath("x.kl"), "x.kl.klf");
    EXPECT_EQ(fileNamePart("C:\\levels\\one.klf"), "one.klf");
    EXPECT_EQ(fileNamePart("plain"), "plain");
}

TEST_F(EditorTest, CtrlSSavesUnderTheCurrentNameWithoutAsking) {
    dialogs.expectPath(path("first"));
    menu(4);
    click(30, 30);
    ASSERT_EQ(var("saved")->value, 0);
    SetFocus(mainHandle);
    win32::key(VK_CONTROL, true);
    pressKey('S');
    win32::key(VK_CONTROL, false);
    pump();
    EXPECT_EQ(var("saved")->value, 1);
    EXPECT_NE(readFile(path("first.klf")).find("blocks:"), std::string::npos);
}

TEST_F(EditorTest, SaveAsAsksBeforeReplacingTheFileItReallyWrites) {
    { std::ofstream(path("old.klf")) << "keep me"; }
    dialogs.expectPath(path("old"));
    dialogs.expectButton(IDNO);
    menu(4);
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].text, "old.klf already exists.\nDo you want to replace it?");
    EXPECT_EQ(readFile(path("old.klf")), "keep me");
    EXPECT_EQ(title(), "Untitled - " + kEditorName);

    dialogs.expectPath(path("old"));
    dialogs.expectButton(IDYES);
    menu(4);
    EXPECT_NE(readFile(path("old.klf")), "keep me");
}

TEST_F(EditorTest, AFailedSaveIsReportedAndTheLevelStaysUnsaved) {
    click(30, 30);
    ASSERT_EQ(var("saved")->value, 0);
    dialogs.expectPath(path("missing-folder/level"));
    dialogs.expectButton(IDOK);  // the error report
    menu(4);
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].caption, "Blarg");
    EXPECT_EQ(var("saved")->value, 0);
    EXPECT_EQ(var("filePath")->text, "");
    EXPECT_EQ(title(), "*Untitled - " + kEditorName);
}

TEST_F(EditorTest, AFailedOpenIsReportedAndChangesNothing) {
    click(30, 30);
    dialogs.expectButton(IDNO);  // do not save the edit
    dialogs.expectPath(path("absent.klf"));
    dialogs.expectButton(IDOK);  // the error report
    menu(2);
    EXPECT_EQ(selection()->blocks.size(), 1u);
    EXPECT_EQ(var("saved")->value, 0);
    EXPECT_EQ(title(), "*Untitled - " + kEditorName);
}

// Each prompt path of New, Open and Exit on an edited level.
TEST_F(EditorTest, PromptsAskOnlyForUnsavedEditsAndACancelledSaveStopsTheCommand) {
    struct Case {
        UINT command;
        const char* text;
        const char* caption;
    };
    const Case commands[] = {{1, "Level has been changed\nSave it?", "New Level"},
                             {2, "Level has been changed\nSave it?", "Open Level"},
                             {5, "Level has been changed.\nSave it?", "Close"}};
    for (const Case& c : commands) {
        SCOPED_TRACE(c.caption);
        // Clean: nothing is asked. (Open then shows its dialog, cancelled here; Exit is left out.)
        if (c.command != 5) {
            dialogs.calls.clear();
            if (c.command == 2)
                dialogs.expectPath("");
            menu(c.command);
            for (const auto& call : dialogs.calls)
                EXPECT_NE(call.kind, win32::DialogKind::MessageBox);
        }
        // Yes, then a cancelled Save As: the command stops and the block stays.
        click(30, 30);
        dialogs.calls.clear();
        dialogs.expectButton(IDYES);
        dialogs.expectPath("");
        menu(c.command);
        ASSERT_GE(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, c.text);
        EXPECT_EQ(dialogs.calls[0].caption, c.caption);
        EXPECT_EQ(dialogs.calls[0].type, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));
        EXPECT_EQ(dialogs.calls.size(), 2u);
        EXPECT_TRUE(IsWindow(mainHandle));
        EXPECT_EQ(selection()->blocks.size(), 1u);
        EXPECT_EQ(var("saved")->value, 0);
        // Yes and a save: the level is written, then the command goes on.
        if (c.command == 1) {
            dialogs.expectButton(IDYES);
            dialogs.expectPath(path("kept"));
            menu(c.command);
            EXPECT_TRUE(boost::filesystem::exists(path("kept.klf")));
            EXPECT_TRUE(selection()->blocks.empty());
            EXPECT_EQ(title(), "Untitled - " + kEditorName);
        }
        // No: the edits go and the command goes on.
        if (c.command == 2) {
            dialogs.expectButton(IDNO);
            dialogs.expectPath("");
            menu(c.command);
            EXPECT_EQ(dialogs.calls.back().kind, win32::DialogKind::OpenFile);
        }
    }
    click(90, 90);
    dialogs.expectButton(IDNO);
    menu(5);  // Exit deletes the window object with its window
    EXPECT_FALSE(IsWindow(mainHandle));
    EXPECT_TRUE(quitSeen);
}

// The close box and Alt+F4 ask as File > Exit does: Yes with a cancelled save keeps the window and
// the edit, Yes with a save or No closes; a clean level closes without asking.
TEST_F(EditorTest, TheCloseBoxAndAltF4AskAsExitDoes) {
    const auto closeBox = [&] { win32::clickCloseBox(mainHandle); };
    const auto altF4 = [&] {
        SetFocus(mainHandle);
        win32::key(VK_MENU, true);
        win32::key(VK_F4, true);
        win32::key(VK_F4, false);
        win32::key(VK_MENU, false);
    };
    int round = 0;
    for (const auto& close : {std::function<void()>(closeBox), std::function<void()>(altF4)}) {
        click(30 + 50 * round++, 30);
        dialogs.calls.clear();
        dialogs.expectButton(IDYES);
        dialogs.expectPath("");
        close();
        pump();
        ASSERT_EQ(dialogs.calls.size(), 2u);
        EXPECT_EQ(dialogs.calls[0].text, "Level has been changed.\nSave it?");
        EXPECT_EQ(dialogs.calls[0].caption, "Close");
        EXPECT_EQ(dialogs.calls[0].type, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));
        EXPECT_TRUE(IsWindow(mainHandle));
        EXPECT_EQ(selection()->blocks.size(), static_cast<std::size_t>(round));
        EXPECT_FALSE(quitSeen);
    }
    // Saved, then undone away from the file and redone back to it.
    dialogs.expectPath(path("closing"));
    menu(4);
    menu(14);
    EXPECT_EQ(var("saved")->value, 0);
    menu(15);
    EXPECT_EQ(var("saved")->value, 1);

    // A level with a file of its own: Yes saves it there, asking nothing more, and closes.
    click(130, 30);
    dialogs.calls.clear();
    dialogs.expectButton(IDYES);
    closeBox();
    pump();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].caption, "Close");
    EXPECT_FALSE(IsWindow(mainHandle));
    EXPECT_TRUE(quitSeen);
    const std::string saved = readFile(path("closing.klf"));
    EXPECT_NE(saved.find("\n0 2 0 "), std::string::npos) << saved;
}

TEST_F(EditorTest, TheCloseBoxClosesACleanLevelWithoutAsking) {
    click(30, 30);
    menu(14);  // undone back to the untouched level
    win32::clickCloseBox(mainHandle);
    pump();
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_FALSE(IsWindow(mainHandle));
    EXPECT_TRUE(quitSeen);
}

TEST_F(EditorTest, NewResetsHeaderItemsCameraAndName) {
    ASSERT_FALSE(state->document.header().empty());
    std::vector<LevelInfoItem> header = state->document.header();
    header[0].value = "changed";
    state->document.defineHeader(header);
    state->camera.x = 300;
    menu(1);
    EXPECT_EQ(state->document.header()[0].value, state->document.header()[0].defaultValue);
    EXPECT_EQ(state->camera.x, 0.0f);
    EXPECT_EQ(var("saved")->value, 1);
}

TEST_F(EditorTest, FindBlockCentresTheLastStartBlockOrSaysThereIsNone) {
    dialogs.expectButton(IDOK);
    menu(11);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "No such block");
    EXPECT_EQ(dialogs.calls[0].caption, "Find block");

    // Tiles with the first choice are start blocks; the last placed one wins.
    PostMessageA(brushPanel()->imageButtons()->handle(), win32::UM_TOOLBAR_CLICK, 0, 0);
    pump();
    // The block comes to the middle of the view, the camera on whole units.
    const SIZE client = clientOf(view->handle());
    state->camera.x = 2000;
    state->camera.y = 2000;
    click(10, 10);
    const float blockX = selection()->blocks.back()->position.x;
    const float blockY = selection()->blocks.back()->position.y;
    menu(11);
    EXPECT_EQ(dialogs.calls.size(), 1u);
    EXPECT_FLOAT_EQ(state->camera.x, std::round(blockX - client.cx * 0.5f));
    EXPECT_FLOAT_EQ(state->camera.y, std::round(blockY - client.cy * 0.5f));

    // Near the origin the camera stops at 0, the level's edge.
    state->camera.x = 0;
    state->camera.y = 0;
    click(10, 10);
    menu(11);
    EXPECT_EQ(state->camera.x, 0.0f);
    EXPECT_EQ(state->camera.y, 0.0f);
}

TEST_F(EditorTest, ViewKeysPanAndResetTheCameraAndGoAViewBeyondTheOriginAtMost) {
    struct Case {
        int key;
        float startX, startY, x, y;
        bool handled;
    };
    // The arrows move by a whole cell onto the cells' edges, left of and above the level too, a
    // view's width or height at most.
    const SIZE size = clientOf(view->handle());
    const float leftmost = -static_cast<float>(size.cx), topmost = -static_cast<float>(size.cy);
    const Case cases[] = {
        {VK_LEFT, 4, 0, 0, 0, true},     {VK_LEFT, 120, 0, 100, 0, true},
        {VK_LEFT, 0, 0, -50, 0, true},   {VK_LEFT, leftmost + 10, 0, leftmost, 0, true},
        {VK_RIGHT, 0, 0, 50, 0, true},   {VK_RIGHT, 20, 0, 50, 0, true},
        {VK_DOWN, 0, 0, 0, 50, true},    {VK_UP, 0, 150, 0, 100, true},
        {VK_UP, 0, 0, 0, -50, true},     {VK_UP, 0, topmost, 0, topmost, true},
        {VK_ESCAPE, 40, 40, 0, 0, true}, {VK_HOME, 40, 40, 0, 0, true},
        {'A', 5, 5, 5, 5, true},         {VK_F1, 5, 5, 5, 5, false},
        {VK_CONTROL, 5, 5, 5, 5, false}, {VK_SHIFT, 5, 5, 5, 5, false},
    };
    for (const Case& c : cases) {
        state->camera.x = c.startX;
        state->camera.y = c.startY;
        EXPECT_EQ(mainWindow->onKeyPressed(c.key), c.handled) << c.key;
        EXPECT_EQ(state->camera.x, c.x) << c.key;
        EXPECT_EQ(state->camera.y, c.y) << c.key;
    }
}

TEST_F(EditorTest, MousePositionAndMiddlePanCountFourTimesInTheOverview) {
    hover(100, 40);
    EXPECT_EQ(var("mouseX")->value, 100);
    EXPECT_EQ(var("mouseY")->value, 40);
    menu(10);
    state->camera.x = 0;
    state->camera.y = 0;
    hover(100, 40);
    EXPECT_EQ(var("mouseX")->value, 400);
    EXPECT_EQ(var("mouseY")->value, 160);

    // A middle drag of 10 pixels to the left raises the camera by 40 in the overview.
    win32::mouseButton(view->handle(), 100, 40, VK_MBUTTON, true);
    win32::mouseMove(view->handle(), 90, 40);
    pump();
    EXPECT_EQ(state->camera.x, 40.0f);
    // Dragging towards the bottom-right at the origin takes the view beyond the level's edges.
    win32::mouseMove(view->handle(), 120, 60);
    pump();
    EXPECT_EQ(state->camera.x, -80.0f);
    EXPECT_EQ(state->camera.y, -80.0f);
    win32::mouseButton(view->handle(), 120, 60, VK_MBUTTON, false);
    pump();
    EXPECT_EQ(view->panAnchorX, 0);
}

TEST_F(EditorTest, ButtonsActByToolAndDraggingPaintsOncePerCell) {
    const int cell = var("snapX")->value;
    click(cell / 2, cell / 2);
    EXPECT_EQ(selection()->blocks.size(), 1u);
    EXPECT_EQ(var("saved")->value, 0);

    // Holding the left button: a move inside the cell adds nothing, the next cell gets one.
    win32::mouseButton(view->handle(), cell / 2, cell / 2, VK_LBUTTON, true);
    win32::mouseMove(view->handle(), cell / 2 + 3, cell / 2);
    win32::mouseMove(view->handle(), cell / 2 + 4, cell / 2);
    pump();
    win32::mouseMove(view->handle(), cell + cell / 2, cell / 2);
    win32::mouseMove(view->handle(), cell + cell / 2 + 1, cell / 2);
    win32::mouseButton(view->handle(), cell + cell / 2 + 1, cell / 2, VK_LBUTTON, false);
    pump();
    EXPECT_EQ(selection()->blocks.size(), 2u);

    click(cell / 2, cell / 2, VK_RBUTTON);  // Draw: the right button erases
    EXPECT_EQ(selection()->blocks.size(), 1u);
    var("mode")->value = 1;  // Erase: the right button does nothing, the left erases
    click(cell + cell / 2, cell / 2, VK_RBUTTON);
    EXPECT_EQ(selection()->blocks.size(), 1u);
    click(cell + cell / 2, cell / 2);
    EXPECT_TRUE(selection()->blocks.empty());
}

TEST_F(EditorTest, PlacedBlocksSurviveSaveOpenAndSaveToTheSameBytes) {
    const int cell = var("snapX")->value;
    click(cell / 2, cell / 2);
    click(3 * cell + 5, 2 * cell + 5);
    selectTab(2);
    click(7, 9);
    ASSERT_EQ(selection()->blocks.size(), 3u);
    std::vector<LevelInfoItem> header = state->document.header();
    header[0].value = "Round trip";
    state->document.defineHeader(header);

    dialogs.expectPath(path("trip"));
    menu(4);
    const std::string first = readFile(path("trip.klf"));
    ASSERT_FALSE(first.empty());

    menu(1);
    ASSERT_TRUE(selection()->blocks.empty());
    dialogs.expectPath(path("trip.klf"));
    menu(2);
    EXPECT_EQ(selection()->blocks.size(), 3u);
    EXPECT_EQ(state->document.header()[0].value, "Round trip");
    EXPECT_EQ(title(), "trip.klf - " + kEditorName);

    dialogs.expectPath(path("again.klf"));
    menu(4);
    EXPECT_EQ(readFile(path("again.klf")), first);
}

// Opening draws each loaded block with its own kind, but afterwards the brush panel, every block
// type's current choices and the cursor are as before, so a block placed next is the kind shown.
TEST_F(EditorTest, AfterOpeningTheBrushChoicesAndCursorAgreeAndPaintSavesWhatIsShown) {
    const auto pick = [&](int choice) {
        PostMessageA(brushPanel()->imageButtons()->handle(), win32::UM_TOOLBAR_CLICK,
                     static_cast<WPARAM>(choice), 0);
        pump();
    };
    // A level with another tile kind and another pickup kind than the brush will show.
    pick(9);
    click(75, 75);
    selectTab(2);
    pick(2);
    click(7, 9);
    dialogs.expectPath(path("other"));
    menu(4);
    menu(1);
    selectTab(0);
    selectTab(2);
    selectTab(0);
    pick(4);
    ASSERT_EQ(state->brush.values()[0].choice, 4);
    const std::string cursorBefore = selection()->cursor->animations.at(0).image->getPath();
    std::vector<std::uint32_t> choicesBefore;
    for (std::uint32_t t = 0; t < state->brushSets.count(); ++t)
        for (const BrushAttribute& a : state->brushSets.at(t).attributes)
            choicesBefore.push_back(a.currentIndex());

    dialogs.expectPath(path("other.klf"));
    menu(2);
    ASSERT_EQ(selection()->blocks.size(), 2u);
    std::vector<std::uint32_t> choicesAfter;
    for (std::uint32_t t = 0; t < state->brushSets.count(); ++t)
        for (const BrushAttribute& a : state->brushSets.at(t).attributes)
            choicesAfter.push_back(a.currentIndex());
    EXPECT_EQ(choicesAfter, choicesBefore);
    EXPECT_EQ(state->brush.values()[0].choice, 4);
    EXPECT_EQ(selection()->cursor->animations.at(0).image->getPath(), cursorBefore);

    click(3 * 50 + 5, 3 * 50 + 5);
    dialogs.expectPath(path("painted.klf"));
    menu(4);
    const std::string saved = readFile(path("painted.klf"));
    EXPECT_NE(saved.find("0 3 3 4"), std::string::npos) << saved;
    EXPECT_NE(saved.find("0 1 1 9"), std::string::npos) << saved;
}

// The file dialogs open beside the open level; for an untitled one in the player's own level folder
// (made on demand), whose levels the game lists, or where the editor was started when that folder
// cannot be made.
TEST_F(EditorTest, FileDialogsOpenInTheLevelsFolder) {
    std::ofstream(path("a-file"));
    setenv("XDG_DATA_HOME", path("a-file").c_str(), 1);  // no folder can be made below a file
    dialogs.expectPath("");
    menu(2);
    setenv("XDG_DATA_HOME", path("xdg").c_str(), 1);
    dialogs.expectPath("");
    menu(2);
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(boost::filesystem::path(dialogs.calls[0].folder), boost::filesystem::current_path());
    EXPECT_EQ(dialogs.calls[1].folder, path("xdg/korvanth/UserCreated"));
    EXPECT_TRUE(boost::filesystem::is_directory(path("xdg/korvanth/UserCreated")));
    dialogs.calls.clear();

    dialogs.expectPath(path("here"));
    menu(4);
    dialogs.expectPath("");
    menu(2);
    dialogs.expectPath("");
    menu(4);
    ASSERT_EQ(dialogs.calls.size(), 3u);
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_TRUE(boost::filesystem::equivalent(dialogs.calls[i].folder, folder))
            << dialogs.calls[i].folder;
}

TEST_F(EditorTest, ACommandLineLevelOpensOrStartsEmptyUnderItsName) {
    // Not there yet: an empty level under that name, saved there by Save without a dialog.
    mainWindow->openLevel(path("fresh.klf"));
    EXPECT_EQ(title(), "fresh.klf - " + kEditorName);
    EXPECT_EQ(var("filePath")->text, path("fresh.klf"));
    EXPECT_EQ(var("saved")->value, 1);
    click(30, 30);
    menu(3);
    EXPECT_TRUE(boost::filesystem::exists(path("fresh.klf")));

    menu(1);
    mainWindow->openLevel(path("fresh.klf"));
    EXPECT_EQ(selection()->blocks.size(), 1u);
    EXPECT_EQ(title(), "fresh.klf - " + kEditorName);
}

// A level the editor could not read whole opens with a message saying what was left out, and Save
// asks before it puts the level as shown in the file's place; a level with old Mac line ends (a CR
// alone) reads whole and saves without a question.
TEST_F(EditorTest, AMisreadLevelOpensWithAMessageAndSaveAsksBeforeReplacingIt) {
    const std::string odd = "levelName: Odd\r\n0 1 1 1 \r\n0 2 2 1 \r\n";
    { std::ofstream(path("odd.klf"), std::ios::binary) << odd; }
    dialogs.expectPath(path("odd.klf"));
    dialogs.expectButton(IDOK);
    menu(2);
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].caption, "Blarg");
    EXPECT_NE(dialogs.calls[1].text.find("was not read whole:\n- no \"blocks:\" line was found"),
              std::string::npos)
        << dialogs.calls[1].text;
    EXPECT_EQ(title(), "odd.klf - " + kEditorName);
    EXPECT_EQ(state->document.header().front().value, "Odd");

    // No: the file keeps what the editor could not read, and the level stays unsaved.
    click(30, 30);
    dialogs.expectButton(IDNO);
    menu(3);
    ASSERT_EQ(dialogs.calls.size(), 3u);
    EXPECT_EQ(dialogs.calls[2].caption, "Save");
    EXPECT_EQ(dialogs.calls[2].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
    EXPECT_EQ(dialogs.calls[2].text.rfind("\"odd.klf\" was not read whole when it was opened:\n- no ", 0), 0u)
        << dialogs.calls[2].text;
    EXPECT_EQ(readFile(path("odd.klf")), odd);
    EXPECT_EQ(var("saved")->value, 0);
    // Yes: written; from then on the file holds the level and Save asks nothing.
    dialogs.expectButton(IDYES);
    menu(3);
    EXPECT_NE(readFile(path("odd.klf")).find("\r\nblocks:\r\n"), std::string::npos);
    EXPECT_EQ(var("saved")->value, 1);
    click(90, 90);
    menu(3);
    EXPECT_EQ(dialogs.calls.size(), 4u);

    const std::string mac = "levelName: Mac\r\rblocks:\r0 1 1 1 \r0 2 2 1 \r";
    { std::ofstream(path("mac.klf"), std::ios::binary) << mac; }
    dialogs.expectPath(path("mac.klf"));
    menu(2);
    EXPECT_EQ(dialogs.calls.size(), 5u);  // the open dialog alone
    EXPECT_EQ(selection()->blocks.size(), 2u);
    click(30, 30);
    menu(3);
    EXPECT_EQ(dialogs.calls.size(), 5u);
    EXPECT_EQ(readFile(path("mac.klf")).find("levelName: Mac\r\n"), 0u);
}

// Another program's changes to the open level are not overwritten by Save unasked.
TEST_F(EditorTest, ALevelChangedOnDiskSinceItWasOpenedOrSavedMakesSaveAsk) {
    dialogs.expectPath(path("shared"));
    menu(4);
    const std::string theirs = "levelName: Theirs\r\n\r\nblocks:\r\n";
    { std::ofstream(path("shared.klf"), std::ios::binary) << theirs; }
    click(30, 30);
    dialogs.expectButton(IDNO);
    menu(3);
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].text,
              "\"shared.klf\" has been changed by another program since it was last saved.\n"
              "Saving replaces those changes with the level as shown here.\nReplace it?");
    EXPECT_EQ(readFile(path("shared.klf")), theirs);
    EXPECT_EQ(var("saved")->value, 0);

    dialogs.expectButton(IDYES);
    menu(3);
    EXPECT_NE(readFile(path("shared.klf")), theirs);
    menu(3);
    EXPECT_EQ(dialogs.calls.size(), 3u);

    // Opened, then replaced by another program: asked the same way.
    dialogs.expectPath(path("shared.klf"));
    menu(2);
    { std::ofstream(path("other.klf"), std::ios::binary) << theirs; }
    boost::filesystem::rename(path("other.klf"), path("shared.klf"));
    dialogs.expectButton(IDNO);
    menu(3);
    ASSERT_EQ(dialogs.calls.size(), 5u);
    EXPECT_NE(dialogs.calls[4].text.find("since it was opened"), std::string::npos) << dialogs.calls[4].text;
    EXPECT_EQ(readFile(path("shared.klf")), theirs);
}

// Another program swaps a link in where the open level was (rm lvl.klf; ln -s ../profile lvl.klf):
// Ctrl+S writes nothing through it nor over it and says what is there, the level stays unsaved,
// and Save As saves it under another name.
TEST_F(EditorTest, ALinkSwappedInBeforeSaveIsNotWrittenThrough) {
    const std::string level = path("lvl.klf"), theirs = path("profile");
    const std::string theirBytes = "the player's own file\n";
    { std::ofstream(theirs) << theirBytes; }
    { std::ofstream(level, std::ios::binary) << "levelName: Mine\r\n\r\nblocks:\r\n"; }
    dialogs.expectPath(level);
    menu(MainWinClass::kOpen);
    click(30, 30);
    boost::filesystem::remove(level);
    boost::filesystem::create_symlink(theirs, level);
    dialogs.expectButton(IDOK);
    SetFocus(mainHandle);
    win32::key(VK_CONTROL, true);
    pressKey('S');
    win32::key(VK_CONTROL, false);
    pump();
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[1].caption, "Blarg");
    EXPECT_EQ(
        dialogs.calls[1].text.rfind("Couldn't save \"" + level + "\": it is a symbolic link to \"" + theirs +
                                        "\", and a save writes only a plain file of its own there",
                                    0),
        0u)
        << dialogs.calls[1].text;
    EXPECT_EQ(readFile(theirs), theirBytes);
    EXPECT_TRUE(boost::filesystem::is_symlink(level));
    EXPECT_EQ(var("saved")->value, 0);
    EXPECT_EQ(title(), "*lvl.klf - " + kEditorName);

    dialogs.expectPath(path("mine"));
    menu(MainWinClass::kSaveAs);
    EXPECT_NE(readFile(path("mine.klf")).find("levelName: Mine\r\n"), std::string::npos);
    EXPECT_EQ(var("saved")->value, 1);
    EXPECT_EQ(readFile(theirs), theirBytes);
}

// A level opened through a link is the file the link leads to: the title names that file, and a
// save replaces it in its own folder, leaving the link a link to it.
TEST_F(EditorTest, ALevelOpenedThroughALinkIsTheFileItLeadsTo) {
    boost::filesystem::create_directories(path("real"));
    const std::string level = path("real/level.klf");
    { std::ofstream(level, std::ios::binary) << "levelName: Linked\r\n\r\nblocks:\r\n"; }
    boost::filesystem::create_symlink("real/level.klf", path("link.klf"));
    for (const bool commandLine : {false, true}) {
        if (commandLine) {
            mainWindow->openLevel(path("link.klf"));
        } else {
            dialogs.expectPath(path("link.klf"));
            menu(MainWinClass::kOpen);
        }
        EXPECT_EQ(var("filePath")->text, level);
        EXPECT_EQ(title(), "level.klf - " + kEditorName);
        click(30 + (commandLine ? 50 : 0), 30);
        menu(MainWinClass::kSave);
        EXPECT_EQ(var("saved")->value, 1);
        EXPECT_EQ(boost::filesystem::read_symlink(path("link.klf")).string(), "real/level.klf");
        EXPECT_NE(readFile(level).find("\r\nblocks:\r\n0 "), std::string::npos) << readFile(level);
    }
    EXPECT_EQ(dialogs.calls.size(), 1u);  // the open dialog alone: nothing refused or asked
}

// A name the game's level list or the file system cannot take is refused at Save with a message
// saying why, before anything is written.
TEST_F(EditorTest, ANameTheGameOrTheFileSystemCannotTakeIsRefusedAtSave) {
    click(30, 30);
    const struct {
        std::string name;
        const char* why;
    } cases[] = {{"two\nlines", "control character"}, {std::string(240, 'n'), "244 bytes long"}};
    for (const auto& c : cases) {
        dialogs.calls.clear();
        dialogs.expectPath(path(c.name));
        dialogs.expectButton(IDOK);
        menu(MainWinClass::kSaveAs);
        ASSERT_EQ(dialogs.calls.size(), 2u);
        EXPECT_EQ(dialogs.calls[1].caption, "Blarg");
        EXPECT_NE(dialogs.calls[1].text.find(c.why), std::string::npos) << dialogs.calls[1].text;
        EXPECT_EQ(var("saved")->value, 0);
        EXPECT_EQ(title(), "*Untitled - " + kEditorName);
    }
    // Nothing written, not even a temporary file.
    for (const auto& entry : boost::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.rfind("two", 0) != 0 && name.rfind("nnn", 0) != 0) << name;
    }
}

// A command-line path that cannot be a level says why; the editor starts untitled rather than as
// a new level under a name it could never save to.
TEST_F(EditorTest, CommandLinePathsThatLeadNowhereSayWhy) {
    boost::filesystem::create_symlink("loop-b.klf", path("loop-a.klf"));
    boost::filesystem::create_symlink("loop-a.klf", path("loop-b.klf"));
    boost::filesystem::create_symlink("gone.klf", path("dangling.klf"));
    const struct {
        std::string path;
        const char* why;
    } cases[] = {{path("loop-a.klf"), "loop of symbolic links"},
                 {path("dangling.klf"), "symbolic link to \"gone.klf\", which does not exist"},
                 {path("missing/level.klf"), "does not exist"}};
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& c : cases)
        all.emplace_back(c.path, c.why);
    // A file this user may not read (an administrator reads every file).
    if (geteuid() != 0) {
        { std::ofstream(path("secret.klf")) << "levelName: secret\r\n\r\nblocks:\r\n"; }
        boost::filesystem::permissions(path("secret.klf"), boost::filesystem::no_perms);
        all.emplace_back(path("secret.klf"), "Permission denied");
    }
    for (const auto& c : all) {
        dialogs.calls.clear();
        dialogs.expectButton(IDOK);
        mainWindow->openLevel(c.first);
        ASSERT_EQ(dialogs.calls.size(), 1u) << c.first;
        EXPECT_EQ(dialogs.calls[0].caption, "Blarg");
        EXPECT_NE(dialogs.calls[0].text.find("\"" + c.first + "\""), std::string::npos)
            << dialogs.calls[0].text;
        EXPECT_NE(dialogs.calls[0].text.find(c.second), std::string::npos) << dialogs.calls[0].text;
        EXPECT_EQ(title(), "Untitled - " + kEditorName);
        EXPECT_EQ(var("filePath")->text, "");
    }
}

TEST_F(EditorTest, SelectModeClicksSelectShiftAddsAndDeleteRemovesTheSelection) {
    const int cell = var("snapX")->value;
    click(cell / 2, cell / 2);
    click(2 * cell + cell / 2, cell / 2);
    click(4 * cell + cell / 2, cell / 2);
    ASSERT_EQ(selection()->blocks.size(), 3u);

    var("mode")->value = 2;
    click(cell / 2, cell / 2);
    hover(cell / 2 + 1, cell / 2);  // the frame after the release ends the rectangle
    EXPECT_EQ(selection()->selected.size(), 1u);
    win32::key(VK_SHIFT, true);
    click(2 * cell + cell / 2, cell / 2);
    win32::key(VK_SHIFT, false);
    hover(2 * cell + cell / 2 + 1, cell / 2);
    EXPECT_EQ(selection()->selected.size(), 2u);

    click(5 * cell + cell / 2, cell / 2, VK_RBUTTON);  // the right button clears the selection
    EXPECT_FALSE(selection()->hasSelection());
    click(cell / 2, cell / 2);
    hover(cell / 2 + 1, cell / 2);
    var("saved")->value = 1;
    menu(6);
    EXPECT_EQ(selection()->blocks.size(), 2u);
    EXPECT_EQ(var("saved")->value, 0);
}

TEST_F(EditorTest, CtrlDragMovesTheSelectionCellByCell) {
    const int cell = var("snapX")->value;
    click(cell / 2, cell / 2);
    var("mode")->value = 2;
    click(cell / 2, cell / 2);
    hover(cell / 2 + 1, cell / 2);
    ASSERT_TRUE(selection()->hasSelection());

    win32::key(VK_CONTROL, true);
    pump();
    win32::advanceClock(1000);
    win32::mouseButton(view->handle(), cell / 2, cell / 2, VK_LBUTTON, true);
    pump();
    EXPECT_TRUE(selection()->isMoving());
    // The button's live state changes when the release is queued, so let the moves run first.
    win32::mouseMove(view->handle(), 2 * cell + cell / 2, cell / 2);
    win32::mouseMove(view->handle(), 2 * cell + cell / 2 + 1, cell / 2);
    pump();
    win32::mouseButton(view->handle(), 2 * cell + cell / 2 + 1, cell / 2, VK_LBUTTON, false);
    win32::key(VK_CONTROL, false);
    hover(2 * cell + cell / 2 + 2, cell / 2);
    EXPECT_FALSE(selection()->isMoving());
    ASSERT_EQ(selection()->blocks.size(), 1u);
    EXPECT_EQ(selection()->blocks[0]->record->gx, 2);
    EXPECT_EQ(var("saved")->value, 0);
}

TEST_F(EditorTest, AboutAndBackgroundShowTheirDialogs) {
    dialogs.expectButton(IDOK);
    menu(13);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].caption, "About!");
    EXPECT_EQ(dialogs.calls[0].text.rfind(kEditorName + " v1.0 for Project Korvanth.\n\n", 0), 0u);
    EXPECT_EQ(dialogs.calls[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));

    // The colour dialog opens on yellow, then on the colour last chosen.
    dialogs.expectColor(RGB(10, 20, 30), true);
    menu(12);
    dialogs.expectColor(RGB(90, 90, 90), false);
    menu(12);
    ASSERT_EQ(dialogs.calls.size(), 3u);
    EXPECT_EQ(dialogs.calls[1].color, RGB(255, 255, 0));
    EXPECT_EQ(dialogs.calls[2].color, RGB(10, 20, 30));
}

}  // namespace
}  // namespace editortest
