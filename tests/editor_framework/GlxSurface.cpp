/*
 * Implements the win32::GlProvider hooks with one off-screen GLX pbuffer on an X display, so
 * frames render without a window. open() must succeed first, because it fills display, config and
 * surface, which the context hooks and the destructor use. The window handles passed to the hooks
 * are ignored, so each context draws into the same pbuffer. startFrameDriver creates a level-view
 * window, initialises a TarvelGame on it and sets up the top-left, y-down projection.
 */
#include "tests/editor_framework/GlxSurface.h"

#include "editor/framework/TarvelGame.h"

#include <GL/gl.h>

bool GlxSurface::open() {
    display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // Asks for a pbuffer-capable RGBA config with 8 bits per colour and a 16-bit depth buffer;
    // None ends the list.
    const int attributes[] = {GLX_DRAWABLE_TYPE,
                              GLX_PBUFFER_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_DEPTH_SIZE,
                              16,
                              None};
    int count = 0;
    // The returned array belongs to the caller and is freed with XFree, which is why the first
    // config is copied out before that.
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    // On failure the display stays open; the destructor closes it.
    if (!configs || count == 0)
        return false;
    config = configs[0];
    XFree(configs);
    const int size[] = {GLX_PBUFFER_WIDTH, width, GLX_PBUFFER_HEIGHT, height, None};
    surface = glXCreatePbuffer(display, config, size);
    return surface != 0;
}

// The pbuffer is destroyed before the display is closed, because destroying it needs the display.
GlxSurface::~GlxSurface() {
    if (surface)
        glXDestroyPbuffer(display, surface);
    if (display)
        XCloseDisplay(display);
}

void* GlxSurface::createContext(HWND) {
    // No shared context is given; True asks for direct rendering.
    return glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
}

bool GlxSurface::makeCurrent(HWND, void* native) {
    // A null context releases the current one, with no drawable bound.
    if (!native)
        return glXMakeContextCurrent(display, None, None, nullptr);
    // The pbuffer serves as both the draw and the read drawable, so glReadPixels sees what was
    // drawn.
    return glXMakeContextCurrent(display, surface, surface, static_cast<GLXContext>(native));
}

void GlxSurface::deleteContext(void* native) {
    glXDestroyContext(display, static_cast<GLXContext>(native));
}

bool GlxSurface::swapBuffers(HWND) {
    glFinish();  // a single-buffered surface: the frame is already in place
    return true;
}

TarvelGame* GlxSurface::startFrameDriver(HWND& view) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "FrameworkGlView";
    RegisterClassExA(&wc);
    view = CreateWindowExA(0, "FrameworkGlView", "", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr,
                           nullptr, nullptr, nullptr);
    if (!view)
        return nullptr;
    auto* game = new TarvelGame();
    HDC dc = nullptr;
    HGLRC rc = nullptr;
    game->init(view, dc, rc);
    // A null rc means no context was made; the window stays in view for the caller to destroy.
    if (!rc) {
        delete game;
        return nullptr;
    }
    game->init();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top 0 and bottom height flip y, so (0, 0) is the top-left pixel; depths from -1 to 1024 are
    // kept.
    glOrtho(0, width, height, 0, -1, 1024);
    glMatrixMode(GL_MODELVIEW);
    game->resize(width, height);
    return game;
}
