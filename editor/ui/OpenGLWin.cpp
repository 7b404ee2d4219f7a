#include "editor/ui/OpenGLWin.h"

#include "editor/ui/showError.h"

#include "editor/document/SelectionEnt.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/GLContext.h"
#include "editor/framework/TarvelGame.h"
#include "editor/framework/ViewZoom.h"
#include "editor/ui/MainWinClass.h"

#include <GL/gl.h>

#include <cmath>

OpenGLWin::OpenGLWin(SmartWin::Widget* parent, MainWinClass* owner)
    : WidgetFactory(parent), mainWindow(owner), state(CEngineState::instance()), world(CWorld::instance()) {}

void OpenGLWin::build() {
    SmartWin::CreationSettings settings = defaultSettings();
    settings.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // WM_CREATE arrives while the native window is being made, so this comes first.
    setCreatedHandler(&OpenGLWin::onCreated);
    createWindow(settings);
    setClientEdge(true);

    setSizedHandler(&OpenGLWin::onSized);
    setPaintingHandler(&OpenGLWin::onPainting);
    setClosingHandler(&OpenGLWin::onClosing);
    setMouseMoveHandler(&OpenGLWin::onMouseMove);
    setLeftMouseDownHandler(&OpenGLWin::onLeftDown);
    setRightMouseDownHandler(&OpenGLWin::onRightDown);
    setMiddleMouseDownHandler(&OpenGLWin::onMiddleDown);
    setMiddleMouseUpHandler(&OpenGLWin::onMiddleUp);
    setLeftMouseUpHandler(&OpenGLWin::onLeftUp);
    setRightMouseUpHandler(&OpenGLWin::onButtonUp);
    setMouseWheelHandler(&OpenGLWin::onWheel);
    setMouseLeaveHandler(&OpenGLWin::onMouseLeave);
    setClipboardTextHandler(&OpenGLWin::onClipboardText);
    setKeyPressedHandler(&OpenGLWin::onKeyPressed);

    repaint();
}

void OpenGLWin::repaint() {
    InvalidateRect(handle(), nullptr, TRUE);
    UpdateWindow(handle());
}

void OpenGLWin::renderFrame() {
    if (!frameDriver)
        return;
    drawnRevision = state->document.history().revision();
    const SelectionEnt* selection = editingEntity();
    drawnSelection = selection ? selection->selectionVersion() : 0;
    frameDriver->frame();
}

bool OpenGLWin::levelChangedSinceDrawn() const {
    const SelectionEnt* selection = editingEntity();
    return state->document.history().revision() != drawnRevision ||
           (selection ? selection->selectionVersion() : 0) != drawnSelection;
}

SelectionEnt* OpenGLWin::editingEntity() const {
    return dynamic_cast<SelectionEnt*>(state->findEntity("selection"));
}

void OpenGLWin::focusMainWindow() {
    SetFocus(mainWindow->handle());
}

float OpenGLWin::scale() const {
    return viewzoom::scaleOf(state->variables.get("zoom")->value);
}

int OpenGLWin::zoomPercent() const {
    return static_cast<int>(std::lround(scale() * 100.0f));
}

void OpenGLWin::settleCamera() {
    // Up to a view beyond the level's left and top edges, so any point of the level can be zoomed
    // about and brought to any place of the view.
    const float s = scale();
    const float leftmost = -std::floor(static_cast<float>(state->variables.get("sizeX")->value) / s);
    const float topmost = -std::floor(static_cast<float>(state->variables.get("sizeY")->value) / s);
    state->camera.x = std::max(leftmost, std::round(state->camera.x));
    state->camera.y = std::max(topmost, std::round(state->camera.y));
}

void OpenGLWin::showCursor() {
    SelectionEnt* selection = editingEntity();
    if (!selection || !selection->cursor)
        return;
    // Nothing can be placed left of or above the level.
    const bool show = inside && state->variables.get("mode")->value != 2 && selection->position.x >= 0.0f &&
                      selection->position.y >= 0.0f;
    if (selection->cursor->visible != show) {
        selection->cursor->visible = show;
        renderFrame();
    }
}

void OpenGLWin::onCreated(const SmartWin::CreationSettings&) {
    frameDriver = new TarvelGame();
    frameDriver->COpenGL::init(handle(), deviceContext, glContext);
    frameDriver->init();
    // The editing entity registers itself as "selection"; the world owns it from here on.
    CWorld::instance()->entities.add(new SelectionEnt(state->document));
}

