// Key state, clock, dialogs and the GL calls of the Windows-shaped core.
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A plain top-level window for the device-context calls.
HWND plainWindow() {
    // Registration happens once per process; the flag is set only when RegisterClassExA succeeds,
    // so a failed registration is tried again on the next call.
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "GlTestWindow";
        registered = RegisterClassExA(&wc) != 0;
    }
    // Each call makes a new 100 x 100 top-level window with the default procedure, and both tests
    // destroy theirs when done.
    return CreateWindowExA(0, "GlTestWindow", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                           nullptr, nullptr);
}

TEST(KeyState, HeldKeyIsNegativeAndPollHookCanReleaseIt) {
    // Clears any keys held by earlier steps, so F6 starts at 0.
    win32::releaseAllKeys();
    EXPECT_EQ(GetAsyncKeyState(VK_F6), 0);
    win32::setKeyDown(VK_F6, true);
    win32::setKeyDown(VK_LBUTTON, true);
    // A held key reads negative (the high bit of the SHORT is set), for mouse buttons as well as
    // keys, while an untouched button stays 0.
    EXPECT_LT(GetAsyncKeyState(VK_F6), 0);
    EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON), 0);

    // A loop that polls until F6 goes up ends once the hook releases the key.
    int polls = 0;
    // The hook runs on each GetAsyncKeyState call with the queried code; here the fifth poll of F6
    // releases it, so the busy loop below spins exactly five times.
    win32::setKeyPollHook([&](int vk) {
        if (vk == VK_F6 && ++polls == 5)
            win32::setKeyDown(VK_F6, false);
    });
    while (GetAsyncKeyState(VK_F6) < 0) {
    }
    // Removed so no later poll calls a lambda that captures this test's locals.
    win32::setKeyPollHook(nullptr);
    EXPECT_EQ(polls, 5);
    // Out-of-range codes are simply not held.
    win32::setKeyDown(-3, true);
    win32::setKeyDown(999, true);
    EXPECT_EQ(GetAsyncKeyState(999), 0);
    win32::releaseAllKeys();
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST(Clock, ManualClockMovesOnlyBySleepAndAdvance) {
    // 0xFFFFFFFE is two below the 32-bit limit, so Sleep(3) lands on 1 after wrapping, and
    // advanceClock(10) then gives 11.
    win32::useManualClock(0xFFFFFFFEu);
    EXPECT_EQ(timeGetTime(), 0xFFFFFFFEu);
    Sleep(3);  // wraps like the system counter
    EXPECT_EQ(timeGetTime(), 1u);
    win32::advanceClock(10);
    EXPECT_EQ(timeGetTime(), 11u);
    // A frame pacing loop on the manual clock terminates without real waiting.
    const DWORD start = timeGetTime();
    // Unsigned subtraction keeps the elapsed time right across a wrap; from a start of 11, each
    // Sleep(1) adds 1, so the loop exits at 15, four past the start.
    while (timeGetTime() - start <= 3)
        Sleep(1);
    EXPECT_EQ(timeGetTime() - start, 4u);
    // On the real clock only a lower bound can be checked, because a sleep may overrun.
    win32::useRealClock();
    const DWORD a = timeGetTime();
    Sleep(2);
    EXPECT_GE(timeGetTime() - a, 2u);
}

