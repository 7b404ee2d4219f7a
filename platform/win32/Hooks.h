// Providers and test hooks of the Windows-shaped core. See the comment block at the top of
// platform/win32/win32.h for what each one is for; included by win32.h.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace win32 {

// ---- Key and button state ----------------------------------------------------------------------------
// Live ("async") state of a virtual key or mouse button. Backends call it from their input events;
// tests call it directly.
void setKeyDown(int vk, bool down);
// Forget every held key (tests call it between cases).
void releaseAllKeys();
// Runs on every GetAsyncKeyState call, before the state is read. Null removes it.
void setKeyPollHook(std::function<void(int vk)> hook);

// ---- Clock -------------------------------------------------------------------------------------------
void useManualClock(DWORD startMs);
void advanceClock(DWORD ms);
void useRealClock();

// ---- Dialogs -----------------------------------------------------------------------------------------
enum class DialogKind { MessageBox, OpenFile, SaveFile, ChooseColor };

// What a dialog was asked to show.
struct DialogCall {
    DialogKind kind = DialogKind::MessageBox;
    HWND owner = nullptr;
    std::string text;     // message box text
    std::string caption;  // message box caption or file dialog title
    UINT type = 0;        // message box buttons | icon; file or colour dialog flags
    std::string filter;   // file dialogs: the pairs, NULs replaced by '|'
    DWORD filterIndex = 0;
    std::string folder;  // file dialogs: the folder they open in (empty: the current directory)
    COLORREF color = 0;  // colour dialog: the initial colour
};

// A dialog answer from a script: the message box button, or for file dialogs the chosen path
// (empty = cancelled), or for the colour dialog the chosen colour (ok false = cancelled).
struct DialogAnswer {
    int button = IDOK;
    std::string path;
    COLORREF color = 0;
    bool ok = true;
};

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    virtual int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) = 0;
    // Fills ofn->lpstrFile with the chosen path and returns true, or returns false when cancelled.
    virtual bool fileDialog(bool save, OPENFILENAMEA& ofn) = 0;
    // Sets cc.rgbResult (and may edit cc.lpCustColors) and returns true, or false when cancelled.
    virtual bool chooseColor(CHOOSECOLORA& cc) = 0;
};

// Null restores the default (the backend's dialogs, else the console provider).
void setDialogProvider(DialogProvider* provider);
DialogProvider* dialogProvider();
// Backends register their real dialogs here; it is the default while no provider is set.
void setBackendDialogProvider(DialogProvider* provider);

// Test provider: answers from a queue and records every call. Installs itself for its lifetime.
class ScriptedDialogs : public DialogProvider {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void expect(DialogAnswer answer) { answers.push_back(std::move(answer)); }
    void expectButton(int button) { expect(DialogAnswer{button, {}, 0, true}); }
    void expectPath(std::string path) {
        const bool ok = !path.empty();
        expect(DialogAnswer{IDOK, std::move(path), 0, ok});
    }
    void expectColor(COLORREF color, bool ok) { expect(DialogAnswer{IDOK, {}, color, ok}); }

    std::vector<DialogCall> calls;
    std::deque<DialogAnswer> answers;
    // Called for a dialog that has no scripted answer; the dialog is then cancelled (IDCANCEL, no
    // file, no colour). Default: print the call on stderr and abort, so a test never blocks.
    std::function<void(const DialogCall&)> onUnexpected;

    int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override;
    bool fileDialog(bool save, OPENFILENAMEA& ofn) override;
    bool chooseColor(CHOOSECOLORA& cc) override;

private:
    bool next(const DialogCall& call, DialogAnswer& out);
    DialogProvider* previous_;
};

