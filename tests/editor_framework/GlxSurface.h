// Gives any window handle of the stand-in layer one off-screen GLX surface of a fixed size on
// the X display (Xvfb in CI), so the frame renderer draws real pixels without a window.
#pragma once

#include "platform/win32/win32.h"

#include <GL/glx.h>

class TarvelGame;

class GlxSurface : public win32::GlProvider {
public:
    GlxSurface(int width, int height) : width(width), height(height) {}
    ~GlxSurface() override;
    // False when there is no display with GLX.
    bool open();
    // The frame driver started on this surface (set as the GL provider) through a level-view
    // window, with the level view's projection: origin top left, y down, one unit per pixel.
    // Null when no context could be made. The caller deletes it, then destroys the window.
    TarvelGame* startFrameDriver(HWND& view);

    int choosePixelFormat(HWND, const PIXELFORMATDESCRIPTOR&) override { return 1; }
    bool setPixelFormat(HWND, int, const PIXELFORMATDESCRIPTOR&) override { return true; }
    void* createContext(HWND) override;
    bool makeCurrent(HWND, void* native) override;
    void deleteContext(void* native) override;
    bool swapBuffers(HWND) override;

    const int width, height;
    Display* display = nullptr;
    GLXFBConfig config = nullptr;
    GLXPbuffer surface = 0;
};
