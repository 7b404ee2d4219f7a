// Device contexts and the WGL calls, routed through the GL provider.
#include "platform/win32/win32.h"

#include "platform/win32/detail.h"

#include <map>
#include <memory>

// Record behind an HDC: the window it draws to (null only for the shared screen DC) and the pixel
// format number, where 0 means none has been set yet.
struct HDC__ {
    HWND hwnd = nullptr;
    int pixelFormat = 0;  // a window's pixel format can be set once, as on the real system
};

// Returned by wglCreateContext and freed only by wglDeleteContext; hwnd ties it to one window, and
// wglMakeCurrent refuses a DC of any other window.
struct HGLRC__ {
    HWND hwnd = nullptr;
    void* native = nullptr;
};

namespace {

// While this is null, every GL call fails except releasing the current context.
win32::GlProvider* g_gl = nullptr;
// The screen DC has a null hwnd, so the pixel format, swap and context calls reject it through
// their !hdc->hwnd checks.
HDC__ g_screenDc;
// One device context per window for its whole life (the GL view's class keeps its own DC).
std::map<HWND, std::unique_ptr<HDC__>> g_windowDcs;
// Cleared by wglMakeCurrent(null), by wglDeleteContext of this context, and by forgetWindowDc when
// its window goes; the context object itself is not freed there.
HGLRC g_current = nullptr;

// Accepts the screen DC, or a DC only if it is the very object stored for its window.
bool knownDc(HDC hdc) {
    if (!hdc)
        return false;
    if (hdc == &g_screenDc)
        return true;
    auto it = g_windowDcs.find(hdc->hwnd);
    return it != g_windowDcs.end() && it->second.get() == hdc;
}

}  // namespace

namespace win32 {

void setGlProvider(GlProvider* provider) {
    g_gl = provider;
}
GlProvider* glProvider() {
    return g_gl;
}

namespace detail {
// The window is gone: its device context goes with it.
void forgetWindowDc(HWND hwnd) {
    auto it = g_windowDcs.find(hwnd);
    if (it == g_windowDcs.end())
        return;
    // The current context drew to this window, so nothing is left current; the provider is not
    // told.
    if (g_current && g_current->hwnd == hwnd)
        g_current = nullptr;
    g_windowDcs.erase(it);
}
}  // namespace detail

}  // namespace win32

// A null window gives the shared screen DC; each window gets one DC object, made on the first call
// and returned by every later call.
HDC GetDC(HWND hwnd) {
    if (!hwnd)
        return &g_screenDc;
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // operator[] adds an empty slot for a window seen for the first time, which is filled just
    // below.
    auto& slot = g_windowDcs[hwnd];
    if (!slot) {
        slot = std::make_unique<HDC__>();
        slot->hwnd = hwnd;
    }
    return slot.get();
}

// Frees nothing: a window's DC lives until forgetWindowDc, so 1 only says the DC is known.
int ReleaseDC(HWND, HDC hdc) {
    return knownDc(hdc) ? 1 : 0;
}

HWND WindowFromDC(HDC hdc) {
    return knownDc(hdc) ? hdc->hwnd : nullptr;
}

int ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* pfd) {
    if (!knownDc(hdc) || !pfd || !g_gl || !hdc->hwnd) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return 0;
    }
    return g_gl->choosePixelFormat(hdc->hwnd, *pfd);
}

// The format is recorded only after the provider accepts it; once it is nonzero, a second call
// fails even with the same number.
BOOL SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* pfd) {
    if (!knownDc(hdc) || !pfd || !g_gl || !hdc->hwnd || format <= 0 || hdc->pixelFormat != 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    if (!g_gl->setPixelFormat(hdc->hwnd, format, *pfd)) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return FALSE;
    }
    hdc->pixelFormat = format;
    return TRUE;
}

int GetPixelFormat(HDC hdc) {
    return knownDc(hdc) ? hdc->pixelFormat : 0;
}

BOOL SwapBuffers(HDC hdc) {
    if (!knownDc(hdc) || !g_gl || !hdc->hwnd || hdc->pixelFormat == 0)
        return FALSE;
    return g_gl->swapBuffers(hdc->hwnd) ? TRUE : FALSE;
}

HGLRC wglCreateContext(HDC hdc) {
    if (!knownDc(hdc) || !g_gl || !hdc->hwnd || hdc->pixelFormat == 0) {
        SetLastError(ERROR_INVALID_PIXEL_FORMAT);
        return nullptr;
    }
    void* native = g_gl->createContext(hdc->hwnd);
    if (!native)
        return nullptr;
    HGLRC context = new HGLRC__;
    context->hwnd = hdc->hwnd;
    context->native = native;
    return context;
}

// On any failure g_current keeps the context that was current before.
BOOL wglMakeCurrent(HDC hdc, HGLRC context) {
    if (!context) {
        // Releasing the current context always succeeds, with or without a provider.
        if (g_current && g_gl)
            g_gl->makeCurrent(nullptr, nullptr);
        g_current = nullptr;
        return TRUE;
    }
    if (!g_gl || !knownDc(hdc) || hdc->hwnd != context->hwnd)
        return FALSE;
    if (!g_gl->makeCurrent(hdc->hwnd, context->native))
        return FALSE;
    g_current = context;
    return TRUE;
}

// Releasing first keeps g_current from holding a context about to be freed.
BOOL wglDeleteContext(HGLRC context) {
    if (!context)
        return FALSE;
    if (g_current == context)
        wglMakeCurrent(nullptr, nullptr);
    if (g_gl)
        g_gl->deleteContext(context->native);
    delete context;
    return TRUE;
}

HGLRC wglGetCurrentContext() {
    return g_current;
}