// ---- OpenGL ------------------------------------------------------------------------------------------
// Makes real contexts for window handles. `native` values are the provider's own context objects.
class GlProvider {
public:
    virtual ~GlProvider() = default;
    // A pixel format number (> 0) that fits the request, or 0.
    virtual int choosePixelFormat(HWND hwnd, const PIXELFORMATDESCRIPTOR& pfd) = 0;
    virtual bool setPixelFormat(HWND hwnd, int format, const PIXELFORMATDESCRIPTOR& pfd) = 0;
    virtual void* createContext(HWND hwnd) = 0;
    // Null hwnd and null context: make no context current.
    virtual bool makeCurrent(HWND hwnd, void* native) = 0;
    virtual void deleteContext(void* native) = 0;
    virtual bool swapBuffers(HWND hwnd) = 0;
};

void setGlProvider(GlProvider* provider);
GlProvider* glProvider();

// ---- Backend -----------------------------------------------------------------------------------------
// Shows the core's windows for real. The core tells it what changed; it turns native input into the
// input calls below (posting, never sending, so handlers run in the program's message loop).
class Backend {
public:
    virtual ~Backend() = default;
    virtual void windowCreated(HWND hwnd) = 0;
    virtual void windowDestroyed(HWND hwnd) = 0;
    // Bounds, style, text, visibility or a control's content changed: show the window's state again.
    virtual void windowChanged(HWND hwnd) = 0;
    // A menu or a tick changed: show the menu bars again.
    virtual void menusChanged() = 0;
    virtual void focusChanged(HWND hwnd) = 0;
    // Turn pending native events into messages; with wait, block until at least one arrives.
    virtual void pump(bool wait) = 0;
    // The user copied or cut text in a text box: it goes on the desktop's clipboard.
    virtual void copyText(const std::string& text) { (void)text; }
    // The user pastes into a text box (or another window): true when the backend delivers the
    // desktop's clipboard later (as the box's UM_EDIT_USER_TEXT, through clipboardArrived for
    // other windows); false pastes what was last copied in this program.
    virtual bool pasteInto(HWND hwnd) {
        (void)hwnd;
        return false;
    }
    // As pump(true), but gives up after the milliseconds.
    virtual void pumpFor(DWORD milliseconds) {
        (void)milliseconds;
        pump(false);
    }
};
void setBackend(Backend* backend);
Backend* backend();
// Every live window, in order of creation (a backend that starts late mirrors them all).
std::vector<HWND> allWindowHandles();

// ---- Input -------------------------------------------------------------------------------------------
// What a user does, turned into the messages the system would queue. Backends and tests call these.
// Mouse: a button is VK_LBUTTON, VK_RBUTTON or VK_MBUTTON; x and y are client coordinates of target.
void mouseMove(HWND target, int x, int y);
void mouseButton(HWND target, int x, int y, int button, bool down);
// As above, stamped with when the user pressed or let go, in milliseconds of the input system's own
// clock (compared only with its other stamps): two presses make a double click by how far apart they
// happened, not by how far apart the program got to them, which a busy machine makes late and close
// together. A backend that stamps its input stamps all of it.
void mouseButton(HWND target, int x, int y, int button, bool down, DWORD stamp);
// The pointer left the window's client area (WM_MOUSELEAVE).
void mouseLeave(HWND target);
// The wheel turned by delta (WHEEL_DELTA a notch; positive away from the user, or to the right
// for a sideways wheel) with the pointer over target at client point (x, y).
void mouseWheel(HWND target, int x, int y, int delta, bool sideways = false);
// A key goes to the focus window (WM_SYSKEY* while Alt is held); TranslateMessage makes characters.
void key(int vk, bool down);
// A key pressed on the user's keyboard layout, with the text (UTF-8) the layout made of it: that text,
// not the US layout, becomes the key's characters. Backends pass printable text only; a key without
// text (editing, control and function keys) is translated as key(vk, down) would be.
void key(int vk, bool down, const std::string& text);
// Presses and releases the keys that type text (US layout).
void typeText(const std::string& text);
// The clipboard of a window that is no text box (the editor's level view): copying puts the text
// on the desktop's clipboard too; a paste posts UM_CLIPBOARD_TEXT to the window once the text is
// there (from the desktop when the backend has one), and clipboardText() then holds it.
void copyToClipboard(const std::string& text);
void pasteFromClipboard(HWND target);
// The backend's delivery of the desktop's clipboard for a paste into the window.
void clipboardArrived(HWND target, const std::string& text);
const std::string& clipboardText();
// The close box of a top-level window: WM_SYSCOMMAND SC_CLOSE.
void clickCloseBox(HWND topLevel);
// The user picks a menu item of the window's menu bar: WM_INITMENUPOPUP, then WM_COMMAND is posted.
bool chooseMenuItem(HWND hwnd, UINT id);

