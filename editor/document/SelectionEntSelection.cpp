// The editing entity: selecting, moving, deleting and finding blocks.
#include <algorithm>
#include <cmath>

#include "editor/document/MapBlock.h"
#include "editor/document/SelectBlock.h"
#include "editor/document/SelectionEnt.h"

void SelectionEnt::selectAt(float x, float y)
{
    int column, row;
    cellOf(x, y, column, row);
    for (std::size_t i = markers.size(); i-- > 0;) {
        int c, r;
        cellOf(markers[i]->position.x, markers[i]->position.y, c, r);
        if (c == column && r == row)
            return;
    }
    const int current = static_cast<int>(state->brushSets.currentIndex());
    for (std::size_t i = blocks.size(); i-- > 0;) {
        MapBlock* block = blocks[i];
        int c, r;
        cellOf(block->position.x, block->position.y, c, r);
        if (block->type == current && c == column && r == row) {
            selected.push_back(block);
            markers.push_back(std::make_unique<SelectBlock>(x, y));
            return;
        }
    }
}

void SelectionEnt::beginRectSelect()
{
    if (rectSelecting)
        return;
    rectSelecting = true;
    anchor[0] = position.x;
    anchor[1] = position.y;
    if (moved)
        dropSelection();
}

void SelectionEnt::selectRect()
{
    if (moved)
        dropSelection();
    const int sx = snapX();
    const int sy = snapY();
    const float w = std::fabs(anchor[0] - position.x);
    const float h = std::fabs(anchor[1] - position.y);
    const int columns = static_cast<int>(w) / sx;
    const int rows = static_cast<int>(h) / sy;
    const float x0 = std::min(anchor[0], position.x);
    const float y0 = std::min(anchor[1], position.y);
    for (int i = 0; i <= columns; ++i)
        for (int j = 0; j <= rows; ++j)
            selectAt(x0 + static_cast<float>(i * sx), y0 + static_cast<float>(j * sy));
    anchor[0] = anchor[1] = 0.0f;
    rectSelecting = false;
}

void SelectionEnt::beginMove()
{
    if (moving)
        return;
    moving = true;
    moved = false;
    anchor[0] = position.x;
    anchor[1] = position.y;
}

void SelectionEnt::moveSelection()
{
    if (markers.empty())
        return;
    float dx = position.x - anchor[0];
    float dy = position.y - anchor[1];
    float mx = markers[0]->position.x;
    float my = markers[0]->position.y;
    for (const auto& marker : markers) {
        mx = std::min(mx, marker->position.x);
        my = std::min(my, marker->position.y);
    }
    // No marker may leave the first column or row.
    if (mx + dx < 0.0f)
        dx = static_cast<float>(snapX()) / 2.0f - mx;
    if (my + dy < 0.0f)
        dy = static_cast<float>(snapY()) / 2.0f - my;
    for (std::size_t i = markers.size(); i-- > 0;) {
        markers[i]->move(dx, dy);
        selected[i]->move(dx, dy);
    }
    moved = true;
    anchor[0] = position.x;
    anchor[1] = position.y;
}

void SelectionEnt::dropSelection()
{
    if (markers.empty())
        return;
    moving = false;
    const int current = static_cast<int>(state->brushSets.currentIndex());
    for (std::size_t i = selected.size(); i-- > 0;) {
        if (selected[i]->type == current)
            removeUnselectedAt(selected[i]->position.x, selected[i]->position.y, current);
    }
    moved = false;
    setUnsaved();
}

void SelectionEnt::removeUnselectedAt(float x, float y, int type)
{
    int column, row;
    cellOf(x, y, column, row);
    for (std::size_t i = blocks.size(); i-- > 0;) {
        MapBlock* block = blocks[i];
        if (block->type != type || isSelected(block))
            continue;
        int c, r;
        cellOf(block->position.x, block->position.y, c, r);
        if (c == column && r == row) {
            destroyBlockAt(i);
            return;
        }
    }
}

void SelectionEnt::clearSelection()
{
    if (moved)
        dropSelection();
    for (std::size_t i = markers.size(); i-- > 0;)
        markers[i]->releaseSprite();
    markers.clear();
    selected.clear();
}

void SelectionEnt::deleteSelected()
{
    for (std::size_t i = blocks.size(); i-- > 0;) {
        auto s = std::find(selected.rbegin(), selected.rend(), blocks[i]);
        if (s == selected.rend())
            continue;
        selected.erase(std::next(s).base());
        destroyBlockAt(i);
    }
    clearSelection();
    setUnsaved();
}

void SelectionEnt::clearLevel()
{
    clearSelection();
    for (std::size_t i = blocks.size(); i-- > 0;) {
        blocks[i]->detach();
        delete blocks[i];
    }
    blocks.clear();
}

bool SelectionEnt::findBlock()
{
    for (std::size_t i = blocks.size(); i-- > 0;) {
        if (blocks[i]->type == 0 && blocks[i]->choiceOf(0) == 0) {
            state->camera.x = blocks[i]->position.x;
            state->camera.y = blocks[i]->position.y;
            return true;
        }
    }
    return false;
}
