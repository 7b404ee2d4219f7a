#pragma once

#include <locale>
#include <sstream>
#include <string>

// Reads a value as a text stream reads it, always in the classic locale (a player's locale may
// write decimal commas; the game's files never do).
template <typename T>
bool readTextValue(const std::string& text, T& value) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return static_cast<bool>(in >> value);
}