// User actions on built-in controls whose native widget handles the pointer itself (backends post
// them; they produce the control's own notifications as a click would):
constexpr UINT UM_TAB_CLICK = WM_APP + 0x100;      // tab control: wParam = tab index
constexpr UINT UM_COMBO_PICK = WM_APP + 0x101;     // combo box: wParam = item, (WPARAM)-1 = dismissed
constexpr UINT UM_TOOLBAR_CLICK = WM_APP + 0x102;  // toolbar: wParam = command id
// Toolbar: the tooltip text of button wParam into *(std::string*)lParam (asks the toolbar itself).
constexpr UINT UM_TOOLBAR_TIP = WM_APP + 0x103;
// Rich edit: the user replaced the whole text (lParam = const char*), caret at wParam.
constexpr UINT UM_EDIT_USER_TEXT = WM_APP + 0x104;
// Scroll bar: the user dragged it to position wParam.
constexpr UINT UM_SCROLLBAR_SET = WM_APP + 0x106;
// Scroll bar: the user clicked its trough beside the knob, (int)wParam pages on (back when
// negative).
constexpr UINT UM_SCROLLBAR_PAGE = WM_APP + 0x107;
// The text a paste asked for is in clipboardText().
constexpr UINT UM_CLIPBOARD_TEXT = WM_APP + 0x105;
// Tab control or toolbar whose items do not all fit: it shows a pair of scroll arrows. This asks
// where they lie (client coordinates) into *(RECT*)lParam: FALSE when everything fits. The first
// arrow of the pair scrolls back (left, up), the second forward.
constexpr UINT UM_GET_SCROLLER = WM_APP + 0x120;
// The user scrolls such a control by (int)wParam items (tabs) or rows (buttons); negative is back.
constexpr UINT UM_SCROLL_ITEMS = WM_APP + 0x121;

// ---- Modules -----------------------------------------------------------------------------------------
// Libraries that LoadLibraryA knows ("riched20.dll", "comctl32.dll"); tests may take one away.
void setLibraryAvailable(const std::string& name, bool available);
// How often the library was really loaded (its use count went from 0 to 1).
int libraryLoads(const std::string& name);

// ---- Images ------------------------------------------------------------------------------------------
// Pixels of a bitmap or of one image-list image, top row first, 4 bytes per pixel R, G, B, A
// (alpha 0 where the mask hides the pixel). False for an unknown handle or index.
bool bitmapPixels(HBITMAP bitmap, int& width, int& height, std::vector<BYTE>& rgba);
bool imageListPixels(HIMAGELIST list, int index, int& width, int& height, std::vector<BYTE>& rgba);

// ---- Icons -------------------------------------------------------------------------------------------
// The program's icon resources, which this platform cannot read from an executable: the picture of
// icon resource `id` at one size (size x size pixels, top row first, R, G, B, A). LoadImageA and
// LoadIconA with MAKEINTRESOURCEA(id) give an icon holding the registered picture nearest the size
// asked for. A picture whose pixel count does not fit the size is ignored.
void setIconResource(WORD id, int size, std::vector<BYTE> rgba);
// Pixels of an icon, as bitmapPixels; false for an unknown handle and for an icon without a picture
// (the system's own icons, resources nothing was registered for).
bool iconPixels(HICON icon, int& width, int& height, std::vector<BYTE>& rgba);

// ---- Reset -------------------------------------------------------------------------------------------
// Destroys every window, menu and GDI object and empties the queue (tests call it between cases).
void resetWindowSystem();

}  // namespace win32
