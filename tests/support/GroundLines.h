#pragma once

#include <string>

namespace korvtest {

// Level-file lines of ground tiles (kind 4) over the columns and rows given, one a cell.
inline std::string groundLines(int fromColumn, int toColumn, int fromRow, int toRow) {
    std::string lines;
    for (int c = fromColumn; c <= toColumn; ++c)
        for (int r = fromRow; r <= toRow; ++r)
            lines += "0 " + std::to_string(c) + " " + std::to_string(r) + " 4\r\n";
    return lines;
}

}  // namespace korvtest
