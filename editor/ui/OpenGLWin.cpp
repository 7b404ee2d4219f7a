#include "editor/ui/OpenGLWin.h"

#include "editor/document/SelectionEnt.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/GLContext.h"
#include "editor/framework/TarvelGame.h"
#include "editor/ui/MainWinClass.h"

#include <GL/gl.h>

namespace {

constexpr float kKeyPanStep = 8.0f;
constexpr int kOverviewScale = 5;

}  // namespace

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
    setLeftMouseUpHandler(&OpenGLWin::onButtonUp);
    setRightMouseUpHandler(&OpenGLWin::onButtonUp);
    setMouseWheelHandler(&OpenGLWin::onWheel);
    setKeyPressedHandler(&OpenGLWin::onKeyPressed);

    repaint();
}

void OpenGLWin::repaint() {
    InvalidateRect(handle(), nullptr, TRUE);
    UpdateWindow(handle());
}

void OpenGLWin::renderFrame() {
    if (frameDriver)
        frameDriver->frame();
}

SelectionEnt* OpenGLWin::editingEntity() const {
    return dynamic_cast<SelectionEnt*>(state->findEntity("selection"));
}

void OpenGLWin::focusMainWindow() {
    SetFocus(mainWindow->handle());
}

bool OpenGLWin::zoomed() const {
    return state->variables.get("zoom")->value == 1;
}

void OpenGLWin::clampCamera() {
    if (state->camera.x < 0)
        state->camera.x = 0;
    if (state->camera.y < 0)
        state->camera.y = 0;
}

void OpenGLWin::onCreated(const SmartWin::CreationSettings&) {
    frameDriver = new TarvelGame();
    frameDriver->COpenGL::init(handle(), deviceContext, glContext);
    frameDriver->init();
    // The editing entity registers itself as "selection"; the world owns it from here on.
    CWorld::instance()->addEntity(new SelectionEnt(state->document));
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
    const int scale = zoomed() ? kOverviewScale : 1;
    state->variables.get("mouseX")->value = mouse.x * scale;
    state->variables.get("mouseY")->value = mouse.y * scale;
    pointerX = static_cast<float>(mouse.x * scale) + state->camera.x;
    pointerY = static_cast<float>(mouse.y * scale) + state->camera.y;
    if (selection) {
        selection->followMouse();
        lastCursorX = static_cast<std::int32_t>(selection->position.x);
        lastCursorY = static_cast<std::int32_t>(selection->position.y);
    }
}

void OpenGLWin::leftAction(SelectionEnt& selection) {
    switch (state->variables.get("mode")->value) {
        case 0: selection.placeBlock(); break;
        case 1: selection.eraseBlock(); break;
        case 2:
            if (selection.hasSelection() && SmartWin::ctrlDown()) {
                if (selection.isMoving())
                    selection.moveSelection();
                else
                    selection.beginMove();
            } else {
                if (!SmartWin::shiftDown())
                    selection.clearSelection();
                selection.beginRectSelect();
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
    if (selection) {
        selection->beginStroke();
        leftAction(*selection);
    }
    renderFrame();
}

void OpenGLWin::onRightDown(const SmartWin::MouseEventInfo& mouse) {
    focusMainWindow();
    SelectionEnt* selection = editingEntity();
    pointAt(mouse, selection);
    if (selection) {
        selection->beginStroke();
        rightAction(*selection);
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
    renderFrame();
}

void OpenGLWin::onMiddleUp(const SmartWin::MouseEventInfo&) {
    panAnchorX = 0;
    panAnchorY = 0;
}

void OpenGLWin::onMouseMove(const SmartWin::MouseEventInfo& mouse) {
    // The mouse first, then the frame: the cursor drawn, and anything a held button does, is
    // where the pointer is now.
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
                leftAction(*selection);
        } else if (mouse.button == SmartWin::MouseButton::right) {
            if (mode == 0)
                selection->strokeFrom(fromX, fromY, true);
            else
                rightAction(*selection);
        }
    }

    if (mouse.button == SmartWin::MouseButton::middle) {
        const int scale = zoomed() ? kOverviewScale : 1;
        const int dx = (panAnchorX - mouse.x) * scale;
        const int dy = (panAnchorY - mouse.y) * scale;
        if (dx != 0 || dy != 0) {
            state->camera.x += static_cast<float>(dx);
            state->camera.y += static_cast<float>(dy);
        }
        clampCamera();
        panAnchorX = mouse.x;
        panAnchorY = mouse.y;
    }
    renderFrame();
}

// The wheel scrolls the view up and down, sideways with Shift (or a sideways wheel).
void OpenGLWin::onWheel(const SmartWin::WheelEventInfo& wheel) {
    const float step =
        kWheelStep * (zoomed() ? kOverviewScale : 1) * static_cast<float>(wheel.delta) / WHEEL_DELTA;
    if (wheel.sideways)
        state->camera.x += step;
    else if (wheel.shift)
        state->camera.x -= step;
    else
        state->camera.y -= step;
    clampCamera();
}

bool OpenGLWin::onKeyPressed(int virtualKey) {
    bool handled = true;
    switch (virtualKey) {
        case VK_ESCAPE:
        case VK_HOME:
            state->camera.x = 0;
            state->camera.y = 0;
            break;
        case VK_LEFT: state->camera.x -= kKeyPanStep; break;
        case VK_UP: state->camera.y -= kKeyPanStep; break;
        case VK_RIGHT: state->camera.x += kKeyPanStep; break;
        case VK_DOWN: state->camera.y += kKeyPanStep; break;
        case VK_SHIFT: return false;
        default:
            // A key that types a character is taken, so it gets no default processing.
            handled = SmartWin::keyToChar(virtualKey) != 0;
            break;
    }
    if (handled)
        clampCamera();
    return handled;
}

void OpenGLWin::tick() {
    const std::int32_t x = static_cast<std::int32_t>(state->camera.x);
    const std::int32_t y = static_cast<std::int32_t>(state->camera.y);
    if ((x != lastCameraX || y != lastCameraY) && frameDriver)
        renderFrame();
    lastCameraX = x;
    lastCameraY = y;
}
