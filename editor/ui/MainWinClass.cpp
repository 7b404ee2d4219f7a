#include "editor/ui/MainWinClass.h"

#include "editor/framework/PlayerFolders.h"

#include "editor/document/LevelFile.h"
#include "editor/document/SelectionEnt.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/framework/GLContext.h"
#include "editor/framework/PlayerFolders.h"
#include "editor/framework/showError.h"
#include "editor/ui/EditorIcons.h"
#include "editor/ui/MapProperties.h"
#include "editor/ui/OpenGLWin.h"
#include "editor/ui/ToolWin.h"
#include "editor/ui/VersionInfo.h"

#include <GL/gl.h>
#include <boost/filesystem.hpp>

#include <sys/stat.h>

MapProperties* levelPropertiesWindow = nullptr;

namespace {

constexpr const char* kLevelFilter = "Korvanth Level Files";
constexpr const char* kLevelPattern = "*.klf";
constexpr const char* kAuthorLine = "Made by the Project Korvanth team.";

// Asks the file system only: opening a FIFO to find out would wait for a writer.
bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The folder the editor was started from, taken before anything can change the current directory
// (the entry moves it to the program's folder to find the data).
const boost::filesystem::path startFolder = [] {
    boost::system::error_code error;
    const boost::filesystem::path folder = boost::filesystem::current_path(error);
    return error ? boost::filesystem::path("/") : folder;
}();

// Where the file dialogs open: beside the open level, else in the player's own level folder (whose
// levels the game lists), else where the designer started the editor.
std::string dialogFolder(const std::string& levelPath) {
    if (levelPath.empty()) {
        const std::string own = PlayerFolders::levelFolder();
        return own.empty() ? startFolder.string() : own;
    }
    return boost::filesystem::absolute(levelPath, startFolder).parent_path().string();
}

}  // namespace

std::string levelSavePath(const std::string& chosen) {
    // The same test that picks the format when writing, so "LEVEL.KLF" stays as it is.
    return levelFormatOf(chosen) == LevelFormat::Level ? chosen : chosen + ".klf";
}

