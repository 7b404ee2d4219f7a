// Level-document records: the placed blocks (and the brush, which is a block record used as a
// template) and the level header items.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

// The value of one attribute inside a block record.
struct AttrValue {
    float number = 0.0f;       // number attribute
    std::int32_t choice = -2;  // chosen index of a choice list; -2 when not a choice list
    std::string text;          // free-text attribute
    bool isText = false;

    bool operator==(const AttrValue& o) const {
        return choice == o.choice && number == o.number && isText == o.isText && text == o.text;
    }
    bool operator!=(const AttrValue& o) const { return !(*this == o); }
};

// One placed block, and also the brush.
class BlockRecord {
public:
    std::int32_t gx = 0;  // grid column
    std::int32_t gy = 0;  // grid row
    std::int32_t type = 0;
    BlockRecord* link = nullptr;  // reserved for linked blocks; never set by the editor

    std::vector<AttrValue>& values() { return m_values; }
    const std::vector<AttrValue>& values() const { return m_values; }
    void addValue(const AttrValue& value) { m_values.push_back(value); }
    // The same block: type, cell and every value (the link is not the block's own).
    bool sameBlockAs(const BlockRecord& o) const {
        return type == o.type && gx == o.gx && gy == o.gy && m_values == o.m_values;
    }

private:
    std::vector<AttrValue> m_values;
};

// A block for a level being put in place whole: where it stands (the centre of its cell, in level
// units) and its record.
struct BlockAt {
    float x = 0.0f, y = 0.0f;
    BlockRecord record;
};

// One level header item.
struct LevelInfoItem {
    enum Kind : std::int32_t { Plain = 0, Numeric = 1, Multiline = 2 };

    std::string name;
    std::string defaultValue;
    std::int32_t kind = Plain;
    std::string value;
};

// The placed blocks in placement order. A linked list, so each record keeps its address while
// it is listed and a block entity can hold a pointer to its own record.
using BlockList = std::list<BlockRecord>;

std::uint32_t blockCount(const BlockList& list);
// The i-th record; an index at or past the end gives the last one (a blank record when empty).
BlockRecord& blockAt(BlockList& list, std::uint32_t i);
void eraseBlockAt(BlockList& list, std::uint32_t i);
void clearBlocks(BlockList& list);
// Appends a deep copy and returns the listed copy.
BlockRecord& appendBlock(BlockList& list, const BlockRecord& record);
