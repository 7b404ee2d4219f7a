#pragma once

#include <string>

// Texts of level files and the game's own files are UTF-8 (the editor writes it). Ogre's overlay
// text refuses a byte that starts no valid UTF-8 sequence, so every caption passes through here.
namespace Utf8 {

// The code points of the text. A byte that starts no valid sequence (a file from an editor that
// wrote Latin-1, or a cut-off sequence) stands for the Latin-1 character of its value: nothing is
// lost and nothing is refused.
std::u32string decode(const std::string& text);
std::string encode(const std::u32string& codePoints);
// The text as valid UTF-8: itself when it is, else with each stray byte read as Latin-1.
std::string repaired(const std::string& text);

}  // namespace Utf8