std::string fileNamePart(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

MainWinClass::MainWinClass() : WidgetFactory(nullptr), world(nullptr), state(nullptr) {
    // First use of both singletons, before any window exists.
    state = CEngineState::instance();
    world = CWorld::instance();
    state->variables.get("editorName")->text = versionInfo::kProductName;
    // The selection markers ask for this very path string later and share the entry.
    world->getTexture(dataPath("images/select.png"));
}

MainWinClass::~MainWinClass() {
    menuBar.reset();
}

void MainWinClass::createWindow() {
    WidgetFactory::createWindow(defaultSettings());
    setText("Untitled - " + state->variables.get("editorName")->text);

    setSmallIcon(kEditorIconGroup);
    setBigIcon(kEditorIconGroup);

    setBounds(50, 50, 720, 564, true);

    menuBar = createMenu();
    auto file = menuBar->appendPopup("&File");
    file->appendItem(1, "New", &MainWinClass::onNew);
    file->appendItem(2, "Open", &MainWinClass::onOpen);
    file->appendItem(3, "Save", &MainWinClass::onSave);
    file->appendItem(4, "Save As", &MainWinClass::onSaveAs);
    file->appendSeparatorItem();
    file->appendItem(5, "Exit", &MainWinClass::onExit);
    auto edit = menuBar->appendPopup("&Edit");
    edit->appendItem(14, "Undo", &MainWinClass::onUndo);
    edit->appendItem(15, "Redo", &MainWinClass::onRedo);
    edit->appendItem(6, "Delete", &MainWinClass::onDelete);
    edit->appendItem(16, "Select All", &MainWinClass::onSelectAll);
    edit->appendItem(7, "Level Properties", &MainWinClass::onLevelProperties);
    auto view = menuBar->appendPopup("&View");
    view->appendCheckedItem(8, "Tools", &MainWinClass::onToggleTools);
    view->appendCheckedItem(9, "Turbo mode", &MainWinClass::onToggleTurbo);
    view->appendItem(10, "Overview", &MainWinClass::onToggleOverview);
    view->appendItem(11, "Find block", &MainWinClass::onFindBlock);
    view->appendItem(12, "Background", &MainWinClass::onBackground);
    auto help = menuBar->appendPopup("&Help");
    help->appendItem(13, "About", &MainWinClass::onAbout);
    menuBar->attach();

    glWin = new OpenGLWin(this, this);
    glWin->build();
    toolWin = new ToolWin(this, this);
    toolWin->build();

    setSizedHandler(&MainWinClass::onSized);
    setKeyPressedHandler(&MainWinClass::onKeyPressed);
    setFocusHandler(&MainWinClass::onFocus);
    setClosingHandler(&MainWinClass::onClosing);

    state->document.history().markSaved();
    layout();
}

void MainWinClass::layout() {
    RECT client{};
    GetClientRect(handle(), &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    // The panel's own visibility, whatever the main window's state (minimised, not yet shown).
    if (!toolWin || !(GetWindowLongA(toolWin->handle(), GWL_STYLE) & WS_VISIBLE)) {
        if (glWin)
            glWin->setBounds(0, 0, w, h, true);
        return;
    }
    if (glWin)
        glWin->setBounds(0, 0, w - kToolPanelWidth, h, true);
    const bool wide = w > kToolPanelWidth;
    toolWin->setBounds(wide ? w - kToolPanelWidth : 0, 0, wide ? kToolPanelWidth : w, h, true);
}

void MainWinClass::onSized(const SmartWin::SizeEventInfo&) {
    layout();
}

bool MainWinClass::onKeyPressed(int virtualKey) {
    if (GetKeyState(VK_CONTROL) < 0) {
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        if (virtualKey == 'S')
            onSave(menuBar, 0);
        else if (virtualKey == 'Z' && !shift)
            onUndo(menuBar, 0);
        else if (virtualKey == 'Y' || (virtualKey == 'Z' && shift))
            onRedo(menuBar, 0);
        else if (virtualKey == 'A')
            onSelectAll(menuBar, 0);
    }
    return glWin ? glWin->onKeyPressed(virtualKey) : false;
}

void MainWinClass::onFocus() {
    if (glWin)
        glWin->repaint();
}

bool MainWinClass::onPropertiesClosed(MapProperties*) {
    levelPropertiesWindow = nullptr;
    return true;
}

SelectionEnt* MainWinClass::editingEntity() const {
    return glWin ? glWin->editingEntity() : nullptr;
}

void MainWinClass::setTitle(const std::string& name) {
    setText(name + " - " + state->variables.get("editorName")->text);
}

// ---- File ---------------------------------------------------------------------------------------

bool MainWinClass::promptToSave(const char* text, const char* caption) {
    if (state->variables.get("saved")->value != 0)
        return true;
    if (MessageBoxA(handle(), text, caption, MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return true;
    // Going on after a cancelled or failed save would throw away the edits the designer just
    // asked to keep.
    return saveWithDialog();
}

bool MainWinClass::saveWithDialog() {
    auto dialog = createSaveFile();
    dialog.addFilter(kLevelFilter, kLevelPattern);
    dialog.activeFilter(0);
    dialog.setInitialDirectory(dialogFolder(state->variables.get("filePath")->text));
    const std::string chosen = dialog.showDialog();
    if (chosen.empty())
        return false;
    const std::string path = levelSavePath(chosen);
    // The dialog asked about the name as typed; the file really written may be another one.
    if (path != chosen && fileExists(path)) {
        const std::string question = fileNamePart(path) + " already exists.\nDo you want to replace it?";
        if (MessageBoxA(handle(), question.c_str(), "Save As", MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
    }
    return saveTo(path);
}

bool MainWinClass::saveTo(const std::string& path) {
    // A failed write is reported here; the level stays unsaved under its old name.
    const auto write = [&] {
        const FileOutcome written = state->document.save(path, state->brushSets);
        if (!written.done)
            showError(written.message);
        return written.done;
    };
    std::string question;
    GuardedSave result = fileGuard.save(path, false, write, question);
    if (result == GuardedSave::Ask) {
        if (MessageBoxA(handle(), question.c_str(), "Save", MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
        result = fileGuard.save(path, true, write, question);
    }
    if (result != GuardedSave::Saved)
        return false;
    state->variables.get("filePath")->text = path;
    setTitle(fileNamePart(path));
    state->document.history().markSaved();
    return true;
}

bool MainWinClass::loadFrom(const std::string& path) {
    // Taken before the read: a change made while it reads then counts as one made after it.
    const FileStamp stamp = FileStamp::of(path);
    LevelReadReport report;
    SelectionEnt* selection = editingEntity();
    const FileOutcome read = selection ? selection->loadLevel(path, &report)
                                       : state->document.load(path, state->brushSets, &report);
    if (!read.message.empty())
        showError(read.message);
    if (!read.done)
        return false;
    fileGuard.opened(path, stamp, report.notUnderstood());
    return true;
}

void MainWinClass::onNew(MenuPtr, unsigned) {
    if (!promptToSave("Level has been changed\nSave it?", "New Level"))
        return;
    state->document.reset();
    state->camera.x = 0;
    state->camera.y = 0;
    if (glWin)
        glWin->repaint();
    fileGuard.forget();
    state->variables.get("filePath")->text.clear();
    setText("Untitled - " + state->variables.get("editorName")->text);
}

void MainWinClass::onOpen(MenuPtr, unsigned) {
    if (!promptToSave("Level has been changed\nSave it?", "Open Level"))
        return;
    auto dialog = createLoadFile();
    dialog.addFilter(kLevelFilter, kLevelPattern);
    dialog.activeFilter(0);
    dialog.setInitialDirectory(dialogFolder(state->variables.get("filePath")->text));
    const std::string path = dialog.showDialog();
    if (path.empty())
        return;
    if (!loadFrom(path))
        return;  // reported; the level and its name stay as they were
    state->variables.get("filePath")->text = path;
    setTitle(fileNamePart(path));
    state->document.history().startAfresh();
}

void MainWinClass::onSave(MenuPtr, unsigned) {
    const std::string current = state->variables.get("filePath")->text;
    if (current.empty())
        saveWithDialog();
    else
        saveTo(current);
}

void MainWinClass::onSaveAs(MenuPtr, unsigned) {
    saveWithDialog();
}

void MainWinClass::onExit(MenuPtr, unsigned) {
    close(false);  // asks in onClosing
}

bool MainWinClass::onClosing() {
    return promptToSave("Level has been changed.\nSave it?", "Close");
}

void MainWinClass::openLevel(const std::string& path) {
    // A path that leads nowhere (a link loop, a link to nothing, a missing folder) is said so
    // rather than taken for a new level; the editor starts untitled.
    const std::string problem = levelPathProblem(path);
    if (!problem.empty()) {
        showError("Couldn't open \"" + path + "\": " + problem + ".");
        return;
    }
    // A level that does not exist yet is started empty under its name, to be saved there.
    if (fileExists(path)) {
        if (!loadFrom(path))
            return;  // reported; the editor starts untitled
    } else {
        fileGuard.opened(path, FileStamp(), "");
    }
    setTitle(fileNamePart(path));
    state->variables.get("filePath")->text = path;
    state->document.history().startAfresh();
}

// ---- Edit, View, Help ---------------------------------------------------------------------------

void MainWinClass::onUndo(MenuPtr, unsigned) {
    stepHistory(false);
}

void MainWinClass::onRedo(MenuPtr, unsigned) {
    stepHistory(true);
}

void MainWinClass::stepHistory(bool forward) {
    // The editing entity clears its selection first, as the blocks it holds may go.
    if (SelectionEnt* selection = editingEntity())
        forward ? selection->redo() : selection->undo();
    else
        forward ? state->document.history().redo() : state->document.history().undo();
    if (glWin)
        glWin->repaint();
}

void MainWinClass::onDelete(MenuPtr, unsigned) {
    if (SelectionEnt* selection = editingEntity())
        selection->deleteSelected();
}

void MainWinClass::onSelectAll(MenuPtr, unsigned) {
    if (SelectionEnt* selection = editingEntity())
        selection->selectAll();
    if (glWin)
        glWin->repaint();
}

void MainWinClass::onLevelProperties(MenuPtr, unsigned) {
    if (levelPropertiesWindow)
        return;
    levelPropertiesWindow = new MapProperties(this);
    levelPropertiesWindow->build();
    levelPropertiesWindow->setClosingHandler(&MainWinClass::onPropertiesClosed);
}

void MainWinClass::onToggleTools(MenuPtr menu, unsigned id) {
    if (!menu || !toolWin)
        return;
    const bool show = !menu->getCheckedState(id);
    menu->checkItem(id, show);
    ShowWindow(toolWin->handle(), show ? SW_SHOW : SW_HIDE);
    layout();
}

void MainWinClass::onToggleTurbo(MenuPtr menu, unsigned id) {
    // The tick is on while turbo mode is off: the brush panel's image buttons are the fast form.
    const bool ticked = menu->getCheckedState(id);
    menu->checkItem(id, !ticked);
    state->variables.get("turbo")->value = ticked ? 1 : 0;
}

void MainWinClass::onToggleOverview(MenuPtr menu, unsigned id) {
    const bool ticked = menu->getCheckedState(id);
    menu->checkItem(id, !ticked);
    state->variables.get("zoom")->value = ticked ? 0 : 1;
}

void MainWinClass::onFindBlock(MenuPtr, unsigned) {
    RECT client{};
    GetClientRect(handle(), &client);
    const float w = static_cast<float>(client.right - client.left);
    const float h = static_cast<float>(client.bottom - client.top);
    SelectionEnt* selection = editingEntity();
    if (!selection)
        return;
    if (!selection->findBlock()) {
        MessageBoxA(handle(), "No such block", "Find block", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const float scale = state->variables.get("zoom")->value == 1 ? 5.0f : 1.0f;
    state->camera.x -= w * 0.5f * scale;
    state->camera.y -= h * 0.5f * scale;
    if (state->camera.x <= 0)
        state->camera.x = 0;
    if (state->camera.y <= 0)
        state->camera.y = 0;
}

void MainWinClass::onBackground(MenuPtr, unsigned) {
    const SmartWin::WidgetChooseColor::ColorParams chosen = createChooseColor().showDialog();
    if (!chosen.userPressedOk || !glContextCurrent())
        return;
    glClearColor(GetRValue(chosen.color) / 255.0f, GetGValue(chosen.color) / 255.0f,
                 GetBValue(chosen.color) / 255.0f, 0.0f);
}

void MainWinClass::onAbout(MenuPtr, unsigned) {
    const std::string text =
        state->variables.get("editorName")->text + " v1.0 for Project Korvanth.\n\n" + kAuthorLine;
    MessageBoxA(handle(), text.c_str(), "About!", MB_OK | MB_ICONINFORMATION);
}
