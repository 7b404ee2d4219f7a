// The editing entity: copying the selection as level-file lines, pasting them as a floating
// selection, changing the values of the selected blocks in place, and selecting blocks by their
// values.
#include <algorithm>
#include <cmath>

#include "editor/document/LevelFile.h"
#include "editor/document/MapBlock.h"
#include "editor/document/SelectBlock.h"
#include "editor/document/SelectionEnt.h"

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
    std::vector<BlockAt> blocks;
    parseLevelText(text, state->brushSets, noHeader, blocks);
    if (blocks.empty())
        return false;
    clearSelection();

    // Where the blocks stood when copied: the top-left one's place and the coarsest grid.
    float left = blocks.front().x, top = blocks.front().y;
    int gridX = 1, gridY = 1;
    for (const BlockAt& block : blocks) {
        left = std::min(left, block.x);
        top = std::min(top, block.y);
        gridX = std::max(gridX, MapBlock::gridOf(block.record.type, true));
        gridY = std::max(gridY, MapBlock::gridOf(block.record.type, false));
    }
    // The top-left block in the cursor's cell, never left of or above the level's edge.
    float dx = BlockCells::wholeCells(left, position.x, gridX),
          dy = BlockCells::wholeCells(top, position.y, gridY);
    while (left + dx < 0.0f)
        dx += static_cast<float>(gridX);
    while (top + dy < 0.0f)
        dy += static_cast<float>(gridY);

    // The blocks are drawn and selected, but the level holds none of them until the drop. They
    // are numbered in the order copied, so a copy of the floating paste keeps it.
    floatBlocks.reserve(blocks.size());
    selected.reserve(blocks.size());
    markers.reserve(blocks.size());
    std::uint64_t number = 0;
    for (BlockAt& block : blocks) {
        const BlockPlace at = MapBlock::placeOf(block.record.type, block.x + dx, block.y + dy);
        block.record.gx = at.gx;
        block.record.gy = at.gy;
        const auto listed = floatRecords.insert(floatRecords.end(), std::move(block.record));
        floatBlocks.push_back(new MapBlock(PlacedBlock{++number, at.x, at.y, listed}));
        select(floatBlocks.back());
    }
    floating = true;
    anchor[0] = position.x;
    anchor[1] = position.y;
    return true;
}

void SelectionEnt::dropFloating() {
    if (!floating)
        return;
    // Each pasted block takes out the newest block of its type in its cell (each block once) and
    // comes into the level after every block there: one step.
    auto change = std::make_unique<BlockChange>(document);
    std::unordered_set<const MapBlock*> covered;
    for (const MapBlock* block : floatBlocks)
        if (MapBlock* under = blockUnder(*block, covered)) {
            covered.insert(under);
            change->remove(placed(*under));
        }
    // The floating blocks, their records and their markers become the level's as they are: the
    // records move into the level with their addresses, and the level view takes the very block
    // entities that show them (see blocksPutBack).
    change->reserveAdditions(floatBlocks.size());
    auto record = floatRecords.begin();
    for (MapBlock* block : floatBlocks) {
        block->order = document.takeOrder();
        change->add(block->position.x, block->position.y, block->order, floatRecords, record++);
    }
    adopting.swap(floatBlocks);
    floating = false;
    document.run(std::move(change));
    adopting.clear();
}

void SelectionEnt::discardFloating() {
    if (!floating)
        return;
    floating = false;
    forgetSelection();
    for (MapBlock* block : floatBlocks) {
        block->detach();
        delete block;
    }
    floatBlocks.clear();
    floatRecords.clear();
}

std::vector<std::optional<AttrValue>> SelectionEnt::selectedValues() const {
    std::vector<std::optional<AttrValue>> shared;
    if (state->brushSets.count() == 0)
        return shared;
    const int current = currentType();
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
            if (shared[a] && (a >= values.size() || *shared[a] != values[a]))
                shared[a].reset();
    }
    return shared;
}

EditHistory::StepId SelectionEnt::setSelectedValue(std::size_t attribute, const AttrValue& value,
                                                   EditHistory::StepId step) {
    if (state->brushSets.count() == 0)
        return step;
    const int current = currentType();
    if (floating) {
        // Not in the level yet: the records change where they float, and so do the blocks' looks.
        auto record = floatRecords.begin();
        for (MapBlock* block : floatBlocks) {
            BlockRecord& r = *record++;
            if (block->type != current || attribute >= r.values().size() || r.values()[attribute] == value)
                continue;
            r.values()[attribute] = value;
            block->restyle();
        }
        for (std::size_t i = 0; i < selected.size(); ++i) {
            float width, height;
            markerSize(selected[i], width, height);
            markers[i]->resize(width, height);
        }
        return step;
    }
    // Each changed block keeps its entity, its place in the level's order and in the selection.
    auto change = std::make_unique<BlockChange>(document);
    for (const auto& entry : selectedCount) {
        const MapBlock* block = entry.first;
        const PlacedBlock& at = placed(*block);
        if (block->type != current || attribute >= at.record->values().size() ||
            at.record->values()[attribute] == value)
            continue;
        change->setValue(at, attribute, value);
    }
    if (change->changesNothing())
        return step;
    return document.runJoined(std::move(change), step);
}

void SelectionEnt::selectSimilar(const std::vector<std::optional<AttrValue>>& wanted) {
    clearSelection();
    const int type = currentType();
    std::vector<MapBlock*> chosen;
    for (MapBlock* block : blocks) {
        if (block->type != type || !block->record)
            continue;
        const std::vector<AttrValue>& values = block->record->values();
        bool alike = true;
        for (std::size_t a = 0; a < wanted.size() && alike; ++a)
            alike = !wanted[a] || (a < values.size() && *wanted[a] == values[a]);
        if (alike)
            chosen.push_back(block);
    }
    selectOnly(std::move(chosen));
}
