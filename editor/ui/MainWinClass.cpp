#include "editor/ui/MainWinClass.h"

#include "editor/document/BlockCells.h"
#include "editor/document/LevelCheck.h"
#include "editor/document/LevelFile.h"
#include "editor/document/MapBlock.h"
#include "editor/document/SelectionEnt.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/framework/GLContext.h"
#include "editor/framework/PlayerFolders.h"
#include "editor/framework/ViewZoom.h"
#include "editor/ui/showError.h"
#include "editor/ui/EditorIcons.h"
#include "editor/ui/BrushInfo.h"
#include "editor/ui/MapProperties.h"
#include "editor/ui/OpenGLWin.h"
#include "editor/ui/ToolWin.h"
#include "editor/ui/VersionInfo.h"
#include "editor/ui/runEditor.h"

#include <GL/gl.h>
#include <boost/filesystem.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <cstdio>

MapProperties* levelPropertiesWindow = nullptr;

namespace {

constexpr const char* kLevelFilter = "Korvanth Level Files";
constexpr const char* kLevelPattern = "*.klf";
constexpr const char* kAuthorLine = "Made by the Project Korvanth team.";
// The Play Difficulty items, and the names the game takes on its command line.
struct Difficulty {
    const char* item;
    const char* argument;
};
constexpr Difficulty kDifficulties[] = {{"Easy", "easy"}, {"Medium", "medium"}, {"Hard", "hard"}};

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

    // The text after a tab names the item's shortcut key, which onKeyPressed carries out.
    menuBar = createMenu();
    auto file = menuBar->appendPopup("&File");
    file->appendItem(kNew, "New", &MainWinClass::onNew);
    file->appendItem(kOpen, "Open", &MainWinClass::onOpen);
    file->appendItem(kSave, "Save\tCtrl+S", &MainWinClass::onSave);
    file->appendItem(kSaveAs, "Save As", &MainWinClass::onSaveAs);
    file->appendItem(kCheckLevel, "Check Level", &MainWinClass::onCheckLevel);
    recentMenu = file->appendPopup("Recent Levels");
    file->appendSeparatorItem();
    file->appendItem(kPlayLevel, "Play Level\tF5", &MainWinClass::onPlayLevel);
    auto difficulty = file->appendPopup("Play Difficulty");
    for (const unsigned id : {kPlayEasy, kPlayMedium, kPlayHard})
        difficulty->appendCheckedItem(id, kDifficulties[id - kPlayEasy].item,
                                      &MainWinClass::onPlayDifficulty);
    difficulty->checkItem(playDifficulty, true);
    file->appendSeparatorItem();
    file->appendItem(kExit, "Exit", &MainWinClass::onExit);
    editMenu = menuBar->appendPopup("&Edit");
    editMenu->appendItem(kUndo, "Undo\tCtrl+Z", &MainWinClass::onUndo);
    editMenu->appendItem(kRedo, "Redo\tCtrl+Y", &MainWinClass::onRedo);
    editMenu->appendItem(kDelete, "Delete\tDel", &MainWinClass::onDelete);
    editMenu->appendItem(kSelectAll, "Select All\tCtrl+A", &MainWinClass::onSelectAll);
    editMenu->appendItem(kSelectAllTypes, "Select All Kinds\tCtrl+Shift+A", &MainWinClass::onSelectAllTypes);
    editMenu->appendItem(kLevelProperties, "Level Properties", &MainWinClass::onLevelProperties);
    editMenu->appendSeparatorItem();
    editMenu->appendItem(kCut, "Cut\tCtrl+X", &MainWinClass::onCut);
    editMenu->appendItem(kCopy, "Copy\tCtrl+C", &MainWinClass::onCopy);
    editMenu->appendItem(kPaste, "Paste\tCtrl+V", &MainWinClass::onPaste);
    editMenu->appendItem(kDuplicate, "Duplicate\tCtrl+D", &MainWinClass::onDuplicate);
    viewMenu = menuBar->appendPopup("&View");
    viewMenu->appendCheckedItem(kTools, "Tools", &MainWinClass::onToggleTools);
    viewMenu->appendCheckedItem(kTurbo, "Turbo mode", &MainWinClass::onToggleTurbo);
    viewMenu->appendItem(kOverview, "Overview", &MainWinClass::onToggleOverview);
    viewMenu->appendItem(kZoomIn, "Zoom In\tCtrl++", &MainWinClass::onZoomIn);
    viewMenu->appendItem(kZoomOut, "Zoom Out\tCtrl+-", &MainWinClass::onZoomOut);
    viewMenu->appendItem(kActualSize, "Actual Size\tCtrl+0", &MainWinClass::onActualSize);
    viewMenu->appendItem(kFindBlock, "Find block", &MainWinClass::onFindBlock);
    viewMenu->appendItem(kBackground, "Background", &MainWinClass::onBackground);
    auto help = menuBar->appendPopup("&Help");
    help->appendItem(kAbout, "About", &MainWinClass::onAbout);
    rebuildRecentMenu();
    menuBar->attach();

