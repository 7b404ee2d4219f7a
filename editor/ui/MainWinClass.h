// The main window: title, icon and menu bar; hosts the level view on the left and the 200-pixel
// tool panel on the right with the status bar below both, lays them out, hands keys on to the
// view and carries out every menu command (File, Edit, View, Help).
#pragma once

#include "editor/document/LevelFileSafety.h"
#include "editor/ui/GameRun.h"
#include "editor/ui/RecentLevels.h"
#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/WidgetFactory.h"

#include <string>
#include <vector>

class CEngineState;
class CWorld;
class MapProperties;
class OpenGLWin;
class SelectionEnt;
class ToolWin;

// The one open Level Properties window, null when none is open.
extern MapProperties* levelPropertiesWindow;

// The name a level is saved under: ".klf" appended unless the name already names a level file
// (isLevelFileName, the rule the writer and the game's lists follow).
std::string levelSavePath(const std::string& chosen);
// The file-name part of a path: what follows its last separator ('\\' or '/').
std::string fileNamePart(const std::string& path);
// The text of the item of File > Recent Levels for paths[index]: its number and its file name,
// and its folder after the name when another of the paths has that name too.
std::string recentLevelText(const std::vector<std::string>& paths, std::size_t index);

class MainWinClass : public SmartWin::WidgetFactory<SmartWin::WidgetWindow> {
public:
    using MenuPtr = std::shared_ptr<SmartWin::WidgetMenu>;

    static constexpr int kToolPanelWidth = 200;
    // The scroll bars along the level view's bottom and right.
    static constexpr int kScrollBarSize = 16;

    MainWinClass();
    ~MainWinClass() override;

    // Creates the native window, the menu bar, the level view and the tool panel.
    void createWindow();
    // Opens the level named on the command line (through a link, the file it leads to).
    void openLevel(const std::string& path);

    void onSized(const SmartWin::SizeEventInfo& size);
    // The pointer over the window's own parts (the menu bar, the status bar), and a click there.
    void onPointerMoved(const SmartWin::MouseEventInfo& mouse);
    void onClicked(const SmartWin::MouseEventInfo& mouse);
    bool onKeyPressed(int virtualKey);
    // The keys go to the level again, unless a field of another window has them: a field of the
    // panels keeps them only until the pointer goes to the view, the menu bar or the status bar.
    void takeKeys();
    void onFocus();
    void onScrolled(SmartWin::WidgetScrollBar* bar);
    static bool onPropertiesClosed(MapProperties* window);

    void onNew(MenuPtr menu, unsigned id);
    void onOpen(MenuPtr menu, unsigned id);
    void onSave(MenuPtr menu, unsigned id);
    void onSaveAs(MenuPtr menu, unsigned id);
    void onCheckLevel(MenuPtr menu, unsigned id);
    // Starts the game straight into the level as it is now, on the difficulty picked under Play
    // Difficulty: the saved file, or a copy of the unsaved level in the player's level folder
    // that the game's lists do not show (removed once the game has ended).
    void onPlayLevel(MenuPtr menu, unsigned id);
    void onPlayDifficulty(MenuPtr menu, unsigned id);
    void onRecent(MenuPtr menu, unsigned id);
    void onExit(MenuPtr menu, unsigned id);
    // The close box, Alt+F4 and File > Exit: asks as Exit does; false keeps the window.
    bool onClosing();
    void onUndo(MenuPtr menu, unsigned id);
    void onRedo(MenuPtr menu, unsigned id);
    void onDelete(MenuPtr menu, unsigned id);
    void onSelectAll(MenuPtr menu, unsigned id);
    void onSelectAllTypes(MenuPtr menu, unsigned id);
    void onCut(MenuPtr menu, unsigned id);
    void onCopy(MenuPtr menu, unsigned id);
    void onPaste(MenuPtr menu, unsigned id);
    void onDuplicate(MenuPtr menu, unsigned id);
    void onLevelProperties(MenuPtr menu, unsigned id);
    void onToggleTools(MenuPtr menu, unsigned id);
    void onToggleTurbo(MenuPtr menu, unsigned id);
    void onToggleOverview(MenuPtr menu, unsigned id);
    void onZoomIn(MenuPtr menu, unsigned id);
    void onZoomOut(MenuPtr menu, unsigned id);
    void onActualSize(MenuPtr menu, unsigned id);
    void onFindBlock(MenuPtr menu, unsigned id);
    void onBackground(MenuPtr menu, unsigned id);
    void onAbout(MenuPtr menu, unsigned id);

