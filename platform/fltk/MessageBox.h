// The message box of the FLTK backend: the text beside the icon of its kind, the buttons of its
// type, centred on its owner. Escape answers Cancel where there is one and OK on a box with only
// OK; on a Yes/No box it does nothing, since either answer may throw work away.
#pragma once

#include "platform/win32/win32.h"

#include <string>

class Fl_Window;

namespace win32fltk {

// Runs the box modally and returns the pressed button's id (IDOK, IDYES, IDNO, IDCANCEL ...).
int runMessageBox(const std::string& text, const std::string& caption, UINT type, Fl_Window* owner);

// Makes a dialog window modal and centres it on its owner when that is shown, else on the screen.
void centreModal(Fl_Window& dialog, Fl_Window* owner);

}  // namespace win32fltk
