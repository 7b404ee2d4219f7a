// A list that owns what it holds, as the world holds its entities, particles, texts, fonts and
// palettes: an item removed from it is deleted. Each item leaves the list before it is deleted,
// because its destructor may remove other items, of this list or another.
#pragma once

#include <cstddef>

#include "editor/framework/IndexedList.h"

template <class T>
class OwnedList {
public:
    OwnedList() = default;
    ~OwnedList() { clear(); }
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;

    T* add(T* item) {
        items.add(item);
        return item;
    }
    // Deletes the newest entry of the item; nothing happens when it is not listed.
    void remove(T* item) { delete items.take(item); }
    // Deletes the entry at the position; nothing happens out of range.
    void removeAt(std::size_t index) { delete items.takeAt(index); }
    // Takes the newest entry of the item out without deleting it (null when it is not listed):
    // the caller owns it from then on.
    T* take(T* item) { return items.take(item); }
    // Deletes every item from the last to the first, so a destructor that removes other items
    // never meets a freed one.
    void clear() {
        while (T* item = items.takeLast())
            delete item;
    }

    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    // Null out of range.
    T* at(std::size_t index) const { return items.at(index); }
    bool contains(const T* item) const { return items.contains(item); }

private:
    // Reading by index closes the holes removals left, which changes no entry.
    mutable IndexedList<T> items;
};
