#include "platform/win32/win32.h"

#include <array>

namespace {

// Live state of each virtual key; GetKeyState reads the same table until a message queue keeps
// its own snapshot.
std::array<bool, 256> g_down{};
std::function<void(int)> g_pollHook;

bool validKey(int vk) { return vk >= 0 && vk < 256; }

SHORT stateOf(int vk) {
  return validKey(vk) && g_down[static_cast<size_t>(vk)] ? static_cast<SHORT>(0x8000) : SHORT(0);
}

}  // namespace

namespace win32 {

void setKeyDown(int vk, bool down) {
  if (validKey(vk)) g_down[static_cast<size_t>(vk)] = down;
}

void releaseAllKeys() { g_down.fill(false); }

void setKeyPollHook(std::function<void(int)> hook) { g_pollHook = std::move(hook); }

}  // namespace win32

SHORT GetAsyncKeyState(int vKey) {
  if (g_pollHook) g_pollHook(vKey);
  return stateOf(vKey);
}

SHORT GetKeyState(int vKey) { return stateOf(vKey); }