TEST(Dialogs, ScriptedProviderRecordsAndAnswers) {
    win32::ScriptedDialogs dialogs;
    // Each expect call scripts the answer for the next dialog; MessageBoxA returns the scripted
    // button and records the text, caption and type it was given.
    dialogs.expectButton(IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "Save changes?", "Editor", MB_YESNO | MB_ICONINFORMATION), IDYES);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Save changes?");
    EXPECT_EQ(dialogs.calls[0].caption, "Editor");
    EXPECT_EQ(dialogs.calls[0].type, MB_YESNO | MB_ICONINFORMATION);

    char file[260] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    // The filter uses the API's NUL-separated pairs, and the recorded call joins them with '|'.
    ofn.lpstrFilter = "Level Files\0*.klf\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.Flags = OFN_OVERWRITEPROMPT;
    // The scripted path ends up in lpstrFile, whose capacity nMaxFile is 260 bytes.
    dialogs.expectPath("/tmp/a.klf");
    EXPECT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_STREQ(file, "/tmp/a.klf");
    EXPECT_EQ(dialogs.calls.back().kind, win32::DialogKind::SaveFile);
    EXPECT_EQ(dialogs.calls.back().filter, "Level Files|*.klf");
    // An empty scripted path acts as a cancel, so GetOpenFileNameA returns FALSE.
    dialogs.expectPath("");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));

    COLORREF custom[16] = {};
    CHOOSECOLORA cc{};
    cc.rgbResult = RGB(255, 255, 0);
    cc.lpCustColors = custom;
    // The scripted colour becomes rgbResult, and true makes ChooseColorA succeed; the recorded
    // call keeps the colour the dialog opened with, yellow here.
    dialogs.expectColor(RGB(1, 2, 3), true);
    EXPECT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
    EXPECT_EQ(dialogs.calls.back().color, RGB(255, 255, 0));

    // An unscripted dialog is reported and cancelled instead of blocking.
    int unexpected = 0;
    // With nothing scripted, onUnexpected is told of the call and the box returns IDCANCEL.
    dialogs.onUnexpected = [&](const win32::DialogCall&) { ++unexpected; };
    EXPECT_EQ(MessageBoxA(nullptr, "?", "?", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(unexpected, 1);
}

TEST(Dialogs, ConsoleProviderAnswersWithoutChangingAnything) {
    // Outside a scripted test a provider is installed; it prints 'caption: text' to stderr and
    // gives the most cautious answer each box allows: IDOK for MB_OK, IDNO for yes/no and IDCANCEL
    // when cancel exists.
    ASSERT_NE(win32::dialogProvider(), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "text", "Blarg", MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "Blarg", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "Blarg", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Blarg: text"), std::string::npos);
}

// A provider that hands out fake context objects, to check the WGL bookkeeping.
class FakeGl : public win32::GlProvider {
public:
    // Only the support-OpenGL flag is checked; any format asking for it gets 7, which the test
    // later expects back from GetPixelFormat.
    int choosePixelFormat(HWND, const PIXELFORMATDESCRIPTOR& pfd) override {
        return (pfd.dwFlags & PFD_SUPPORT_OPENGL) ? 7 : 0;
    }
    bool setPixelFormat(HWND, int, const PIXELFORMATDESCRIPTOR&) override { return true; }
    // The native context is simply the address of the contexts field, which is non-null.
    void* createContext(HWND) override { return &contexts; }
    // Records the last binding, so the test can see which window and context the core passed on.
    bool makeCurrent(HWND hwnd, void* native) override {
        current = native;
        currentWindow = hwnd;
        return true;
    }
    void deleteContext(void*) override { ++deleted; }
    // Counts presents and reports success, since the count is at least 1 after the increment.
    bool swapBuffers(HWND) override { return ++swaps > 0; }
    int contexts = 0, deleted = 0, swaps = 0;
    void* current = nullptr;
    HWND currentWindow = nullptr;
};

PIXELFORMATDESCRIPTOR glFormat() {
    // Zeroed first so every field not set below is 0; dwFlags includes PFD_SUPPORT_OPENGL, which
    // FakeGl requires before it returns format 7.
    PIXELFORMATDESCRIPTOR pfd;
    std::memset(&pfd, 0, sizeof pfd);
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

TEST(Gl, WithoutProviderEveryCallFailsQuietly) {
    HWND hwnd = plainWindow();
    HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    const PIXELFORMATDESCRIPTOR pfd = glFormat();
    // With no GL provider each call reports failure, yet unbinding with null arguments still
    // succeeds.
    EXPECT_EQ(ChoosePixelFormat(dc, &pfd), 0);
    EXPECT_FALSE(SetPixelFormat(dc, 1, &pfd));
    EXPECT_EQ(wglCreateContext(dc), nullptr);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_FALSE(SwapBuffers(dc));
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    DestroyWindow(hwnd);
    // The DC belongs to its window, so once the window is destroyed, GetDC on the dead handle
    // returns null.
    EXPECT_EQ(GetDC(hwnd), nullptr);  // gone with its window
}

TEST(Gl, ProviderMakesBindsAndDeletesContexts) {
    FakeGl gl;
    // Installed for this test only and removed at the end, so other tests see no provider.
    win32::setGlProvider(&gl);
    HWND hwnd = plainWindow();
    HDC dc = GetDC(hwnd);
    // GetDC returns the same DC every time for one window, and WindowFromDC maps it back to that
    // window.
    EXPECT_EQ(GetDC(hwnd), dc);  // one DC per window
    EXPECT_EQ(WindowFromDC(dc), hwnd);
    const PIXELFORMATDESCRIPTOR pfd = glFormat();
    const int format = ChoosePixelFormat(dc, &pfd);
    EXPECT_EQ(format, 7);
    EXPECT_TRUE(SetPixelFormat(dc, format, &pfd));
    // A pixel format can be set only once per window: the second call fails while GetPixelFormat
    // keeps 7.
    EXPECT_FALSE(SetPixelFormat(dc, format, &pfd));  // only once per window
    EXPECT_EQ(GetPixelFormat(dc), 7);
    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    // The core hands the provider the DC's window, which shows up in currentWindow.
    EXPECT_TRUE(wglMakeCurrent(dc, rc));
    EXPECT_EQ(wglGetCurrentContext(), rc);
    EXPECT_EQ(gl.currentWindow, hwnd);
    EXPECT_TRUE(SwapBuffers(dc));
    EXPECT_EQ(gl.swaps, 1);
    // Unbinding passes a null native context to makeCurrent.
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(gl.current, nullptr);
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_EQ(gl.deleted, 1);
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    DestroyWindow(hwnd);
    win32::setGlProvider(nullptr);
}

}  // namespace