    glWin = new OpenGLWin(this, this);
    glWin->build();
    toolWin = new ToolWin(this, this);
    toolWin->build();
    across = createScrollBar();
    across->setScrolledHandler(&MainWinClass::onScrolled);
    SmartWin::CreationSettings upright = SmartWin::WidgetScrollBar::defaultSettings();
    upright.style |= SBS_VERT;
    down = createScrollBar(upright);
    down->setScrolledHandler(&MainWinClass::onScrolled);
    // Along the whole window's bottom, where its fields have room for their texts.
    statusBar = createStatusBar();

    setSizedHandler(&MainWinClass::onSized);
    setKeyPressedHandler(&MainWinClass::onKeyPressed);
    setMouseMoveHandler(&MainWinClass::onPointerMoved);
    setLeftMouseDownHandler(&MainWinClass::onClicked);
    setFocusHandler(&MainWinClass::onFocus);
    setClosingHandler(&MainWinClass::onClosing);

    state->document.history().markSaved();
    layout();
    refreshState();
}

void MainWinClass::layout() {
    RECT client{};
    GetClientRect(handle(), &client);
    const int w = client.right - client.left;
    int h = client.bottom - client.top;
    if (statusBar) {
        statusBar->refreshPosition();
        RECT status{};
        GetWindowRect(statusBar->handle(), &status);
        h = std::max(0, h - (status.bottom - status.top));
    }
    // The panel's own visibility, whatever the main window's state (minimised, not yet shown).
    const bool panel = toolWin && (GetWindowLongA(toolWin->handle(), GWL_STYLE) & WS_VISIBLE);
    const int viewWidth = panel ? w - kToolPanelWidth : w;
    const int bar = kScrollBarSize;
    if (glWin)
        glWin->setBounds(0, 0, std::max(0, viewWidth - bar), std::max(0, h - bar), true);
    if (across)
        across->setBounds(0, std::max(0, h - bar), std::max(0, viewWidth - bar), bar, true);
    if (down)
        down->setBounds(std::max(0, viewWidth - bar), 0, bar, std::max(0, h - bar), true);
    if (!panel)
        return;
    const bool wide = w > kToolPanelWidth;
    toolWin->setBounds(wide ? w - kToolPanelWidth : 0, 0, wide ? kToolPanelWidth : w, h, true);
}

void MainWinClass::onSized(const SmartWin::SizeEventInfo&) {
    layout();
}

