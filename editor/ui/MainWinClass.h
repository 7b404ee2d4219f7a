// The main window: title, icon and menu bar; hosts the level view on the left and the 200-pixel
// tool panel on the right, lays them out, hands keys on to the view and carries out every menu
// command (File, Edit, View, Help).
#pragma once

#include "editor/document/LevelFileSafety.h"
#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/WidgetFactory.h"

#include <string>

class CEngineState;
class CWorld;
class MapProperties;
class OpenGLWin;
class SelectionEnt;
class ToolWin;

// The one open Level Properties window, null when none is open.
extern MapProperties* levelPropertiesWindow;

// The name a level is saved under: ".klf" appended when the name contains it nowhere (in any
// letter case, as the writer tests it).
std::string levelSavePath(const std::string& chosen);
// The file-name part of a path: what follows its last separator ('\\' or '/').
std::string fileNamePart(const std::string& path);

class MainWinClass : public SmartWin::WidgetFactory<SmartWin::WidgetWindow> {
public:
    using MenuPtr = std::shared_ptr<SmartWin::WidgetMenu>;

    static constexpr int kToolPanelWidth = 200;

    MainWinClass();
    ~MainWinClass() override;

    // Creates the native window, the menu bar, the level view and the tool panel.
    void createWindow();
    // Opens the level named on the command line.
    void openLevel(const std::string& path);

    void onSized(const SmartWin::SizeEventInfo& size);
    bool onKeyPressed(int virtualKey);
    void onFocus();
    static bool onPropertiesClosed(MapProperties* window);

    void onNew(MenuPtr menu, unsigned id);
    void onOpen(MenuPtr menu, unsigned id);
    void onSave(MenuPtr menu, unsigned id);
    void onSaveAs(MenuPtr menu, unsigned id);
    void onExit(MenuPtr menu, unsigned id);
    // The close box, Alt+F4 and File > Exit: asks as Exit does; false keeps the window.
    bool onClosing();
    void onUndo(MenuPtr menu, unsigned id);
    void onRedo(MenuPtr menu, unsigned id);
    void onDelete(MenuPtr menu, unsigned id);
    void onSelectAll(MenuPtr menu, unsigned id);
    void onLevelProperties(MenuPtr menu, unsigned id);
    void onToggleTools(MenuPtr menu, unsigned id);
    void onToggleTurbo(MenuPtr menu, unsigned id);
    void onToggleOverview(MenuPtr menu, unsigned id);
    void onFindBlock(MenuPtr menu, unsigned id);
    void onBackground(MenuPtr menu, unsigned id);
    void onAbout(MenuPtr menu, unsigned id);

    OpenGLWin* levelView() const { return glWin; }
    ToolWin* toolPanel() const { return toolWin; }
    std::shared_ptr<SmartWin::WidgetMenu> menu() const { return menuBar; }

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
    void setTitle(const std::string& name);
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
};
