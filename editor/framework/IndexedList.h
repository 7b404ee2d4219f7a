// A list of pointers kept in the order they were added, where taking one out costs the same
// however long the list is. Levels hold tens of thousands of sprites and labels, and deleting a
// selection or clearing a level takes them out one by one: erasing from the middle of a plain
// vector, after searching it, made that quadratic.
//
// The list keeps each item's place in a hash table keyed by the pointer alone, so finding it needs
// no search and never reads the item: teardown deletes items whose destructors take out others
// that may already be gone. Taking an item out leaves a hole; the holes are closed, in one pass
// that keeps the order, the next time the list is read by index.
#pragma once

#include <cstddef>
#include <vector>

#include "editor/framework/PointerSlots.h"

template <class T>
class IndexedList {
public:
    void add(T* item) {
        const auto [slot, isNew] = slots.insert(item, items.size());
        if (!isNew && slot) {
            if (*slot < items.size() && items[*slot] == item)
                ++repeats;  // listed twice: its slot names the newer entry, see take()
            *slot = items.size();
        }
        items.push_back(item);
    }

    // Takes the newest entry of the item out of the list; null when it is not listed.
    T* take(T* item) {
        if (repeats > 0) {
            // Rare: some item was added more than once. Search from the end so the newest
            // entry goes and an older one stays listed, with its own slot.
            compact();
            for (std::size_t i = items.size(); i-- > 0;)
                if (items[i] == item)
                    return takeAt(i);
            return nullptr;
        }
        const std::size_t* slot = slots.find(item);
        if (!slot || items[*slot] != item)
            return nullptr;
        items[*slot] = nullptr;
        slots.erase(item);
        ++holes;
        return item;
    }

    // Takes the entry at a position of the list as read by index; null out of range.
    T* takeAt(std::size_t index) {
        compact();
        if (index >= items.size())
            return nullptr;
        T* item = items[index];
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        if (repeats == 0)
            slots.erase(item);
        renumber(repeats > 0 ? 0 : index);
        return item;
    }

    // Takes the last entry out (for tearing the list down from its end); null when empty.
    T* takeLast() {
        while (!items.empty()) {
            T* item = items.back();
            items.pop_back();
            if (!item) {
                --holes;
                continue;
            }
            if (repeats > 0)
                renumber(0);  // an older entry of the item may remain
            else
                slots.erase(item);
            return item;
        }
        return nullptr;
    }

    bool contains(const T* item) const {
        if (repeats == 0)
            return listed(item);
        for (const T* listedItem : items)
            if (listedItem == item)
                return true;
        return false;
    }
    std::size_t size() const { return items.size() - holes; }
    bool empty() const { return size() == 0; }
    T* at(std::size_t index) {
        compact();
        return index < items.size() ? items[index] : nullptr;
    }

private:
    bool listed(const T* item) const {
        const std::size_t* slot = slots.find(item);
        return slot && *slot < items.size() && items[*slot] == item;
    }

    void compact() {
        if (holes == 0)
            return;
        std::size_t out = 0;
        for (T* item : items)
            if (item)
                items[out++] = item;
        items.resize(out);
        holes = 0;
        renumber(0);
    }

    // Slots from a position on, in list order so an item listed twice ends on its newest slot;
    // counts the repeated entries again.
    void renumber(std::size_t from) {
        if (from == 0) {
            repeats = 0;
            slots.clear();
        }
        for (std::size_t i = from; i < items.size(); ++i) {
            if (!items[i])
                continue;
            const auto [slot, isNew] = slots.insert(items[i], i);
            if (!isNew && from == 0)
                ++repeats;
            *slot = i;
        }
    }

    std::vector<T*> items;  // null where an item was taken out and the list not yet compacted
    PointerSlots<T> slots;  // each listed item's newest place
    std::size_t holes = 0;
    std::size_t repeats = 0;  // entries beyond the first of an item listed more than once
};
