// The level view: the child window on the left of the main window in which the level is drawn
// with OpenGL and edited with the mouse. It owns the frame driver, turns mouse presses into calls
// of the editing entity by the current tool ("mode") at the pointer's own position, pans with the
// middle button, the wheel (the same way on the screen at every scale) and the arrow keys (by
// whole cells), zooms in steps (Ctrl with the wheel, about the pointer; the view may go up to a
// view beyond the level's left and top edges), and is the heartbeat of the message loop: each pass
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
    void onLeftUp(const SmartWin::MouseEventInfo& mouse);
    void onButtonUp(const SmartWin::MouseEventInfo& mouse);
    void onWheel(const SmartWin::WheelEventInfo& wheel);
    void onMouseLeave();
    // A paste's text is on hand: its blocks float under the pointer until a click drops them.
    void onClipboardText();
    bool onKeyPressed(int virtualKey);

    // Sets the scale (a percentage, held to the steps' range) keeping the level point under the
    // view's client point (x, y) where it is.
    void zoomTo(int percent, int x, int y);
    // Steps in (direction > 0) or out about the pointer, or about the middle of the view while
    // the pointer is elsewhere.
    void zoomStep(int direction);
    // The actual size about the pointer (the middle of the view while the pointer is elsewhere),
    // the camera on the cells' edges.
    void actualSize();
    int zoomPercent() const;
    // Puts the level point in the middle of the view, as near as the level's left and top edges
    // allow.
    void centreOn(float x, float y);
    // Puts the view's top-left corner at the level point (the scroll bars).
    void scrollTo(float x, float y);
    // Moves the camera by whole cells, onto the cells' edges.
    void moveByCells(int columns, int rows);
    // The level point under the pointer, and whether the pointer is over the view.
    bool pointerInside() const { return inside; }
    float pointerLevelX() const { return pointerX; }
    float pointerLevelY() const { return pointerY; }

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

    // What one arrow key moves by, in level units: a tile's cell, the level's own grid.
    static constexpr float kCell = 50.0f;
    // What one notch of the wheel moves by, in pixels of the screen: three cells at the actual size.
    static constexpr float kWheelNotch = 3.0f * kCell;

private:
    void renderFrame();
    // Whether the level's blocks or the selection changed since the last frame drawn.
    bool levelChangedSinceDrawn() const;
    // Takes the event's position as the mouse's and puts the cursor under it.
    void pointAt(const SmartWin::MouseEventInfo& mouse, SelectionEnt* selection);
    // What the left button does where the cursor is: on its press, or as it enters another cell.
    void leftAction(SelectionEnt& selection, bool press);
    void rightAction(SelectionEnt& selection);
    void focusMainWindow();
    float scale() const;
    // Whole level units, at most a view left of or above the level's origin.
    void settleCamera();
    // Puts the cursor and the pointer's level point under the pointer again after the camera or
    // the scale changed.
    void followCamera();
    // The cursor shows while the pointer is over the view, and not in Select mode, where the
    // pointer is the plain arrow.
    void showCursor();

    MainWinClass* mainWindow;
    // The level point under the pointer at the last mouse event, where a drag continues from.
    float pointerX = 0.0f;
    float pointerY = 0.0f;
    // The pointer's client point at the last mouse event, and whether it is over the view.
    int clientX = 0;
    int clientY = 0;
    bool inside = false;
    // Where a middle-button pan started: the camera then, in level units.
    float panStartX = 0.0f;
    float panStartY = 0.0f;
    // The camera and the scale the pointer's level point was last worked out for.
    float shownCameraX = 0.0f;
    float shownCameraY = 0.0f;
    std::int32_t shownZoom = 0;
    // The document's revision and the selection's version the last frame drew.
    std::uint64_t drawnRevision = 0;
    unsigned drawnSelection = 0;
    TarvelGame* frameDriver = nullptr;
    CEngineState* state;
    CWorld* world;
};