bool MainWinClass::onKeyPressed(int virtualKey) {
    if (GetKeyState(VK_CONTROL) < 0) {
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (virtualKey) {
            case 'S': onSave(menuBar, 0); return true;
            case 'Z': shift ? onRedo(menuBar, 0) : onUndo(menuBar, 0); return true;
            case 'Y': onRedo(menuBar, 0); return true;
            case 'A': shift ? onSelectAllTypes(menuBar, 0) : onSelectAll(menuBar, 0); return true;
            case 'X': onCut(menuBar, 0); return true;
            case 'C': onCopy(menuBar, 0); return true;
            case 'V': onPaste(menuBar, 0); return true;
            case 'D': onDuplicate(menuBar, 0); return true;
            // Plus is the key of "=" (with or without Shift), or the number pad's.
            case 0xBB:
            case VK_ADD: onZoomIn(menuBar, 0); return true;
            case 0xBD:
            case VK_SUBTRACT: onZoomOut(menuBar, 0); return true;
            case '0':
            case VK_NUMPAD0: onActualSize(menuBar, 0); return true;
            default: break;
        }
    }
    if (virtualKey == VK_F5) {
        onPlayLevel(menuBar, 0);
        return true;
    }
    if (virtualKey == VK_DELETE || virtualKey == VK_BACK) {
        onDelete(menuBar, 0);
        return true;
    }
    return glWin ? glWin->onKeyPressed(virtualKey) : false;
}

void MainWinClass::onPointerMoved(const SmartWin::MouseEventInfo& mouse) {
    // The window hears of the pointer over its menu bar (above its client area) and its status
    // bar, and over controls that leave it the moves (a box, a label): only the bars take the keys.
    RECT bar{};
    if (statusBar)
        GetWindowRect(statusBar->handle(), &bar);
    POINT at{mouse.x, mouse.y};
    ClientToScreen(handle(), &at);
    if (mouse.y < 0 || (at.y >= bar.top && at.y < bar.bottom && at.x >= bar.left && at.x < bar.right))
        takeKeys();
}

void MainWinClass::onClicked(const SmartWin::MouseEventInfo&) {
    takeKeys();
}

void MainWinClass::takeKeys() {
    const HWND focus = GetFocus();
    if (focus != handle() && (!focus || GetAncestor(focus, GA_ROOT) == handle()))
        SetFocus(handle());
}

void MainWinClass::onScrolled(SmartWin::WidgetScrollBar* bar) {
    takeKeys();
    if (!glWin)
        return;
    const int action = bar->lastAction();
    if (action != SB_PAGELEFT && action != SB_PAGERIGHT) {
        glWin->scrollTo(static_cast<float>(across->position()), static_cast<float>(down->position()));
        return;
    }
    // A click in the trough pages by the view less a cell, so the cells at the view's edge stay
    // in sight, and no further than the bar reaches.
    const bool sideways = bar == across;
    float right, bottom;
    levelEnds(right, bottom);
    const ScrollRange range = scrollRange(sideways, sideways ? right : bottom);
    const int step =
        std::max(1, range.page - static_cast<int>(OpenGLWin::kCell)) * (action == SB_PAGELEFT ? -1 : 1);
    const int to =
        std::clamp(range.position + step, range.first, std::max(range.first, range.last - range.page + 1));
    glWin->scrollTo(sideways ? static_cast<float>(to) : state->camera.x,
                    sideways ? state->camera.y : static_cast<float>(to));
}

void MainWinClass::levelEnds(float& right, float& bottom) const {
    // To the far edge of each block's cell on its type's grid.
    std::vector<std::pair<float, float>> halfCells;
    for (std::uint32_t type = 0; type < state->brushSets.count(); ++type)
        halfCells.emplace_back(static_cast<float>(MapBlock::gridOf(static_cast<int>(type), true)) / 2.0f,
                               static_cast<float>(MapBlock::gridOf(static_cast<int>(type), false)) / 2.0f);
    right = bottom = 0.0f;
    for (const PlacedBlock& block : state->document.blocks()) {
        const std::size_t type = static_cast<std::size_t>(block.record->type);
        const std::pair<float, float> half =
            type < halfCells.size() ? halfCells[type] : std::pair{0.0f, 0.0f};
        right = std::max(right, block.x + half.first);
        bottom = std::max(bottom, block.y + half.second);
    }
}

