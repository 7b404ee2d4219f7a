// Message box and common dialogs, routed through the current dialog provider.
#include "platform/win32/win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// With no backend and no test provider, dialogs cannot be shown: the message box is printed and
// answered with the choice that changes nothing; file and colour dialogs are cancelled.
class ConsoleDialogs : public win32::DialogProvider {
public:
    // Writes caption then text to stderr, then picks by the button group. For example,
    // MB_YESNOCANCEL gives IDCANCEL and MB_YESNO gives IDNO, while MB_OK and any group not listed
    // give IDOK.
    int messageBox(HWND, const std::string& text, const std::string& caption, UINT type) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        switch (type & MB_TYPEMASK) {
            case MB_OKCANCEL:
            case MB_YESNOCANCEL:
            case MB_RETRYCANCEL: return IDCANCEL;
            case MB_YESNO: return IDNO;
            case MB_ABORTRETRYIGNORE: return IDABORT;
            default: return IDOK;
        }
    }
    bool fileDialog(bool, OPENFILENAMEA&) override { return false; }
    bool chooseColor(CHOOSECOLORA&) override { return false; }
};

ConsoleDialogs g_console;
// Set by setDialogProvider or by a live ScriptedDialogs; it takes precedence over the backend.
win32::DialogProvider* g_provider = nullptr;
// The provider a windowing backend installs; it is used only while no test provider is set.
win32::DialogProvider* g_dialogBackend = nullptr;

// The filter's NUL-separated pairs as one readable text ("name|pattern|name|pattern").
std::string filterText(const char* filter) {
    std::string out;
    if (!filter)
        return out;
    // The loop stops at the first empty part, the double NUL that ends the list. For example,
    // "Text\0*.txt\0\0" gives "Text|*.txt".
    while (*filter) {
        if (!out.empty())
            out += '|';
        out += filter;
        filter += std::strlen(filter) + 1;
    }
    return out;
}

const char* kindName(win32::DialogKind kind) {
    switch (kind) {
        case win32::DialogKind::MessageBox: return "message box";
        case win32::DialogKind::OpenFile: return "open-file dialog";
        case win32::DialogKind::SaveFile: return "save-file dialog";
        case win32::DialogKind::ChooseColor: return "colour dialog";
    }
    // Reached only for a value outside the four enumerators.
    return "dialog";
}

}  // namespace

namespace win32 {

void setDialogProvider(DialogProvider* provider) {
    g_provider = provider;
}

// A test provider wins over the backend, and the console one answers when neither is set, so this
// never returns null.
DialogProvider* dialogProvider() {
    if (g_provider)
        return g_provider;
    if (g_dialogBackend)
        return g_dialogBackend;
    return &g_console;
}

void setBackendDialogProvider(DialogProvider* provider) {
    g_dialogBackend = provider;
}

// Keeps the provider it replaces so the destructor can put it back. The default onUnexpected
// prints the call and aborts, so a test that runs out of answers stops at that call.
ScriptedDialogs::ScriptedDialogs() : previous_(g_provider) {
    onUnexpected = [](const DialogCall& call) {
        std::fprintf(stderr, "unexpected %s: \"%s\" \"%s\"\n", kindName(call.kind), call.caption.c_str(),
                     call.text.c_str());
        std::abort();
    };
    g_provider = this;
}

ScriptedDialogs::~ScriptedDialogs() {
    // Restores only while still current, so a provider set after this one is left in place.
    if (g_provider == this)
        g_provider = previous_;
}

bool ScriptedDialogs::next(const DialogCall& call, DialogAnswer& out) {
    // Every call is recorded, answered or not, so a test can check the sequence afterwards.
    calls.push_back(call);
    if (answers.empty()) {
        if (onUnexpected)
            onUnexpected(call);
        // Reached only if onUnexpected was replaced by one that returns; the callers then treat
        // the dialog as cancelled.
        return false;
    }
    out = answers.front();
    answers.pop_front();
    return true;
}

int ScriptedDialogs::messageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    DialogCall call;
    call.owner = owner;
    call.text = text;
    call.caption = caption;
    call.type = type;
    DialogAnswer answer;
    // Without a queued answer the message box reports IDCANCEL.
    return next(call, answer) ? answer.button : IDCANCEL;
}

bool ScriptedDialogs::fileDialog(bool save, OPENFILENAMEA& ofn) {
    DialogCall call;
    call.kind = save ? DialogKind::SaveFile : DialogKind::OpenFile;
    call.owner = ofn.hwndOwner;
    call.caption = ofn.lpstrTitle ? ofn.lpstrTitle : "";
    call.type = ofn.Flags;
    call.filter = filterText(ofn.lpstrFilter);
    call.filterIndex = ofn.nFilterIndex;
    call.folder = ofn.lpstrInitialDir ? ofn.lpstrInitialDir : "";
    DialogAnswer answer;
    // A cancelled answer or an empty path both count as the user cancelling.
    if (!next(call, answer) || !answer.ok || answer.path.empty())
        return false;
    // The path plus its NUL must fit the caller's buffer. For example, nMaxFile 260 takes at most
    // 259 characters; a longer answer counts as cancelled.
    if (!ofn.lpstrFile || answer.path.size() + 1 > ofn.nMaxFile)
        return false;
    std::memcpy(ofn.lpstrFile, answer.path.c_str(), answer.path.size() + 1);
    return true;
}

bool ScriptedDialogs::chooseColor(CHOOSECOLORA& cc) {
    DialogCall call;
    call.kind = DialogKind::ChooseColor;
    call.owner = cc.hwndOwner;
    call.type = cc.Flags;
    call.color = cc.rgbResult;
    DialogAnswer answer;
    if (!next(call, answer) || !answer.ok)
        return false;
    // The colour is written back only on an accepted answer; otherwise the caller's rgbResult is
    // untouched.
    cc.rgbResult = answer.color;
    return true;
}

}  // namespace win32

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // A null caption is shown as "Error", as the system does.
    return win32::dialogProvider()->messageBox(owner, text ? text : "", caption ? caption : "Error", type);
}

namespace {
BOOL runFileDialog(bool save, OPENFILENAMEA* ofn) {
    // Checked before any provider runs, so no provider sees a missing or zero-size buffer; the
    // last error tells the caller why it failed.
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return win32::dialogProvider()->fileDialog(save, *ofn) ? TRUE : FALSE;
}
}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) {
    return runFileDialog(false, ofn);
}
BOOL GetSaveFileNameA(OPENFILENAMEA* ofn) {
    return runFileDialog(true, ofn);
}

BOOL ChooseColorA(CHOOSECOLORA* cc) {
    if (!cc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return win32::dialogProvider()->chooseColor(*cc) ? TRUE : FALSE;
}
