/*
 * Keeps variables in a deque so returned pointers survive growth. Lookups walk from the newest
 * entry, and entry 0 serves as the fallback.
 */
#include "editor/framework/CVariableTable.h"

CVariableTable::CVariableTable() {
    entries.push_back({"", 0, "error"});
}

CVariable* CVariableTable::get(const std::string& name) {
    for (std::size_t i = entries.size(); i-- > 0;)
        if (entries[i].name == name)
            return &entries[i];
    entries.push_back({name, 0, ""});
    return &entries.back();
}

std::uint32_t CVariableTable::indexOf(const std::string& name) const {
    for (std::size_t i = entries.size(); i-- > 0;)
        if (entries[i].name == name)
            return static_cast<std::uint32_t>(i);
    return 0;
}

CVariable& CVariableTable::at(std::uint32_t index) {
    return index < entries.size() ? entries[index] : entries[0];
}
