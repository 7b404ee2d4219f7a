// Calls between the parts of the Windows-shaped core; not for users of the API.
#pragma once

#include "platform/win32/win32.h"

namespace win32::detail {

void forgetWindowDc(HWND hwnd);

}  // namespace win32::detail
