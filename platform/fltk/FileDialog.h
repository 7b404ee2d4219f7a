// The open and save dialog of the FLTK backend: the shown folder's sub-folders and the files that
// match the active filter, a button one folder up, and a box for the file name. A typed name is taken
// relative to the shown folder (an absolute one as it stands); a typed folder is opened.
#pragma once

#include "platform/win32/win32.h"

class Fl_Window;

namespace win32fltk {

// Runs the dialog for GetOpenFileNameA (save false) or GetSaveFileNameA (save true), centred on
// `owner` when given. Honours OFN_FILEMUSTEXIST, OFN_OVERWRITEPROMPT, lpstrDefExt and nMaxFile.
// Fills ofn.lpstrFile and returns true, or returns false when cancelled or when the path does not
// fit into the caller's buffer.
bool runFileDialog(bool save, OPENFILENAMEA& ofn, Fl_Window* owner);

}  // namespace win32fltk