    OpenGLWin* levelView() const { return glWin; }
    ToolWin* toolPanel() const { return toolWin; }
    std::shared_ptr<SmartWin::WidgetMenu> menu() const { return menuBar; }
    const RecentLevels& recentLevels() const { return recent; }
    SmartWin::WidgetScrollBar* acrossBar() const { return across; }
    SmartWin::WidgetScrollBar* downBar() const { return down; }
    // The status bar's text: its fields with a tab between each two.
    std::string status() const;

    // Brings what shows the document's state up to date: the title's "*" while unsaved, the Edit
    // commands that can do nothing greyed out, the status bar. Cheap when nothing changed; the
    // level view calls it on each pass of the loop.
    void refreshState();

    // Menu item ids.
    enum : unsigned {
        kNew = 1,
        kOpen = 2,
        kSave = 3,
        kSaveAs = 4,
        kExit = 5,
        kDelete = 6,
        kLevelProperties = 7,
        kTools = 8,
        kTurbo = 9,
        kOverview = 10,
        kFindBlock = 11,
        kBackground = 12,
        kAbout = 13,
        kUndo = 14,
        kRedo = 15,
        kSelectAll = 16,
        kCheckLevel = 17,
        kCut = 18,
        kCopy = 19,
        kPaste = 20,
        kDuplicate = 21,
        kZoomIn = 22,
        kZoomOut = 23,
        kActualSize = 24,
        kSelectAllTypes = 25,
        kPlayLevel = 26,
        kPlayEasy = 27,  // then medium and hard
        kPlayMedium = 28,
        kPlayHard = 29,
        kRecentNone = 39,
        kRecentFirst = 40
    };

private:
    // Lays the level view and the tool panel out in the client area.
    void layout();
    // Asks to save unsaved edits before a command throws them away. False when the command must
    // stop: the designer said Yes and then cancelled the save or the save failed.
    bool promptToSave(const char* text, const char* caption);
    // Saves under a name from the save dialog; false when cancelled or failed.
    bool saveWithDialog();
    // Writes the level to the path and makes it the current file; false (reported) on failure,
    // or when the designer would rather not replace a file that was misread or changed elsewhere.
    bool saveTo(const std::string& path);
    // Reads the level from the path and makes it the file watched by fileGuard; false (reported)
    // when nothing was read.
    bool loadFrom(const std::string& path);
    // Opens the level at the path as the current file (File > Open, Recent Levels); through a
    // link, the file it leads to.
    void openFile(const std::string& path);
    // The level's name in the title; the title itself follows in refreshState.
    void setTitle(const std::string& name);
    // The level at the path is the current file now: its name in the title, first in the recent list.
    void nowEditing(const std::string& path);
    void rebuildRecentMenu();
    // The problems of the level that Check Level lists, as one text; empty when there are none.
    std::string problemsText() const;
    std::string statusText() const;
    // The level view's editing entity; null before the view has one.
    SelectionEnt* editingEntity() const;
    // Undo (or redo) one step and show the level at once.
    void stepHistory(bool forward);

    std::shared_ptr<SmartWin::WidgetMenu> menuBar;
    ToolWin* toolWin = nullptr;
    CWorld* world;
    CEngineState* state;
    OpenGLWin* glWin = nullptr;
    LevelFileGuard fileGuard;
    // The scroll bars show where the view is in the level (its blocks, and the same margin beyond
    // them on every side).
    void refreshScrollBars();
    // One bar's range, page (the view's size) and position (the view's edge), in level units.
    struct ScrollRange {
        int first = 0, last = 0, page = 0, position = 0;
    };
    ScrollRange scrollRange(bool sideways, float levelEnd) const;
    // Where the level ends, right and down: the far edges of its farthest blocks' cells.
    void levelEnds(float& right, float& bottom) const;

    SmartWin::WidgetScrollBar* across = nullptr;
    SmartWin::WidgetScrollBar* down = nullptr;
    int shownScroll[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    SmartWin::WidgetStatusBar* statusBar = nullptr;
    std::shared_ptr<SmartWin::WidgetMenu> editMenu;
    std::shared_ptr<SmartWin::WidgetMenu> viewMenu;
    std::shared_ptr<SmartWin::WidgetMenu> recentMenu;
    RecentLevels recent;
    GameRun game;
    unsigned playDifficulty = kPlayEasy;
    bool recentProblemShown = false;
    std::string titleName = "Untitled";
    // What the window shows now, so that only changes reach the window system.
    std::string shownTitle;
    std::string shownStatus;
    int commandStates = -1;
    unsigned panelSelectionVersion = 0;
    // After a save of a level with problems, or one whose name the recent list could not keep,
    // the status bar's last field says so until the level next changes.
    std::string statusNote;
    std::uint64_t noteRevision = 0;
    void setNote(const std::string& note);
};