MainWinClass::ScrollRange MainWinClass::scrollRange(bool sideways, float levelEnd) const {
    // The bar spans the level, from its origin to its end, and the same margin beyond each of its
    // edges; and wherever the view is now.
    constexpr int kMargin = 4 * static_cast<int>(OpenGLWin::kCell);
    const float scale = static_cast<float>(glWin->zoomPercent()) / 100.0f;
    ScrollRange range;
    range.page = static_cast<int>(
        static_cast<float>(state->variables.get(sideways ? "sizeX" : "sizeY")->value) / scale);
    range.position = static_cast<int>(sideways ? state->camera.x : state->camera.y);
    range.first = std::min(-kMargin, range.position);
    range.last = std::max(static_cast<int>(std::ceil(levelEnd)) + kMargin, range.position + range.page) - 1;
    return range;
}

void MainWinClass::refreshScrollBars() {
    if (!glWin || !across || !down)
        return;
    float right, bottom;
    levelEnds(right, bottom);
    const ScrollRange x = scrollRange(true, right), y = scrollRange(false, bottom);
    const int shown[8] = {x.first, x.last, x.page, x.position, y.first, y.last, y.page, y.position};
    if (std::equal(std::begin(shown), std::end(shown), std::begin(shownScroll)))
        return;
    std::copy(std::begin(shown), std::end(shown), std::begin(shownScroll));
    across->setRange(x.first, x.last, x.page, x.position);
    down->setRange(y.first, y.last, y.page, y.position);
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
    titleName = name;
    refreshState();
}

void MainWinClass::nowEditing(const std::string& path) {
    statusNote.clear();
    state->variables.get("filePath")->text = path;
    setTitle(fileNamePart(path));
    // A level named on the command line that is not written yet is listed once it is saved.
    if (!fileExists(path))
        return;
    const std::string absolute = boost::filesystem::absolute(path, startFolder).lexically_normal().string();
    if (!recent.add(absolute)) {
        // Said without stopping the designer: the level itself is fine, only the list could not
        // be kept (on standard error once a run, in the status bar until the next change).
        const std::string problem = "Recent levels not kept: " + recent.problem();
        if (!recentProblemShown)
            std::fprintf(stderr, "%s\n", problem.c_str());
        recentProblemShown = true;
        setNote(problem);
    }
    rebuildRecentMenu();
}

namespace {
// A file name as a menu shows it: "&" would underline the next letter.
std::string menuText(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        shown += c;
        if (c == '&')
            shown += '&';
    }
    return shown;
}
}  // namespace

std::string recentLevelText(const std::vector<std::string>& paths, std::size_t index) {
    const std::string name = fileNamePart(paths[index]);
    std::string text = std::to_string(index + 1) + " " + name;
    // Two levels of one name are told apart by their folders.
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (i != index && fileNamePart(paths[i]) == name) {
            const boost::filesystem::path folder = boost::filesystem::path(paths[index]).parent_path();
            text += "  (" + folder.string() + ")";
            break;
        }
    return menuText(text);
}

void MainWinClass::rebuildRecentMenu() {
    recentMenu->removeItem(kRecentNone);
    for (unsigned i = 0; i < RecentLevels::kKept; ++i)
        recentMenu->removeItem(kRecentFirst + i);
    const std::vector<std::string>& paths = recent.paths();
    if (paths.empty()) {
        recentMenu->appendItem(kRecentNone, "(none)", &MainWinClass::onRecent);
        recentMenu->enableItem(kRecentNone, false);
    }
    for (unsigned i = 0; i < paths.size(); ++i)
        recentMenu->appendItem(kRecentFirst + i, recentLevelText(paths, i), &MainWinClass::onRecent);
}

