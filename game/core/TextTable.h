#pragma once

#include <map>
#include <string>

// The numbered texts of "text.txt" (shown by the tutorial signs). One entry per line: an integer id,
// one blank, then the text; '|' in the text stands for a line break. A later line with the same id
// replaces the earlier one.
class TextTable {
public:
    TextTable() = default;
    // An empty table, then load(path).
    explicit TextTable(const std::string& path);

    // Clears the table and reads the file. Throws a FileError, "File \"<path>\" couldn't be opened."
    // when it cannot be read, RegularFile's message when it is too large.
    void load(const std::string& path);
    // The text of that id, or "" when the table has none.
    std::string getText(int id) const;

private:
    std::map<int, std::string> texts;
};
