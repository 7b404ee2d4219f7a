#pragma once
// Blocks and block types of the editor, each made in one call, for the tests of the level file.

#include "editor/document/Catalogue.h"
#include "editor/document/LevelRecords.h"

#include <string>
#include <vector>

namespace korvtest {

// The values of a block record by their kind: a choice's index, a number, a text.
inline AttrValue choice(int index) {
    AttrValue v;
    v.choice = index;
    return v;
}
inline AttrValue number(float value) {
    AttrValue v;
    v.number = value;
    return v;
}
inline AttrValue text(const std::string& value) {
    AttrValue v;
    v.text = value;
    v.isText = true;
    return v;
}

// A block of the editor's type in the cell (gx, gy) holding the values in order.
inline BlockRecord block(int type, int gx, int gy, const std::vector<AttrValue>& values) {
    BlockRecord r;
    r.type = type;
    r.gx = gx;
    r.gy = gy;
    for (const AttrValue& v : values)
        r.addValue(v);
    return r;
}

// A block type's choice list of the given number of choices, named k0, k1 and on, the one at
// `current` chosen.
inline BrushAttribute choiceList(int count, int current) {
    BrushAttribute list;
    for (int i = 0; i < count; ++i)
        list.addChoice("k" + std::to_string(i), "", "", i == current);
    return list;
}

}  // namespace korvtest
