/*
 * showReportedErrors takes every pending ErrorReports entry and shows each through showError, one
 * box after another.
 */
#include "editor/ui/showError.h"

#include "editor/framework/ErrorReports.h"
#include "platform/win32/win32.h"

void showError(const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), "Blarg", MB_OK);
}

void showReportedErrors() {
    for (const std::string& report : ErrorReports::take())
        showError(report);
}
