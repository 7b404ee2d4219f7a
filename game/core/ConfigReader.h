#pragma once

#include <string>

// Reader of the game's key-and-value text files ("speedRun: 4.5" lines). It keeps only the path and
// rescans the file for every value: the files are tiny and read only while something is set up, and
// a reader that caches nothing always sees the file as it is on disk.
//
// A line declares a key when its first word is the key immediately followed by a colon; the value is
// the next word(s) on that line. Every other line is ignored, and the first declaration wins.
// Failures are thrown as std::string messages that name the key and the file.
class ConfigReader {
public:
    // Throws "Config file \"<path>\" could not be opened." when the file cannot be read.
    explicit ConfigReader(const std::string& path);

    float getFloat(const std::string& key) const;
    int getInt(const std::string& key) const;
    // The first word after the key; "" when the declaring line holds nothing more.
    std::string getString(const std::string& key) const;
    // The value read as an integer: 0 is false, anything else true.
    bool getBool(const std::string& key) const;
    // True when some line declares the key; never throws.
    bool hasKey(const std::string& key) const;

    const std::string& getPath() const { return path; }

private:
    // Finds the first line declaring the key and returns what follows the key word on it.
    // Throws the "not found" message when no line declares it.
    std::string findValue(const std::string& key) const;
    bool scan(const std::string& key, std::string* rest) const;
    [[noreturn]] void throwBadValue(const std::string& key, const char* kind) const;

    std::string path;
};