void MainWinClass::refreshState() {
    game.running();  // a game that has ended takes its copy of the level with it
    const bool saved = state->variables.get("saved")->value != 0;
    const std::string title =
        (saved ? "" : "*") + titleName + " - " + state->variables.get("editorName")->text;
    if (title != shownTitle) {
        shownTitle = title;
        setText(title);
    }
    // A note stands until the level changes (an edit, undo, redo, New, Open).
    if (!statusNote.empty() && state->document.history().revision() != noteRevision)
        statusNote.clear();

    SelectionEnt* selection = editingEntity();
    // A drag under way lands and is undone; a floating paste is taken away.
    const bool canUndo = state->document.history().canUndo() ||
                         (selection && (selection->isMoving() || selection->isFloating()));
    const bool canRedo = state->document.history().canRedo();
    const bool selected = selection && selection->hasSelection();
    const int states = (canUndo ? 1 : 0) | (canRedo ? 2 : 0) | (selected ? 4 : 0);
    if (states != commandStates && editMenu) {
        commandStates = states;
        editMenu->enableItem(kUndo, canUndo);
        editMenu->enableItem(kRedo, canRedo);
        editMenu->enableItem(kDelete, selected);
        editMenu->enableItem(kCut, selected);
        editMenu->enableItem(kCopy, selected);
        editMenu->enableItem(kDuplicate, selected);
    }
    if (selection && toolWin && toolWin->currentBrushPanel() &&
        selection->selectionVersion() != panelSelectionVersion) {
        panelSelectionVersion = selection->selectionVersion();
        toolWin->currentBrushPanel()->showSelection();
    }

    refreshScrollBars();
    if (statusBar) {
        const std::string text = statusText();
        if (text != shownStatus) {
            shownStatus = text;
            statusBar->setText(text);
        }
    }
}

std::string MainWinClass::status() const {
    return statusBar ? statusBar->getText() : std::string();
}

