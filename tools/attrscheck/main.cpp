// Holds the editor's block definitions (attrs.xml) to the level format's tables: the block types
// are the families in order (BlockFamily), each with its columns as attributes under the same
// names and kinds; every choice list offers the table's classes, directions or targets in order
// under the same names, a class with the table's picture, icon and tint; the header items name
// every key the game reads, and only the description fills several lines. Prints each difference
// and fails when there is one. The build runs it on editor/data/attrs.xml.
//   attrscheck ATTRS_XML
#include "editor/document/AttributeDefinitions.h"
#include "common/BlockFamilies.h"
#include "common/level/LevelFile.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

namespace {

// Counts every difference reported by checkBlocks and checkHeader; main turns a nonzero count into
// exit status 1.
int differences = 0;

void differ(const std::string& where, const std::string& what) {
    std::cerr << "attrscheck: " << where << ": " << what << "\n";
    ++differences;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The entries of a style ("key:value;key:value").
std::map<std::string, std::string> styleEntries(const std::string& style) {
    // Entries are split at ';' and then at the first ':'. A piece without a colon is dropped, and
    // a repeated key keeps its last value. Example: "image:a.png;red:0.5" gives image → a.png and
    // red → 0.5.
    std::map<std::string, std::string> entries;
    std::istringstream in(style);
    for (std::string entry; std::getline(in, entry, ';');) {
        const std::size_t colon = entry.find(':');
        if (colon != std::string::npos)
            entries[entry.substr(0, colon)] = entry.substr(colon + 1);
    }
    return entries;
}

// A missing key counts as factor 1; a value strtof cannot read gives 0.
float factor(const std::map<std::string, std::string>& entries, const char* key) {
    const auto it = entries.find(key);
    return it == entries.end() ? 1.0f : std::strtof(it->second.c_str(), nullptr);
}

// Any column that holds neither a number nor a word maps to a choice list.
BrushAttribute::Kind kindOf(BlockColumn::Holds holds) {
    switch (holds) {
        case BlockColumn::Holds::Number: return BrushAttribute::Number;
        case BlockColumn::Holds::Word: return BrushAttribute::FreeText;
        default: return BrushAttribute::Choice;
    }
}

const char* kindName(std::uint8_t kind) {
    return kind == BrushAttribute::Number     ? "a number"
           : kind == BrushAttribute::FreeText ? "a text"
                                              : "a list";
}

// Every choice is checked by name. Only choices of a class column must also carry the table's
// picture in their style, the family's icon for that index, and the tint as red, green and blue
// factors within 1e-4.
void checkChoice(const std::string& where, const AttributeChoice& choice, const BlockChoice& want,
                 const BlockFamily& family, int number, bool isClass) {
    if (choice.name != want.name)
        differ(where, "is " + quoted(choice.name) + ", the table's is " + quoted(want.name));
    if (!isClass)
        return;
    const std::map<std::string, std::string> style = styleEntries(choice.style);
    // Example: a class whose table picture is tile_ground needs
    // image:images/blocks/tile_ground.png in its style.
    const std::string image = std::string("images/blocks/") + want.picture + ".png";
    const auto it = style.find("image");
    if (it == style.end() || it->second != image)
        differ(where,
               "its style shows " + quoted(it == style.end() ? "" : it->second) + ", not " + quoted(image));
    // The icon name comes from the family by the choice's index, the same call BlockPictures uses
    // when it writes the icon files.
    const std::string icon = "images/icons/" + family.iconName(number) + ".png";
    if (choice.icon != icon)
        differ(where, "its icon is " + quoted(choice.icon) + ", not " + quoted(icon));
    float tint[3];
    BlockKind::tintFactors(want.tint, tint[0], tint[1], tint[2]);
    const char* keys[3] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(factor(style, keys[i]) - tint[i]) > 1e-4f)
            differ(where, std::string("its style's ") + keys[i] + " is not the table's tint");
}

void checkBlocks(const BrushSetList& sets) {
    const std::vector<BlockFamily>& families = BlockFamily::all();
    // A wrong count is reported, but the families that do have a block type are still compared one
    // by one.
    if (sets.count() != families.size())
        differ("attrs.xml", std::to_string(sets.count()) + " block types for " +
                                std::to_string(families.size()) + " block families");
    for (const BlockFamily& family : families) {
        // Each family's block type is looked up by the family's number. The loop stops at the
        // first family whose number lies past the last block type.
        if (static_cast<std::uint32_t>(family.number) >= sets.count())
            break;
        const BrushSet& set = sets.at(static_cast<std::uint32_t>(family.number));
        const std::string block = "block " + std::to_string(family.number) + " " + quoted(set.name);
        if (set.name != family.name)
            differ(block, "the family is " + quoted(family.name));
        if (set.attributes.size() != family.columns.size())
            differ(block, std::to_string(set.attributes.size()) + " attributes for " +
                              std::to_string(family.columns.size()) + " columns");
        for (std::size_t c = 0; c < family.columns.size() && c < set.attributes.size(); ++c) {
            const BlockColumn& column = family.columns[c];
            const BrushAttribute& attribute = set.attributes[c];
            const std::string where = block + " attribute " + quoted(attribute.name);
            if (attribute.name != column.name)
                differ(where, "the column is " + quoted(column.name));
            // A kind mismatch is reported once, and that attribute's values are then not compared.
            if (attribute.kind != kindOf(column.holds)) {
                differ(where, std::string("is ") + kindName(attribute.kind) + ", the column " +
                                  kindName(kindOf(column.holds)));
                continue;
            }
            const std::vector<BlockChoice> choices = family.choices(column);
            if (attribute.choices.size() != choices.size())
                differ(where, std::to_string(attribute.choices.size()) + " values for the table's " +
                                  std::to_string(choices.size()));
            // Values are compared pairwise up to the shorter list; a length difference was already
            // reported above.
            for (std::size_t i = 0; i < choices.size() && i < attribute.choices.size(); ++i)
                checkChoice(where + " value " + std::to_string(i), attribute.choices[i], choices[i], family,
                            static_cast<int>(i), column.holds == BlockColumn::Holds::Class);
        }
    }
}

void checkHeader(const std::vector<LevelInfoItem>& items) {
    // The required keys are these single keys plus every key of the StartingEnergy and
    // DiffuseLight arrays. An item outside this list is not flagged here; it is only checked for
    // its multiline kind below.
    std::vector<const char*> keys = {LevelKey::Name,       LevelKey::Image,       LevelKey::MedalTime,
                                     LevelKey::Music,      LevelKey::Environment, LevelKey::Rain,
                                     LevelKey::Description};
    keys.insert(keys.end(), std::begin(LevelKey::StartingEnergy), std::end(LevelKey::StartingEnergy));
    keys.insert(keys.end(), std::begin(LevelKey::DiffuseLight), std::end(LevelKey::DiffuseLight));
    for (const char* key : keys) {
        bool found = false;
        for (const LevelInfoItem& item : items)
            found = found || item.name == key;
        if (!found)
            differ("attrs.xml", std::string("no header item ") + quoted(key));
    }
    // Multiline must be set exactly where LevelHeader::isMultiline says so, and nowhere else.
    for (const LevelInfoItem& item : items)
        if ((item.kind == LevelInfoItem::Multiline) != LevelHeader::isMultiline(item.name))
            differ("header item " + quoted(item.name), LevelHeader::isMultiline(item.name)
                                                           ? "must be multiline"
                                                           : "cannot be multiline: only the description is");
}

}  // namespace

// Exits with 2 for a wrong argument count, 1 when any difference was printed and 0 otherwise. All
// checks run before that decision, so one run lists every difference.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: attrscheck ATTRS_XML\n";
        return 2;
    }
    BrushSetList sets;
    std::vector<LevelInfoItem> items;
    std::vector<std::string> images;
    readAttributeDefinitions(argv[1], sets, items, images);
    checkBlocks(sets);
    checkHeader(items);
    if (differences > 0) {
        std::cerr << "attrscheck: " << argv[1] << " differs from the level format's tables in " << differences
                  << " places\n";
        return 1;
    }
    return 0;
}
