/*
 * Orders the Custom Maps levels for their page. sortByName pairs each level with its shown name,
 * file name and given index, stable-sorts those entries by order, then moves each MapInfo once
 * into its new place and renumbers the display names.
 */
#include "game/core/profile/LevelOrder.h"

#include <algorithm>

namespace LevelOrder {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only ASCII capitals are lowered; a byte of 0x80 or above keeps its value and, read unsigned,
// sorts after every ASCII byte.
unsigned char folded(char c) {
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// Reduces string::compare's result, which may be any int, to -1, 0 or 1.
int sign(int value) {
    return (value > 0) - (value < 0);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the page lists a level by: its name, or the file's when the header gives none.
const std::string& nameOf(const MapInfo& map, const std::string& fileName) {
    return map.levelName.empty() ? fileName : map.levelName;
}

struct Listed {
    std::string name;
    std::string fileName;
    std::size_t index;  // in the list as it was given
};

int order(const Listed& a, const Listed& b) {
    // compareNatural can call different names alike ("lvl7" and "lvl007"); the byte comparisons
    // after it part them, so only entries equal in both name and file name tie and keep their
    // given order.
    if (const int byName = compareNatural(a.name, b.name))
        return byName;
    if (const int byFile = compareNatural(a.fileName, b.fileName))
        return byFile;
    if (const int nameBytes = a.name.compare(b.name))
        return nameBytes;
    return a.fileName.compare(b.fileName);
}
}  // namespace

int compareNatural(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t endA = i, endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // Leading zeros add nothing to a number's value.
            while (i + 1 < endA && a[i] == '0')
                ++i;
            while (j + 1 < endB && b[j] == '0')
                ++j;
            // With no leading zeros left, the longer run is the greater number: "10" comes after
            // "2".
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            if (const int digits = a.compare(i, endA - i, b, j, endB - j))
                return sign(digits);
            i = endA;
            j = endB;
            continue;
        }
        if (folded(a[i]) != folded(b[j]))
            return folded(a[i]) < folded(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    // When one name runs out, the shorter rest comes first: "lvl" before "lvl1".
    const std::size_t restA = a.size() - i, restB = b.size() - j;
    return restA == restB ? 0 : (restA < restB ? -1 : 1);
}

void sortByName(std::vector<MapInfo>& maps) {
    std::vector<Listed> listed;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        std::string fileName = fileNameOf(maps[i].path);
        listed.push_back({nameOf(maps[i], fileName), fileName, i});
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed& a, const Listed& b) { return order(a, b) < 0; });
    std::vector<MapInfo> sorted;
    sorted.reserve(maps.size());
    for (const Listed& l : listed) {
        sorted.push_back(std::move(maps[l.index]));
        // A level without a display name keeps none; each other level is renumbered by its place
        // after sorting, counted from 1.
        MapInfo& map = sorted.back();
        // The number in front of a level's name is its place on the page.
        if (!map.displayName.empty())
            map.displayName = std::to_string(sorted.size()) + ". " + map.levelName;
    }
    maps = std::move(sorted);
}

}  // namespace LevelOrder
