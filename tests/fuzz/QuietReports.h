// Fuzz targets feed the readers many broken files: their error boxes are answered at once and
// print nothing, so a run shows only what the fuzzer itself reports.
#pragma once

#include "platform/win32/win32.h"

namespace fuzzsupport {

inline void quietReports() {
    static win32::ScriptedDialogs dialogs;
    static const bool installed = [] {
        dialogs.onUnexpected = [](const win32::DialogCall&) {};
        win32::setDialogProvider(&dialogs);
        return true;
    }();
    static_cast<void>(installed);
    dialogs.calls.clear();
}

}  // namespace fuzzsupport
