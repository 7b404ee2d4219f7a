/*
 * Index-based helpers over the linked block list (count, fetch, erase, clear, append), where each
 * indexed call walks from the front, so its cost grows with the index.
 */
#include "editor/document/LevelRecords.h"

#include <iterator>

std::uint32_t blockCount(const BlockList& list) {
    return static_cast<std::uint32_t>(list.size());
}

BlockRecord& blockAt(BlockList& list, std::uint32_t i) {
    if (list.empty()) {
        // Callers never ask an empty list; a blank record is safer than undefined behaviour.
        static BlockRecord blank;
        blank = BlockRecord();
        return blank;
    }
    if (i >= list.size())
        return list.back();
    return *std::next(list.begin(), i);
}

void eraseBlockAt(BlockList& list, std::uint32_t i) {
    // An index at or past the end erases nothing.
    if (i < list.size())
        list.erase(std::next(list.begin(), i));
}

void clearBlocks(BlockList& list) {
    list.clear();
}

BlockRecord& appendBlock(BlockList& list, const BlockRecord& record) {
    list.push_back(record);
    return list.back();
}
