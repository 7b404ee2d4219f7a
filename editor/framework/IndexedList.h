// A list of pointers kept in the order they were added, where taking one out costs the same
// however long the list is. Levels hold tens of thousands of sprites and labels, and deleting a
// selection or clearing a level takes them out one by one: erasing from the middle of a plain
// vector, after searching it, made that quadratic.
//
// Taking an item out leaves a hole; the holes are closed (in one pass, keeping the order) the
// next time the list is read by index. Lookups of an item go through a hash from item to slot.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

template <class T>
class IndexedList {
public:
    void add(T* item)
    {
        auto [slot, added] = slots.try_emplace(item, items.size());
        if (!added) {
            ++repeats;  // listed twice: removal falls back to searching, see take()
            slot->second = items.size();
        }
        items.push_back(item);
    }

    // Takes the newest entry of the item out of the list; null when it is not listed.
    T* take(T* item)
    {
        auto found = slots.find(item);
        if (found == slots.end())
            return nullptr;
        if (repeats > 0) {
            // Rare: some item was added more than once. Close the holes and search from the end
            // so the newest entry goes and the older one stays findable.
            compact();
            for (std::size_t i = items.size(); i-- > 0;)
                if (items[i] == item)
                    return takeAt(i);
            return nullptr;
        }
        const std::size_t slot = found->second;
        slots.erase(found);
        items[slot] = nullptr;
        ++holes;
        return item;
    }

    // Takes the entry at a position of the list as read by index; null out of range.
    T* takeAt(std::size_t index)
    {
        compact();
        if (index >= items.size())
            return nullptr;
        T* item = items[index];
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        reindex();
        return item;
    }

    // Takes the last entry out (for tearing the list down from its end); null when empty.
    T* takeLast()
    {
        while (!items.empty()) {
            T* item = items.back();
            items.pop_back();
            if (!item) {
                --holes;
                continue;
            }
            if (repeats > 0) {
                compact();
                reindex();  // an older entry of the item may remain
            } else {
                slots.erase(item);
            }
            return item;
        }
        return nullptr;
    }

    bool contains(const T* item) const { return slots.count(const_cast<T*>(item)) != 0; }
    std::size_t size() const { return items.size() - holes; }
    bool empty() const { return size() == 0; }
    T* at(std::size_t index)
    {
        compact();
        return index < items.size() ? items[index] : nullptr;
    }

private:
    void compact()
    {
        if (holes == 0)
            return;
        std::size_t out = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            T* item = items[i];
            if (!item)
                continue;
            // In list order, so an item listed twice ends on its newest slot.
            if (out != i)
                slots[item] = out;
            items[out++] = item;
        }
        items.resize(out);
        holes = 0;
    }

    void reindex()
    {
        slots.clear();
        repeats = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (slots.count(items[i]))
                ++repeats;
            slots[items[i]] = i;
        }
    }

    std::vector<T*> items;  // null where an item was taken out and the list not yet compacted
    std::unordered_map<T*, std::size_t> slots;  // item -> its newest slot in items
    std::size_t holes = 0;
    std::size_t repeats = 0;  // entries beyond the first of an item listed more than once
};
