// The editing entity: copying the selection as level-file lines, pasting them as a floating
// selection, and changing the values of the selected blocks in place.
#include <algorithm>
#include <cmath>

#include "editor/document/LevelFile.h"
#include "editor/document/MapBlock.h"
#include "editor/document/SelectBlock.h"
#include "editor/document/SelectionEnt.h"

namespace {

bool sameValue(const AttrValue& a, const AttrValue& b) {
    return a.choice == b.choice && a.number == b.number && a.isText == b.isText && a.text == b.text;
}

// The offset that puts `from` on `to`, in whole cells of the grid.
float wholeCells(float from, float to, int grid) {
    return std::round((to - from) / static_cast<float>(grid)) * static_cast<float>(grid);
}

}  // namespace

std::string SelectionEnt::selectionText() const {
    std::vector<const MapBlock*> chosen;
    chosen.reserve(selectedCount.size());
    for (const auto& entry : selectedCount)
        chosen.push_back(entry.first);
    if (chosen.empty())
        return std::string();
    std::sort(chosen.begin(), chosen.end(),
              [](const MapBlock* a, const MapBlock* b) { return a->order < b->order; });
    BlockList records;
    for (const MapBlock* block : chosen)
        records.push_back(*block->record);
    return blockListText(records);
}

bool SelectionEnt::pasteBlocks(const std::string& text) {
    std::vector<LevelInfoItem> noHeader;
    std::vector<LevelBlockLine> lines;
    parseLevelText(text, state->brushSets, noHeader, lines);
    if (lines.empty())
        return false;
    clearSelection();

    // Where the blocks stood when copied, the top-left one's place and the coarsest grid.
    struct Pasted {
        float x, y;
        LevelBlockLine* line;
    };
    std::vector<Pasted> pasted;
    pasted.reserve(lines.size());
    float left = 0.0f, top = 0.0f;
    int gridX = 1, gridY = 1;
    for (LevelBlockLine& line : lines) {
        const int sx = MapBlock::gridOf(static_cast<int>(line.type), true);
        const int sy = MapBlock::gridOf(static_cast<int>(line.type), false);
        const float x = static_cast<float>(line.gx) * sx + sx / 2.0f;
        const float y = static_cast<float>(line.gy) * sy + sy / 2.0f;
        left = pasted.empty() ? x : std::min(left, x);
        top = pasted.empty() ? y : std::min(top, y);
        gridX = std::max(gridX, sx);
        gridY = std::max(gridY, sy);
        pasted.push_back({x, y, &line});
    }
    // The top-left block in the cursor's cell, never left of or above the level's edge.
    float dx = wholeCells(left, position.x, gridX), dy = wholeCells(top, position.y, gridY);
    while (left + dx < 0.0f)
        dx += static_cast<float>(gridX);
    while (top + dy < 0.0f)
        dy += static_cast<float>(gridY);

    auto change = std::make_unique<BlockChange>(document);
    change->reserveAdditions(pasted.size());
    std::vector<std::uint64_t> orders;
    orders.reserve(pasted.size());
    for (const Pasted& p : pasted) {
        const int type = static_cast<int>(p.line->type);
        const BlockPlace at = MapBlock::placeOf(type, p.x + dx, p.y + dy);
        BlockRecord record;
        record.type = type;
        record.gx = at.gx;
        record.gy = at.gy;
        record.values() = std::move(p.line->values);
        orders.push_back(document.takeOrder());
        change->add(at.x, at.y, orders.back(), std::move(record));
    }
    dragStep = 0;
    runInDrag(std::move(change));
    for (std::uint64_t order : orders)
        if (MapBlock* block = blockWithOrder(order))
            select(block, block->position.x, block->position.y);
    floating = true;
    moved = true;
    anchor[0] = position.x;
    anchor[1] = position.y;
    return true;
}

void SelectionEnt::dropFloating() {
    if (!floating)
        return;
    floating = false;
    dropSelection();
}

std::vector<std::optional<AttrValue>> SelectionEnt::selectedValues() const {
    std::vector<std::optional<AttrValue>> shared;
    if (state->brushSets.count() == 0)
        return shared;
    const int current = static_cast<int>(state->brushSets.currentIndex());
    bool first = true;
    for (const auto& entry : selectedCount) {
        const MapBlock* block = entry.first;
        if (block->type != current || !block->record)
            continue;
        const std::vector<AttrValue>& values = block->record->values();
        if (first) {
            shared.assign(values.begin(), values.end());
            first = false;
            continue;
        }
        for (std::size_t a = 0; a < shared.size(); ++a)
            if (shared[a] && (a >= values.size() || !sameValue(*shared[a], values[a])))
                shared[a].reset();
    }
    return shared;
}

EditHistory::StepId SelectionEnt::setSelectedValue(std::size_t attribute, const AttrValue& value,
                                                   EditHistory::StepId step) {
    if (state->brushSets.count() == 0)
        return step;
    const int current = static_cast<int>(state->brushSets.currentIndex());
    // Each changed block keeps its entity, its place in the level's order and in the selection.
    auto change = std::make_unique<BlockChange>(document);
    for (const auto& entry : selectedCount) {
        const MapBlock* block = entry.first;
        const PlacedBlock& at = placed(*block);
        if (block->type != current || attribute >= at.record->values().size() ||
            sameValue(at.record->values()[attribute], value))
            continue;
        change->setValue(at, attribute, value);
    }
    if (change->changesNothing())
        return step;
    return document.runJoined(std::move(change), step);
}
