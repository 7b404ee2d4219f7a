// The level view: the child window on the left of the main window in which the level is drawn
// with OpenGL and edited with the mouse. It owns the frame driver, turns mouse presses into calls
// of the editing entity by the current tool ("mode") at the pointer's own position, pans with the
// middle button, the wheel and the arrow keys, and is the heartbeat of the message loop: each pass
// renders a frame when the camera moved.
#pragma once

#include "editor/ui/kit/Application.h"
#include "editor/ui/kit/WidgetFactory.h"

#include <cstdint>

class CEngineState;
class CWorld;
class MainWinClass;
class SelectionEnt;
class TarvelGame;

class OpenGLWin : public SmartWin::WidgetFactory<SmartWin::WidgetChildWindow>, public SmartWin::HeartBeat {
public:
    // The main window passes itself as both arguments.
    OpenGLWin(SmartWin::Widget* parent, MainWinClass* mainWindow);
    ~OpenGLWin() override = default;

    // Creates the native window (and with it the OpenGL context and the frame driver), then
    // subscribes the view's events.
    void build();

    void onCreated(const SmartWin::CreationSettings& settings);
    void onSized(const SmartWin::SizeEventInfo& size);
    void onPainting(SmartWin::PaintCanvas& canvas);
    bool onClosing();
    void onMouseMove(const SmartWin::MouseEventInfo& mouse);
    void onLeftDown(const SmartWin::MouseEventInfo& mouse);
    void onRightDown(const SmartWin::MouseEventInfo& mouse);
    void onMiddleDown(const SmartWin::MouseEventInfo& mouse);
    void onMiddleUp(const SmartWin::MouseEventInfo& mouse);
    void onButtonUp(const SmartWin::MouseEventInfo& mouse);
    void onWheel(const SmartWin::WheelEventInfo& wheel);
    bool onKeyPressed(int virtualKey);

    void tick() override;

    // Invalidates the whole client area and updates it at once, which renders a frame.
    void repaint();
    TarvelGame* driver() const { return frameDriver; }
    // The tool that edits the level in this view; null before the frame driver made it.
    SelectionEnt* editingEntity() const;

    HGLRC glContext = nullptr;
    HDC deviceContext = nullptr;
    std::int32_t lastCameraX = 0;
    std::int32_t lastCameraY = 0;
    std::int32_t lastCursorX = 0;
    std::int32_t lastCursorY = 0;
    std::int32_t panAnchorX = 0;
    std::int32_t panAnchorY = 0;

    // How far one notch of the wheel scrolls, in pixels of the view.
    static constexpr float kWheelStep = 48.0f;

private:
    void renderFrame();
    // Takes the event's position as the mouse's and puts the cursor under it.
    void pointAt(const SmartWin::MouseEventInfo& mouse, SelectionEnt* selection);
    // What the left and right buttons do where the cursor is.
    void leftAction(SelectionEnt& selection);
    void rightAction(SelectionEnt& selection);
    void focusMainWindow();
    bool zoomed() const;
    void clampCamera();

    MainWinClass* mainWindow;
    // The level point under the pointer at the last mouse event, where a drag continues from.
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    TarvelGame* frameDriver = nullptr;
    CEngineState* state;
    CWorld* world;
};
