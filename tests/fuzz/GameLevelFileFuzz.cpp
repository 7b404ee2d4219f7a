// A level file from anyone, through every reader the game runs on it: the level reader (header and
// block list), the header values the loader asks for, and the menu's header scan; and the level
// writer, whose text of what was read reads back to the same blocks.
#include "MemoryFile.h"

#include "common/level/LevelFileReader.h"
#include "common/level/LevelFileWriter.h"
#include "game/core/profile/MapList.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // As the game's load reads it: from the file, once.
    const LevelFile level = LevelFileReader::readFile(MemoryFile::shared().fill(data, size));
    std::vector<const BlockLine*> written;
    for (const BlockLine& line : level.blocks) {
        if (line.column < 0 || line.column > LevelFileReader::MaxCell || line.row < 0 ||
            line.row > LevelFileReader::MaxCell)
            __builtin_trap();
        LevelFileReader::isSafeRelativeName(line.word);
        if (line.familyRead && line.family >= 0)
            written.push_back(&line);
    }
    float number = 0;
    int whole = 0;
    for (const char* key : {LevelKey::StartingEnergy[0], LevelKey::MedalTime, LevelKey::DiffuseLight[0]})
        if (const std::string* value = level.header.find(key))
            LevelFileReader::wholeValue(LevelHeader::readNumber(*value, number) ? number : 0.0f);
    for (const char* key : {LevelKey::Music, LevelKey::Environment, LevelKey::Movie})
        LevelHeader::firstWord(level.header.text(key));
    LevelHeader::readWhole(level.header.text(LevelKey::Rain), whole);
    level.header.descriptionShown();
    {
        std::istringstream in(text);
        MapInfo info;
        MapList::scanHeader(in, info, "level.klf", 0);
    }

    const LevelFile back = LevelFileReader::read(LevelFileWriter::text(level));
    bool same = back.blocks.size() == written.size();
    for (std::size_t i = 0; same && i < written.size(); ++i) {
        const BlockLine& a = *written[i];
        const BlockLine& b = back.blocks[i];
        same = a.family == b.family && a.column == b.column && a.row == b.row && a.wholes == b.wholes &&
               a.word == b.word && !b.leftOver;
    }
    if (!same) {
        std::fprintf(stderr, "the written blocks do not read back as they were read\n");
        std::abort();
    }
    return 0;
}
