// The level-file reader on arbitrary text: it must stay bounded and never fail, the value check
// must take whatever it read, and a level the editor wrote reads whole and writes back to the
// same bytes.
#include "editor/document/LevelFile.h"
#include "common/level/LevelFileReader.h"
#include "editor/document/LevelValueCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The editor's block families in miniature: choice lists, numbers and a text value.
BrushSetList catalogue() {
    BrushSetList list;
    for (int type = 0; type < 5; ++type) {
        BrushSet set;
        set.name = "type" + std::to_string(type);
        BrushAttribute kind;
        kind.name = "class";
        for (int c = 0; c < 4; ++c)
            kind.addChoice("c" + std::to_string(c), "", "", c == 1);
        set.addAttribute(kind);
        if (type % 2 == 1) {
            BrushAttribute number;
            number.name = "E";
            number.kind = BrushAttribute::Number;
            number.defaultText = "3";
            set.addAttribute(number);
        }
        if (type == 4) {
            BrushAttribute text;
            text.name = "music";
            text.kind = BrushAttribute::FreeText;
            text.defaultText = "song.ogg";
            set.addAttribute(text);
        }
        list.add(set);
    }
    return list;
}

std::vector<LevelInfoItem> header() {
    return {LevelInfoItem{"levelName", "Untitled", LevelInfoItem::Plain, "Untitled"},
            LevelInfoItem{"medalTime", "120", LevelInfoItem::Numeric, "120"},
            LevelInfoItem{"music", "a.ogg", LevelInfoItem::Plain, "a.ogg"},
            LevelInfoItem{"levelDescription", "", LevelInfoItem::Multiline, ""}};
}

// What a save of the read level would write; `report` learns what the read left out.
std::string readAndWrite(const std::string& text, const BrushSetList& types, LevelReadReport& report) {
    std::vector<LevelInfoItem> items = header();
    std::vector<BlockAt> read;
    const std::size_t skipped = parseLevelText(text, types, items, read, &report);
    if (skipped > text.size() || skipped != report.unknownTypes)
        std::abort();
    report.notUnderstood();
    BlockList blocks;
    for (BlockAt& block : read) {
        const BlockRecord& record = block.record;
        if (record.type < 0 || static_cast<std::uint32_t>(record.type) >= types.count() || record.gx < 0 ||
            record.gy < 0 || record.gx > LevelFileReader::MaxCell || record.gy > LevelFileReader::MaxCell)
            std::abort();
        appendBlock(blocks, record);
    }
    levelValueProblem(items, types, blocks);
    return levelFileText(items, blocks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const BrushSetList types = catalogue();
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelReadReport report;
    const std::string first = readAndWrite(text, types, report);
    const std::string second = readAndWrite(crlfBytes(first), types, report);
    if (first != second) {
        std::fprintf(stderr, "a saved level does not save to the same bytes again\n");
        std::abort();
    }
    // A level the editor wrote is read whole: opening it never warns.
    if (!report.notUnderstood().empty()) {
        std::fprintf(stderr, "a saved level is not read whole:\n%s", report.notUnderstood().c_str());
        std::abort();
    }
    return 0;
}