void OpenGLWin::onSized(const SmartWin::SizeEventInfo& size) {
    if (glContextCurrent()) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, size.width, size.height, 0, -1, 1024);
        glViewport(0, 0, size.width, size.height);
        glMatrixMode(GL_MODELVIEW);
    }
    if (frameDriver)
        frameDriver->resize(size.width, size.height);
    repaint();
}

void OpenGLWin::onPainting(SmartWin::PaintCanvas&) {
    renderFrame();
}

bool OpenGLWin::onClosing() {
    // Deleting the frame driver ends the world and the engine state with it; nothing sends the
    // view a close in a normal run.
    delete frameDriver;
    frameDriver = nullptr;
    return true;
}

void OpenGLWin::pointAt(const SmartWin::MouseEventInfo& mouse, SelectionEnt* selection) {
    clientX = mouse.x;
    clientY = mouse.y;
    inside = true;
    // The level point under the pixel as the view draws it (the camera on whole pixels); the
    // camera is in whole units, so the mouse's offset from it in whole units keeps the cell.
    const float s = scale();
    pointerX = std::floor(state->camera.x * s) / s + static_cast<float>(mouse.x) / s;
    pointerY = std::floor(state->camera.y * s) / s + static_cast<float>(mouse.y) / s;
    state->variables.get("mouseX")->value = static_cast<std::int32_t>(std::floor(pointerX - state->camera.x));
    state->variables.get("mouseY")->value = static_cast<std::int32_t>(std::floor(pointerY - state->camera.y));
    if (selection) {
        selection->followMouse();
        lastCursorX = static_cast<std::int32_t>(selection->position.x);
        lastCursorY = static_cast<std::int32_t>(selection->position.y);
    }
    showCursor();
}

void OpenGLWin::leftAction(SelectionEnt& selection, bool press) {
    switch (state->variables.get("mode")->value) {
        case 0: selection.placeBlock(); break;
        case 1: selection.eraseBlock(); break;
        case 2:
            if (!press) {
                // A drag goes on as it began: a band follows the cursor, a move moves.
                if (selection.isMoving())
                    selection.moveSelection();
            } else if (selection.hasSelection() && SmartWin::ctrlDown() && !SmartWin::shiftDown()) {
                selection.beginMove();
            } else {
                // Shift keeps the selection; Ctrl with Shift bands blocks of every type.
                const bool shift = SmartWin::shiftDown();
                if (!shift)
                    selection.clearSelection();
                selection.beginRectSelect(shift && SmartWin::ctrlDown());
            }
            break;
        default: break;
    }
}

void OpenGLWin::rightAction(SelectionEnt& selection) {
    switch (state->variables.get("mode")->value) {
        case 0: selection.eraseBlock(); break;
        case 2: selection.clearSelection(); break;
        default: break;
    }
}

// A press acts where it happened, whatever the last move left the cursor at, and starts a stroke:
// what the button does until it is let go is one step of the history.
void OpenGLWin::onLeftDown(const SmartWin::MouseEventInfo& mouse) {
    focusMainWindow();
    SelectionEnt* selection = editingEntity();
    pointAt(mouse, selection);
    if (selection && selection->isFloating()) {
        // The click drops a paste where it floats; it does nothing else.
        selection->update();
        selection->dropFloating();
    } else if (selection) {
        selection->beginStroke();
        leftAction(*selection, true);
    }
    renderFrame();
}

void OpenGLWin::onRightDown(const SmartWin::MouseEventInfo& mouse) {
    focusMainWindow();
    SelectionEnt* selection = editingEntity();
    pointAt(mouse, selection);
    if (selection && selection->isFloating()) {
        // The paste is taken away; it does nothing else.
        selection->discardFloating();
    } else if (selection) {
        selection->beginStroke();
        rightAction(*selection);
    }
    renderFrame();
}

// The band selects and the move lands as the button goes up, and the frame drawn now shows it.
void OpenGLWin::onLeftUp(const SmartWin::MouseEventInfo& mouse) {
    if (SelectionEnt* selection = editingEntity()) {
        if (selection->rectSelecting || selection->isMoving()) {
            // Let go over the view, the drag ends where the button went up; elsewhere, in the
            // cell the pointer last showed.
            RECT client{};
            GetClientRect(handle(), &client);
            if (mouse.x >= 0 && mouse.y >= 0 && mouse.x < client.right && mouse.y < client.bottom)
                pointAt(mouse, selection);
            selection->release();
        }
        selection->endStroke();
    }
    renderFrame();
}

