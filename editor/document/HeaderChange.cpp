#include "editor/document/HeaderChange.h"

HeaderChange::HeaderChange(std::vector<LevelInfoItem>& items, std::vector<std::string> values)
    : header(items), after(std::move(values)) {
    for (const LevelInfoItem& item : header)
        before.push_back(item.value);
    // Items without a new value keep theirs.
    for (std::size_t i = after.size(); i < before.size(); ++i)
        after.push_back(before[i]);
    after.resize(before.size());
}

void HeaderChange::set(const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < header.size() && i < values.size(); ++i)
        header[i].value = values[i];
}