namespace {
std::string cellsText(int cells, int snap) {
    // Cells of a finer grid are the level's cells with a fraction, as many decimals as the grid
    // needs (a tenth for pickups), so the field keeps its width as the pointer moves.
    snap = std::max(1, snap);
    const int cell = static_cast<int>(OpenGLWin::kCell);
    int decimals = 0, scale = 1;
    while (decimals < 3 && snap * scale % cell != 0) {
        ++decimals;
        scale *= 10;
    }
    const long long scaled = static_cast<long long>(cells) * snap * scale / cell;
    std::string text = std::to_string(scaled / scale);
    if (decimals > 0) {
        std::string fraction = std::to_string(scaled % scale);
        text += "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return text;
}
}  // namespace

std::string MainWinClass::statusText() const {
    // One field each (a tab between them): the cell under the pointer, while it is over the level,
    // the scale, the selection's size, and a note (a save's warning). Cells are the level's cells
    // on every tab.
    const int snapX = state->variables.get("snapX")->value, snapY = state->variables.get("snapY")->value;
    std::string text;
    if (glWin && glWin->pointerInside()) {
        const int column = BlockCells::cellOf(glWin->pointerLevelX(), std::max(1, snapX));
        const int row = BlockCells::cellOf(glWin->pointerLevelY(), std::max(1, snapY));
        if (column >= 0 && row >= 0)
            text += "Cell " + cellsText(column, snapX) + ", " + cellsText(row, snapY) + "\t";
    }
    text += std::to_string(glWin ? glWin->zoomPercent() : viewzoom::kActualSize) + "%";
    if (SelectionEnt* selection = editingEntity(); selection && selection->hasSelection()) {
        const SelectionEnt::Extent extent = selection->selectionExtent();
        text += "\t" + std::to_string(extent.blocks) + " selected (" + cellsText(extent.columns, snapX) +
                " x " + cellsText(extent.rows, snapY) + ")";
    }
    if (!statusNote.empty())
        text += "\t" + statusNote;
    return text;
}

void MainWinClass::setNote(const std::string& note) {
    statusNote = note;
    noteRevision = state->document.history().revision();
}

// ---- File ---------------------------------------------------------------------------------------

bool MainWinClass::promptToSave(const char* text, const char* caption) {
    if (state->variables.get("saved")->value != 0)
        return true;
    if (MessageBoxA(handle(), text, caption, MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return true;
    // Going on after a cancelled or failed save would throw away the edits the designer just
    // asked to keep. A level with a file of its own is saved there, as Save does.
    const std::string current = state->variables.get("filePath")->text;
    return current.empty() ? saveWithDialog() : saveTo(current);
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
        // The name a file gives the level is taken only with the file written.
        const std::vector<LevelInfoItem> header = state->document.header();
        if (levelFormatOf(path) == LevelFormat::Level)
            state->document.nameAfterFile(path, state->variables.get("filePath")->text);
        const FileOutcome written = state->document.save(path, state->brushSets);
        if (!written.done) {
            state->document.defineHeader(header);
            showError(written.message);
        }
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
    state->document.history().markSaved();
    nowEditing(path);
    // A warning, not a refusal: a level being built is often not playable yet.
    const std::vector<std::string> problems = levelProblems(state->document.records());
    if (!problems.empty())
        setNote("Saved; " + std::to_string(problems.size()) +
                (problems.size() == 1 ? " problem" : " problems") + ": File > Check Level" +
                (statusNote.empty() ? "" : ". " + statusNote));
    refreshState();
    return true;
}

bool MainWinClass::loadFrom(const std::string& path) {
    // Taken before the read: a change made while it reads then counts as one made after it.
    const FileStamp stamp = FileStamp::of(path);
    LevelReadReport report;
    SelectionEnt* selection = editingEntity();
    const FileOutcome read = selection ? selection->loadLevel(path, &report)
                                       : state->document.load(path, state->brushSets, &report);
    showReportedErrors();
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
    setTitle("Untitled");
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
    openFile(path);
}

void MainWinClass::onRecent(MenuPtr, unsigned id) {
    const std::size_t index = id - kRecentFirst;
    if (index >= recent.paths().size())
        return;
    const std::string path = recent.paths()[index];  // the list changes as it opens
    if (promptToSave("Level has been changed\nSave it?", "Open Level"))
        openFile(path);
}

void MainWinClass::openFile(const std::string& given) {
    // Through a link, the level is the file the link leads to: saves replace that file.
    const std::string path = linkedFileOf(given);
    if (!loadFrom(path))
        return;  // reported; the level and its name stay as they were
    state->document.history().startAfresh();
    nowEditing(path);
}

std::string MainWinClass::problemsText() const {
    const std::vector<std::string> problems = levelProblems(state->document.records());
    // A long list is cut: the first lines show what to mend first.
    constexpr std::size_t kShown = 12;
    std::string text;
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i)
        text += problems[i] + "\n";
    if (problems.size() > kShown)
        text += "... and " + std::to_string(problems.size() - kShown) + " more.\n";
    return text;
}

void MainWinClass::onCheckLevel(MenuPtr, unsigned) {
    const std::string problems = problemsText();
    const std::string text = problems.empty() ? "Nothing keeps the game from playing this level."
                                              : "The game will not play this level well:\n\n" + problems;
    MessageBoxA(handle(), text.c_str(), "Check Level",
                MB_OK | (problems.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));
}

void MainWinClass::onPlayLevel(MenuPtr, unsigned) {
    if (game.running()) {
        setNote("The game is still running");
        return;
    }
    const std::string path = state->variables.get("filePath")->text;
    std::string level = path, copy;
    if (state->variables.get("saved")->value == 0 || path.empty() || !fileExists(path)) {
        const std::string folder = PlayerFolders::levelFolder();
        if (folder.empty()) {
            showError("Couldn't play the level: the player's level folder cannot be made.");
            return;
        }
        // Named after the level's file, and its level named as a save there would name it,
        // which the game's card shows.
        const std::string stem = path.empty() ? "Untitled" : boost::filesystem::path(path).stem().string();
        copy = folder + "/" + stem + "-" + std::to_string(getpid()) + ".klf.play~";
        const FileOutcome written = state->document.saveLevelCopy(copy, path, state->brushSets);
        if (!written.done) {
            showError(written.message);
            return;
        }
        level = copy;
    }
    std::string error;
    if (!game.start(executableFolder() + "/korvanth", level,
                    kDifficulties[playDifficulty - kPlayEasy].argument, copy, error)) {
        if (!copy.empty())
            std::remove(copy.c_str());
        showError(error);
    }
}

void MainWinClass::onPlayDifficulty(MenuPtr menu, unsigned id) {
    if (!menu)
        return;
    menu->checkItem(playDifficulty, false);
    playDifficulty = id;
    menu->checkItem(playDifficulty, true);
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

void MainWinClass::openLevel(const std::string& given) {
    // A path that leads nowhere (a link loop, a link to nothing, a missing folder) is said so
    // rather than taken for a new level; the editor starts untitled.
    const std::string problem = levelPathProblem(given);
    if (!problem.empty()) {
        showError("Couldn't open \"" + given + "\": " + problem + ".");
        return;
    }
    const std::string path = linkedFileOf(given);
    // A level that does not exist yet is started empty under its name, to be saved there.
    if (fileExists(path)) {
        if (!loadFrom(path))
            return;  // reported; the editor starts untitled
    } else {
        fileGuard.opened(path, FileStamp(), "");
    }
    state->document.history().startAfresh();
    nowEditing(path);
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
    if (glWin)
        glWin->repaint();
}

void MainWinClass::onSelectAll(MenuPtr, unsigned) {
    if (SelectionEnt* selection = editingEntity())
        selection->selectAll();
    if (glWin)
        glWin->repaint();
}

void MainWinClass::onSelectAllTypes(MenuPtr, unsigned) {
    if (SelectionEnt* selection = editingEntity())
        selection->selectAllTypes();
    if (glWin)
        glWin->repaint();
}

// The clipboard holds copied blocks as a level file's block list, so that they paste into another
// editor window, or into a text editor as text.
void MainWinClass::onCopy(MenuPtr, unsigned) {
    if (SelectionEnt* selection = editingEntity(); selection && selection->hasSelection())
        win32::copyToClipboard(selection->selectionText());
}

void MainWinClass::onCut(MenuPtr, unsigned) {
    SelectionEnt* selection = editingEntity();
    if (!selection || !selection->hasSelection())
        return;
    onCopy(menuBar, 0);
    onDelete(menuBar, 0);
}

void MainWinClass::onPaste(MenuPtr, unsigned) {
    // The level view takes the text once it is on hand.
    if (glWin)
        win32::pasteFromClipboard(glWin->handle());
}

void MainWinClass::onDuplicate(MenuPtr, unsigned) {
    SelectionEnt* selection = editingEntity();
    if (!selection || !selection->hasSelection())
        return;
    selection->pasteBlocks(selection->selectionText());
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

// The overview is the smallest scale; chosen again it goes back to the actual size.
void MainWinClass::onToggleOverview(MenuPtr, unsigned) {
    if (glWin)
        glWin->zoomTo(
            glWin->zoomPercent() == viewzoom::kSmallest ? viewzoom::kActualSize : viewzoom::kSmallest,
            state->variables.get("sizeX")->value / 2, state->variables.get("sizeY")->value / 2);
}

void MainWinClass::onZoomIn(MenuPtr, unsigned) {
    if (glWin)
        glWin->zoomStep(1);
}

void MainWinClass::onZoomOut(MenuPtr, unsigned) {
    if (glWin)
        glWin->zoomStep(-1);
}

void MainWinClass::onActualSize(MenuPtr, unsigned) {
    if (glWin)
        glWin->actualSize();
}

void MainWinClass::onFindBlock(MenuPtr, unsigned) {
    SelectionEnt* selection = editingEntity();
    if (!selection)
        return;
    if (!selection->findBlock()) {
        MessageBoxA(handle(), "No such block", "Find block", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The block comes to the middle of the view.
    if (glWin)
        glWin->centreOn(state->camera.x, state->camera.y);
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
