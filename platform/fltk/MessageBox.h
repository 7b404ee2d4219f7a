// The message box of the FLTK backend: the text beside the icon of its kind, wrapped to fit the
// screen, the buttons of its type, centred on its owner and kept on the screen. Escape answers
// Cancel where there is one and OK on a box with only OK; on a Yes/No box it does nothing, since
// either answer may throw work away.
#pragma once

#include "platform/win32/win32.h"

#include <functional>
#include <string>
#include <vector>

class Fl_Window;

namespace win32fltk {

// Runs the box modally and returns the pressed button's id (IDOK, IDYES, IDNO, IDCANCEL ...).
int runMessageBox(const std::string& text, const std::string& caption, UINT type, Fl_Window* owner);

// Makes a dialog window modal and centres it on its owner when that is shown, else on the screen;
// either way it is kept on the screen.
void centreModal(Fl_Window& dialog, Fl_Window* owner);

// The text in lines no wider than maxWidth as `width` measures them: its own line breaks kept, a
// line broken after its last blank that fits, and a word wider than a line (a long path) broken
// between two characters (never inside one's UTF-8 bytes). Blanks at a break are dropped.
std::vector<std::string> wrapLines(const std::string& text, int maxWidth,
                                   const std::function<int(const std::string&)>& width);

}  // namespace win32fltk
