// Character rules shared by the editor's typed-input boxes.
#pragma once

#include <string>

// The characters a number box takes: the digits, backspace, '%', the apostrophe, '-' and '.'.
// True when the box must swallow the character.
bool numberCharRejected(unsigned character);

// True for the characters that would start a new line (Enter types a carriage return).
bool isLineBreak(unsigned character);

// The text with every line break (CR LF, CR or LF) turned into one blank. Single-line values end
// up in one line of the level file, where a break would split the value and corrupt the file.
std::string withoutLineBreaks(const std::string& text);