void OpenGLWin::onButtonUp(const SmartWin::MouseEventInfo&) {
    if (SelectionEnt* selection = editingEntity())
        selection->endStroke();
}

void OpenGLWin::onMiddleDown(const SmartWin::MouseEventInfo& mouse) {
    focusMainWindow();
    panAnchorX = mouse.x;
    panAnchorY = mouse.y;
    panStartX = state->camera.x;
    panStartY = state->camera.y;
    renderFrame();
}

void OpenGLWin::onMiddleUp(const SmartWin::MouseEventInfo&) {
    panAnchorX = 0;
    panAnchorY = 0;
}

void OpenGLWin::onMouseMove(const SmartWin::MouseEventInfo& mouse) {
    // The mouse first, then the frame: the cursor drawn, and anything a held button does, is
    // where the pointer is now.
    mainWindow->takeKeys();
    const float fromX = pointerX, fromY = pointerY;
    const std::int32_t oldX = lastCursorX, oldY = lastCursorY;
    SelectionEnt* selection = editingEntity();
    pointAt(mouse, selection);

    if (selection && (lastCursorX != oldX || lastCursorY != oldY)) {
        // A held button acts once in each cell the pointer enters; painting and erasing take
        // every cell crossed on the way, however fast the pointer went.
        const std::int32_t mode = state->variables.get("mode")->value;
        if (mouse.button == SmartWin::MouseButton::left) {
            if (mode == 0 || mode == 1)
                selection->strokeFrom(fromX, fromY, mode == 1);
            else
                leftAction(*selection, false);
        } else if (mouse.button == SmartWin::MouseButton::right) {
            if (mode == 0)
                selection->strokeFrom(fromX, fromY, true);
            else
                rightAction(*selection);
        }
    }

    if (mouse.button == SmartWin::MouseButton::middle) {
        // Measured from where the pan started, so a slow drag at a large scale still moves.
        state->camera.x = panStartX + static_cast<float>(panAnchorX - mouse.x) / scale();
        state->camera.y = panStartY + static_cast<float>(panAnchorY - mouse.y) / scale();
        settleCamera();
    }
    renderFrame();
}

void OpenGLWin::onClipboardText() {
    if (SelectionEnt* selection = editingEntity())
        selection->pasteBlocks(win32::clipboardText());
    renderFrame();
}

void OpenGLWin::onMouseLeave() {
    inside = false;
    showCursor();
}

// The wheel scrolls the view the same way on the screen at every scale (three cells a notch at
// the actual size), up and down, sideways with Shift (or a sideways wheel); with Ctrl it zooms
// about the pointer.
void OpenGLWin::onWheel(const SmartWin::WheelEventInfo& wheel) {
    const int notches = wheel.delta / WHEEL_DELTA;
    if (notches == 0)
        return;
    if (wheel.ctrl && !wheel.sideways) {
        zoomStep(notches);
        return;
    }
    const float way = static_cast<float>(notches) * kWheelNotch / scale();
    if (wheel.sideways)
        state->camera.x += way;
    else if (wheel.shift)
        state->camera.x -= way;
    else
        state->camera.y -= way;
    settleCamera();
}

void OpenGLWin::moveByCells(int columns, int rows) {
    const auto along = [](float at, int cells) {
        if (cells == 0)
            return at;
        // From a camera between two cells' edges the first step goes to the next edge.
        const float from = cells > 0 ? std::floor(at / kCell) : std::ceil(at / kCell);
        return (from + static_cast<float>(cells)) * kCell;
    };
    state->camera.x = along(state->camera.x, columns);
    state->camera.y = along(state->camera.y, rows);
    settleCamera();
}

void OpenGLWin::zoomTo(int percent, int x, int y) {
    const float before = scale();
    const float after = viewzoom::scaleOf(percent);
    const float levelX = std::floor(state->camera.x * before) / before + static_cast<float>(x) / before;
    const float levelY = std::floor(state->camera.y * before) / before + static_cast<float>(y) / before;
    state->variables.get("zoom")->value = static_cast<std::int32_t>(std::lround(after * 100.0f));
    state->camera.x = levelX - static_cast<float>(x) / after;
    state->camera.y = levelY - static_cast<float>(y) / after;
    settleCamera();
    followCamera();
    repaint();
}

