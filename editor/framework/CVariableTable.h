// The editor's named variables, through which the windows, the renderer and the editing entity
// talk: "editorName", "filePath", "saved", "mode", "zoom", "turbo", "mouseX", "mouseY", "snapX",
// "snapY", "sizeX", "sizeY". A variable is found or created by name and never removed.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

struct CVariable {
    std::string name;
    std::int32_t value = 0;
    std::string text;
};

class CVariableTable {
public:
    // Entry 0 has the empty name and the text "error"; it is the fallback of at().
    CVariableTable();

    // The newest variable with the name, appended (value 0, empty text) when there is none.
    // Entries never move, so the pointer stays valid while the table grows.
    CVariable* get(const std::string& name);
    // Index of the newest variable with the name; 0 when there is none.
    std::uint32_t indexOf(const std::string& name) const;
    // The entry at the index; entry 0 at or past the end.
    CVariable& at(std::uint32_t index);
    std::uint32_t size() const { return static_cast<std::uint32_t>(entries.size()); }

private:
    std::deque<CVariable> entries;
};
