#include "game/core/ConfigReader.h"

#include "game/core/TextLines.h"

#include <fstream>
#include <locale>
#include <sstream>

ConfigReader::ConfigReader(const std::string& path) : path(path) {
    std::ifstream file(path.c_str());
    if (!file.is_open())
        throw std::string("Config file \"" + path + "\" could not be opened.");
}

bool ConfigReader::scan(const std::string& key, std::string* rest) const {
    std::ifstream file(path.c_str());
    if (!file.is_open())
        return false;
    const std::string declaration = key + ":";
    std::string line;
    while (TextLines::next(file, line)) {
        std::string::size_type begin = 0, end = 0;
        if (!TextLines::firstWord(line, begin, end))
            continue;
        if (line.compare(begin, end - begin, declaration) == 0 && end - begin == declaration.size()) {
            if (rest)
                *rest = line.substr(end);
            return true;
        }
    }
    return false;
}

std::string ConfigReader::findValue(const std::string& key) const {
    std::string rest;
    if (!scan(key, &rest))
        throw std::string("Config data \"" + key + "\" not found in file \"" + path + "\".");
    return rest;
}

void ConfigReader::throwBadValue(const std::string& key, const char* kind) const {
    throw std::string("Config data \"" + key + "\" in file \"" + path + "\" is not " + kind + ".");
}

namespace {
// Values are read as a text stream reads them, always in the classic locale.
template <typename T>
bool readValue(const std::string& text, T& value) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return static_cast<bool>(in >> value);
}
}  // namespace

float ConfigReader::getFloat(const std::string& key) const {
    float value = 0.0f;
    if (!readValue(findValue(key), value))
        throwBadValue(key, "a number");
    return value;
}

int ConfigReader::getInt(const std::string& key) const {
    int value = 0;
    if (!readValue(findValue(key), value))
        throwBadValue(key, "a whole number");
    return value;
}

std::string ConfigReader::getString(const std::string& key) const {
    std::string value;
    readValue(findValue(key), value);
    return value;
}

bool ConfigReader::getBool(const std::string& key) const {
    int value = 0;
    if (!readValue(findValue(key), value))
        throwBadValue(key, "0 or 1");
    return value != 0;
}

bool ConfigReader::hasKey(const std::string& key) const {
    return scan(key, nullptr);
}
