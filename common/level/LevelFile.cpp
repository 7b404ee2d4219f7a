/*
 * Answers questions about a level that LevelFileReader has already parsed. Header lookups scan the
 * entries in file order and take the first line that names the key, skipping lines that name none.
 * Numbers are read through readTextValue, and the medal time goes through
 * LevelFileReader::wholeValue. Each block accessor first checks the line's family through
 * BlockFamily::find, so a line of another family gets null or "".
 */
#include "common/level/LevelFile.h"

#include "common/TextLines.h"
#include "common/TextValue.h"
#include "common/level/LevelFileReader.h"

const std::string* LevelHeader::find(const std::string& key) const {
    for (const HeaderEntry& entry : entries)
        if (entry.namesKey && entry.key == key)
            return &entry.value;
    return nullptr;
}

std::string LevelHeader::text(const std::string& key) const {
    const std::string* value = find(key);
    return value ? *value : std::string();
}

std::string LevelHeader::descriptionShown() const {
    std::string shown;
    std::istringstream lines(text(LevelKey::Description));
    // Only truly empty lines are dropped; a line of blanks is kept. So "a\n\nb" shows as "a\nb\n".
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            shown += line + "\n";
    return shown;
}

int LevelHeader::medalTime() const {
    float seconds = 0;
    const std::string* value = find(LevelKey::MedalTime);
    // "45.9" reads as 45.9, which wholeValue truncates to 45. An unreadable value or a missing key
    // gives 0.
    return value && readNumber(*value, seconds) ? LevelFileReader::wholeValue(seconds) : 0;
}

bool LevelHeader::readNumber(const std::string& value, float& number) {
    return readTextValue(value, number);
}

bool LevelHeader::readWhole(const std::string& value, int& number) {
    return readTextValue(value, number);
}

std::string LevelHeader::firstWord(const std::string& value) {
    std::string::size_type begin = 0, end = 0;
    return TextLines::firstWord(value, begin, end) ? value.substr(begin, end - begin) : std::string();
}

bool LevelHeader::isMultiline(const std::string& key) {
    return key == LevelKey::Description;
}

bool BlockLine::is(BlockFamily::Id id) const {
    const BlockFamily* named = blockFamily();
    return named && named->id == id;
}

const BlockFamily* BlockLine::blockFamily() const {
    return BlockFamily::find(family);
}

const StartingDirection* BlockLine::startingDirection() const {
    return is(BlockFamily::Id::Creature) ? StartingDirection::find(creatureDirection()) : nullptr;
}

const TriggerTarget* BlockLine::triggerTarget() const {
    // The trigger's target is the second whole-number column, wholes[1], after the class.
    return is(BlockFamily::Id::Trigger) ? TriggerTarget::find(wholes[1]) : nullptr;
}

std::string BlockLine::triggerMusic() const {
    return is(BlockFamily::Id::Trigger) ? word : std::string();
}
