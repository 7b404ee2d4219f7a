/*
 * A single global last-error code, starting at 0, shared by SetLastError and GetLastError.
 */
#include "platform/win32/win32.h"

namespace {
DWORD g_lastError = 0;
}

DWORD GetLastError() {
    return g_lastError;
}
void SetLastError(DWORD code) {
    g_lastError = code;
}
