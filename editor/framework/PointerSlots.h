// A number for each of a set of pointers, found from the pointer's bits alone: the places of the
// world's entities and texts (see IndexedList). Open addressing in one array, so adding and
// taking out tens of thousands of sprites (a paste, a deletion, an undo) makes no allocation per
// pointer and seldom leaves the cache line it starts in. The null pointer is never listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class T>
class PointerSlots {
public:
    // The number kept for the pointer; null when it is not listed.
    std::size_t* find(const T* key) {
        const std::size_t i = locate(key);
        return i == kNone ? nullptr : &table[i].value;
    }
    const std::size_t* find(const T* key) const {
        const std::size_t i = locate(key);
        return i == kNone ? nullptr : &table[i].value;
    }
    bool contains(const T* key) const { return locate(key) != kNone; }

    // The pointer's number, added with `value` when it is not listed; true when it was added.
    std::pair<std::size_t*, bool> insert(const T* key, std::size_t value) {
        if (std::size_t* known = find(key))
            return {known, false};
        if (!key)
            return {nullptr, false};
        if ((used + 1) * 4 > table.size() * 3)
            grow();
        std::size_t i = home(key);
        while (table[i].key)
            i = (i + 1) & mask();
        table[i] = Entry{key, value};
        ++used;
        return {&table[i].value, true};
    }

    bool erase(const T* key) {
        std::size_t hole = locate(key);
        if (hole == kNone)
            return false;
        // Later entries of the run that could sit in the hole move back into it, so every entry
        // stays reachable from its home without markers for taken-out entries.
        for (std::size_t next = (hole + 1) & mask(); table[next].key; next = (next + 1) & mask()) {
            const std::size_t wanted = home(table[next].key);
            const bool reachesHole =
                hole <= next ? (wanted <= hole || wanted > next) : (wanted <= hole && wanted > next);
            if (reachesHole) {
                table[hole] = table[next];
                hole = next;
            }
        }
        table[hole] = Entry{};
        --used;
        return true;
    }

    void clear() {
        for (Entry& entry : table)
            entry = Entry{};
        used = 0;
    }
    std::size_t size() const { return used; }

private:
    struct Entry {
        const T* key = nullptr;
        std::size_t value = 0;
    };

    static constexpr std::size_t kNone = ~std::size_t{0};

    // The pointer's entry in the table; kNone when it is not listed.
    std::size_t locate(const T* key) const {
        if (!key || table.empty())
            return kNone;
        for (std::size_t i = home(key);; i = (i + 1) & mask()) {
            if (table[i].key == key)
                return i;
            if (!table[i].key)
                return kNone;
        }
    }
    std::size_t mask() const { return table.size() - 1; }
    // Pointers share their low bits (alignment): a multiplicative hash spreads the high ones.
    std::size_t home(const T* key) const {
        const std::uint64_t bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask();
    }
    void grow() {
        std::vector<Entry> old(table.empty() ? 16 : table.size() * 2);
        old.swap(table);
        used = 0;
        for (const Entry& entry : old)
            if (entry.key)
                insert(entry.key, entry.value);
    }

    std::vector<Entry> table;  // a power of two long, at most three quarters used
    std::size_t used = 0;
};