void OpenGLWin::actualSize() {
    const int x = inside ? clientX : state->variables.get("sizeX")->value / 2;
    const int y = inside ? clientY : state->variables.get("sizeY")->value / 2;
    const float s = scale();
    const float levelX = std::floor(state->camera.x * s) / s + static_cast<float>(x) / s;
    const float levelY = std::floor(state->camera.y * s) / s + static_cast<float>(y) / s;
    zoomTo(viewzoom::kActualSize, x, y);
    // The camera on the cells' edges, the cell about which it zoomed still under the point: of
    // the cells' edges one lies within a cell's width of any place.
    const auto onEdge = [](float level, int client) {
        const float cell = std::floor(level / kCell) * kCell;
        return std::ceil((cell - static_cast<float>(client)) / kCell) * kCell;
    };
    state->camera.x = onEdge(levelX, x);
    state->camera.y = onEdge(levelY, y);
    settleCamera();
    followCamera();
    repaint();
}

void OpenGLWin::followCamera() {
    // The cursor, the status bar and a drag go on from the cell now under the pointer.
    if (SelectionEnt* selection = editingEntity(); selection && inside)
        pointAt(SmartWin::MouseEventInfo(0, MAKELPARAM(clientX, clientY)), selection);
    shownCameraX = state->camera.x;
    shownCameraY = state->camera.y;
    shownZoom = state->variables.get("zoom")->value;
}

void OpenGLWin::zoomStep(int direction) {
    int percent = zoomPercent();
    for (int i = 0; i < std::abs(direction); ++i)
        percent = viewzoom::step(percent, direction);
    if (inside)
        zoomTo(percent, clientX, clientY);
    else
        zoomTo(percent, state->variables.get("sizeX")->value / 2, state->variables.get("sizeY")->value / 2);
}

void OpenGLWin::scrollTo(float x, float y) {
    state->camera.x = x;
    state->camera.y = y;
    settleCamera();
}

void OpenGLWin::centreOn(float x, float y) {
    const float s = scale();
    state->camera.x = std::max(0.0f, x - static_cast<float>(state->variables.get("sizeX")->value) * 0.5f / s);
    state->camera.y = std::max(0.0f, y - static_cast<float>(state->variables.get("sizeY")->value) * 0.5f / s);
    settleCamera();
}

bool OpenGLWin::onKeyPressed(int virtualKey) {
    bool handled = true;
    switch (virtualKey) {
        case VK_ESCAPE:
            // Escape takes a floating paste away; without one it goes home as Home does.
            if (SelectionEnt* selection = editingEntity(); selection && selection->isFloating()) {
                selection->discardFloating();
                renderFrame();
                break;
            }
            [[fallthrough]];
        case VK_HOME:
            state->camera.x = 0;
            state->camera.y = 0;
            break;
        case VK_LEFT: moveByCells(-1, 0); break;
        case VK_UP: moveByCells(0, -1); break;
        case VK_RIGHT: moveByCells(1, 0); break;
        case VK_DOWN: moveByCells(0, 1); break;
        case VK_SHIFT: return false;
        default:
            // A key that types a character is taken, so it gets no default processing.
            handled = SmartWin::keyToChar(virtualKey) != 0;
            break;
    }
    return handled;
}

void OpenGLWin::tick() {
    // The main window (and this view with it) may be gone while the loop ends.
    if (!IsWindow(handle()))
        return;
    // A picture the level needed and could not load (a block's, the cursor's) is said between
    // messages, never in the middle of an edit.
    showReportedErrors();
    // However the view moved (keys, wheel, bars, a pan, Find block, New), what the pointer is over
    // follows before the state is shown.
    if (state->camera.x != shownCameraX || state->camera.y != shownCameraY ||
        state->variables.get("zoom")->value != shownZoom)
        followCamera();
    showCursor();
    mainWindow->refreshState();
    // A change made by a panel, a menu or a key shows in the frame drawn now, whatever the pointer.
    const std::int32_t x = static_cast<std::int32_t>(state->camera.x);
    const std::int32_t y = static_cast<std::int32_t>(state->camera.y);
    if (x != lastCameraX || y != lastCameraY || levelChangedSinceDrawn())
        renderFrame();
    lastCameraX = x;
    lastCameraY = y;
}
