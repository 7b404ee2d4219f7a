// FLTK's own options (visible focus, tooltips, drag and drop ...), read once before any window.
// FLTK keeps them in a preferences file under $HOME/.fltk, which it opens as it finds it (through a
// link, waiting on a FIFO) and writes back when it lacks the options' group. The program keeps that
// file itself; FLTK is handed its text in a private folder of its own instead.
#pragma once

#include <string>

namespace win32fltk {

// Lets FLTK read its options from the given preferences text, in a new folder only this process
// can reach (removed afterwards), and returns the file's text as FLTK left it: the same text, or
// what FLTK wrote back (an empty text gains the options' group). Empty when no such folder can be
// made; FLTK then keeps its defaults.
std::string readToolkitOptions(const std::string& saved);

}  // namespace win32fltk
