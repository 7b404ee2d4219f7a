/*
 * Shows the text in a Windows message box with an OK button.
 */
#include "editor/framework/showError.h"

#include "platform/win32/win32.h"

void showError(const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), "Blarg", MB_OK);
}
