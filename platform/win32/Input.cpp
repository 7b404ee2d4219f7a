// Key and button state (live and as of the last retrieved message) and the US keyboard layout.
#include "platform/win32/AsciiCase.h"
#include "platform/win32/detail.h"

#include <array>
#include <cctype>
#include <cstring>

namespace {

// Live ("async") state and the state as of the last message taken from the queue.
std::array<bool, 256> g_live{};
std::array<BYTE, 256> g_snapshot{};  // high bit held, low bit toggled
std::function<void(int)> g_pollHook;

bool validKey(int vk) {
    return vk >= 0 && vk < 256;
}

// Characters of the number row and the punctuation keys, unshifted and shifted (US layout).
struct KeyChars {
    int vk;
    char plain;
    char shifted;
};
constexpr KeyChars kKeyChars[] = {
    {'0', '0', ')'},         {'1', '1', '!'},        {'2', '2', '@'},         {'3', '3', '#'},
    {'4', '4', '$'},         {'5', '5', '%'},        {'6', '6', '^'},         {'7', '7', '&'},
    {'8', '8', '*'},         {'9', '9', '('},        {0xBA, ';', ':'},        {0xBB, '=', '+'},
    {0xBC, ',', '<'},        {0xBD, '-', '_'},       {0xBE, '.', '>'},        {0xBF, '/', '?'},
    {0xC0, '`', '~'},        {0xDB, '[', '{'},       {0xDC, '\\', '|'},       {0xDD, ']', '}'},
    {0xDE, '\'', '"'},       {VK_SPACE, ' ', ' '},   {VK_RETURN, '\r', '\r'}, {VK_BACK, '\b', '\b'},
    {VK_TAB, '\t', '\t'},    {VK_ESCAPE, 27, 27},    {VK_MULTIPLY, '*', '*'}, {VK_ADD, '+', '+'},
    {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'}, {VK_DIVIDE, '/', '/'},
};

}  // namespace

namespace win32 {

void setKeyDown(int vk, bool down) {
    if (!validKey(vk))
        return;
    g_live[static_cast<size_t>(vk)] = down;
    detail::setSnapshotKey(vk, down);
}

void releaseAllKeys() {
    g_live.fill(false);
    for (BYTE& b : g_snapshot)
        b = 0;
}

void setKeyPollHook(std::function<void(int)> hook) {
    g_pollHook = std::move(hook);
}

namespace detail {

// The key that types a character and whether Shift is needed; vk 0 when none does.
void keyForChar(char c, int& vk, bool& shift) {
    vk = 0;
    shift = false;
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
        vk = static_cast<unsigned char>(AsciiCase::upper(c));
        shift = std::isupper(u) != 0;
        return;
    }
    if (c == '\n')
        c = '\r';
    for (const KeyChars& k : kKeyChars) {
        if (k.plain == c) {
            vk = k.vk;
            return;
        }
        if (k.shifted == c) {
            vk = k.vk;
            shift = true;
            return;
        }
    }
}

void setSnapshotKey(int vk, bool down) {
    if (!validKey(vk))
        return;
    BYTE& b = g_snapshot[static_cast<size_t>(vk)];
    b = static_cast<BYTE>(down ? (b | 0x80) : (b & ~0x80));
}

void toggleSnapshotKey(int vk) {
    if (validKey(vk))
        g_snapshot[static_cast<size_t>(vk)] ^= 1;
}

void setLiveKey(int vk, bool down) {
    if (validKey(vk))
        g_live[static_cast<size_t>(vk)] = down;
}

bool liveKeyDown(int vk) {
    return validKey(vk) && g_live[static_cast<size_t>(vk)];
}

bool snapshotKeyDown(int vk) {
    return validKey(vk) && (g_snapshot[static_cast<size_t>(vk)] & 0x80);
}

}  // namespace detail
}  // namespace win32

SHORT GetAsyncKeyState(int vKey) {
    if (g_pollHook)
        g_pollHook(vKey);
    return win32::detail::liveKeyDown(vKey) ? static_cast<SHORT>(0x8000) : SHORT(0);
}

SHORT GetKeyState(int vKey) {
    if (!validKey(vKey))
        return 0;
    const BYTE b = g_snapshot[static_cast<size_t>(vKey)];
    return static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 1));
}

BOOL GetKeyboardState(BYTE* state) {
    if (!state)
        return FALSE;
    std::memcpy(state, g_snapshot.data(), g_snapshot.size());
    return TRUE;
}

int ToAscii(UINT vk, UINT, const BYTE* keyState, WORD* chars, UINT) {
    if (!chars || vk > 255)
        return 0;
    auto held = [keyState](int k) { return keyState && (keyState[k] & 0x80); };
    const bool shift = held(VK_SHIFT);
    const bool ctrl = held(VK_CONTROL);
    const bool alt = held(VK_MENU);
    if (ctrl && alt)
        return 0;
    if (vk >= 'A' && vk <= 'Z') {
        const bool caps = keyState && (keyState[VK_CAPITAL] & 1);
        if (ctrl) {
            *chars = static_cast<WORD>(vk - 'A' + 1);  // control characters
            return 1;
        }
        *chars = static_cast<WORD>((shift != caps) ? vk : vk + 0x20);
        return 1;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
        *chars = static_cast<WORD>('0' + (vk - VK_NUMPAD0));
        return 1;
    }
    for (const KeyChars& k : kKeyChars) {
        if (k.vk == static_cast<int>(vk)) {
            if (ctrl && k.plain >= 32)
                return 0;
            *chars = static_cast<WORD>(static_cast<unsigned char>(shift ? k.shifted : k.plain));
            return 1;
        }
    }
    return 0;
}

UINT MapVirtualKeyA(UINT code, UINT mapType) {
    // Scan codes are not modelled: the key code stands in for its scan code and back.
    return mapType <= 3 ? code : 0;
}
