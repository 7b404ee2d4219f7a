/*
 * Records each header item's value before and after, so applying and undoing swap them.
 */
#include "editor/document/HeaderChange.h"

HeaderChange::HeaderChange(LevelDocument& doc, std::vector<std::string> values)
    : document(doc), after(std::move(values)) {
    for (const LevelInfoItem& item : document.header())
        before.push_back(item.value);
    // Items without a new value keep theirs.
    for (std::size_t i = after.size(); i < before.size(); ++i)
        after.push_back(before[i]);
    // Values beyond the item count are cut off.
    after.resize(before.size());
}
