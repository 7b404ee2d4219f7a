// Every reader of a file from outside the program, held to one size bound and one rule for line
// ends.
#include "common/RegularFile.h"
#include "common/FileError.h"
#include "game/core/ConfigReader.h"
#include "game/core/TextTable.h"
#include "common/level/LevelFileReader.h"
#include "game/core/profile/KeptOptions.h"
#include "game/core/profile/MapList.h"
#include "game/core/profile/Profile.h"
#include "game/creatures/CreatureConfig.h"
#include "game/hud/LayoutConfig.h"

#include "TempFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string folderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

std::string nameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The text a reader threw; "" when it threw nothing.
std::string thrownBy(const std::function<void()>& read) {
    try {
        read();
    } catch (const FileError& error) {
        return std::string(error.what());
    }
    return "";
}

}  // namespace

// A file of 100 MB (sparse: made at once, and no reader may read it to find out) is refused by
// every reader with a message naming it: thrown by the readers whose files the game cannot do
// without, given by the profile as why it has no records, noted by the level lists, which leave
// such a level out as they leave out any file they cannot read.
TEST(OutsideFiles, EveryReaderRefusesAFileTooLargeToBeOneNamingIt) {
    TempFile huge("huge.txt", "speedRun: 4\n");
    ASSERT_EQ(truncate(huge.path.c_str(), 100 << 20), 0);
    const std::string refusal = RegularFile::tooLargeMessage(huge.path);
    EXPECT_EQ(refusal, "File \"" + huge.path + "\" is larger than 64 MiB: it is no file of the game.");
    TempFile small("small.txt", "speedRun: 4\n");
    TempFile listNamingHuge("huge.maps", nameOf(huge.path) + "\n");
    const Profile noProfile("/nonexistent-korvanth/none.profile");
    const std::string folder = folderOf(huge.path);

    struct Case {
        const char* reader;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"config reader", [&] { ConfigReader{huge.path}; }},
        {"level file", [&] { LevelFileReader::readFile(huge.path); }},
        {"config getter of a file grown since",
         [&] {
             ConfigReader config(small.path);
             ASSERT_EQ(truncate(small.path.c_str(), 100 << 20), 0);
             config.getFloat("speedRun");
         }},
        {"text table", [&] { TextTable{huge.path}; }},
        {"campaign list", [&] { MapList::loadCampaign(noProfile, huge.path, folder); }},
        {"kept options",
         [&] {
             GameOptions options;
             KeptOptions::read(huge.path, options);
         }},
        {"menu layout", [&] { LayoutConfig().readMenuConfig(huge.path); }},
        {"camera layout", [&] { LayoutConfig().readCameraConfig(huge.path); }},
        {"creature settings", [&] { CreatureConfig::readByPosition(huge.path, {1}); }},
        {"whole file",
         [&] {
             std::string bytes;
             RegularFile::readWhole(huge.path, bytes);
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thrownBy(c.read), c.reader == std::string("config getter of a file grown since")
                                        ? RegularFile::tooLargeMessage(small.path)
                                        : refusal)
            << c.reader;
    // The profile is the player's, and the game plays on without its records: it reads as none,
    // saying why.
    const Profile tooLarge(huge.path);
    ProfileRecord record;
    EXPECT_FALSE(tooLarge.lookup("level1.klf", record));
    EXPECT_EQ(tooLarge.readFailure(), refusal);

    // The custom list keeps only names with ".klf": give the huge file such a name too.
    const std::string hugeLevel = huge.path + ".klf";
    ASSERT_EQ(link(huge.path.c_str(), hugeLevel.c_str()), 0);
    std::vector<std::string> notes;
    EXPECT_TRUE(MapList::loadCampaign(noProfile, listNamingHuge.path, folder, &notes).empty());
    EXPECT_TRUE(MapList::loadCustom(noProfile, {nameOf(hugeLevel)}, folder, &notes).empty());
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], "Campaign level \"" + huge.path + "\" is not listed: is larger than 64 MiB");
    EXPECT_EQ(notes[1], "Custom level \"" + hugeLevel + "\" is not listed: \"" + hugeLevel +
                            "\" is larger than 64 MiB");
    RegularFile::Stream picture(hugeLevel);
    EXPECT_FALSE(picture.isOpen());
    EXPECT_TRUE(picture.isTooLarge());
    unlink(hugeLevel.c_str());

    // Rewriting a profile it cannot read would lose its records: refused with the same message,
    // and the file is left as it was.
    std::string error;
    EXPECT_FALSE(Profile(huge.path).store("level1.klf", ProfileRecord(), error));
    EXPECT_EQ(error, refusal);
    struct stat info {};
    ASSERT_EQ(stat(huge.path.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 100 << 20);
}

TEST(OutsideFiles, TheBoundIsSixtyFourMebibytesAndOnlyPlainFilesAreRead) {
    TempFile file("bound.txt", "");
    ASSERT_EQ(truncate(file.path.c_str(), static_cast<off_t>(RegularFile::MaxBytes)), 0);
    EXPECT_TRUE(RegularFile::isReadable(file.path));
    ASSERT_EQ(truncate(file.path.c_str(), static_cast<off_t>(RegularFile::MaxBytes + 1)), 0);
    EXPECT_EQ(thrownBy([&] { RegularFile::isReadable(file.path); }), RegularFile::tooLargeMessage(file.path));

    // A FIFO with no writer is neither waited on nor read; a folder and a missing file cannot be
    // read. Each reader then does what it does with any file it cannot open.
    const std::string fifo = file.path + ".fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, folderOf(file.path), file.path + ".missing"}) {
        std::string bytes = "left over";
        EXPECT_FALSE(RegularFile::readWhole(path, bytes)) << path;
        EXPECT_TRUE(bytes.empty()) << path;
        EXPECT_FALSE(RegularFile::isReadable(path)) << path;
        EXPECT_EQ(thrownBy([&] { ConfigReader{path}; }), "Config file \"" + path + "\" could not be opened.");
        EXPECT_EQ(thrownBy([&] { LevelFileReader::readFile(path); }),
                  "Config file \"" + path + "\" could not be opened.");
    }
    unlink(fifo.c_str());
}

// The same file with LF, CR LF or old Mac line ends (a CR alone) reads the same in every reader.
TEST(OutsideFiles, LfCrLfAndLoneCrLineEndsReadAlike) {
    const std::string level =
        "levelName: Cave\nlevelDescription: 1\nFirst line\nSecond line\nmedalTime: 90\nmusic: "
        "level_meadow.ogg\n"
        "\nblocks:\n0 3 4 5 \n\n4 10 2 0 7 Waterfall\n";
    const std::string texts = "12 Press|Space\n\n7  indented\n";
    const std::string profile = "level1.klf 80 2 2 0\nlevel2.klf 70 3 3 3\n";
    const std::string list = "level1.klf\n\nlevel2.klf extra words\n";
    auto withEnds = [](const std::string& text, const char* end) {
        std::string out;
        for (char c : text)
            out += c == '\n' ? std::string(end) : std::string(1, c);
        return out;
    };
    auto readAll = [&](const char* end) {
        std::ostringstream seen;
        TempFile levelFile("ends.klf", withEnds(level, end));
        const LevelFile read = LevelFileReader::readFile(levelFile.path);
        seen << read.header.medalTime() << ' ' << read.header.text(LevelKey::Music) << '|';
        for (const BlockLine& b : read.blocks)
            seen << b.family << ',' << b.column << ',' << b.row << ',' << b.whole(0) << ',' << b.whole(1)
                 << ',' << b.word << ';';
        MapInfo info;
        std::istringstream scanned(withEnds(level, end));
        MapList::scanHeader(scanned, info, "ends.klf", 0);
        seen << '|' << info.displayName << '|' << info.description << '|' << info.medalTime << '|';
        TempFile textFile("ends.txt", withEnds(texts, end));
        const TextTable table(textFile.path);
        seen << table.getText(12) << '|' << table.getText(7) << '|';
        TempFile profileFile("ends.profile", withEnds(profile, end));
        ProfileRecord record;
        Profile(profileFile.path).lookup("level2.klf", record);
        seen << record.bestTime << ' ' << record.starMedal << '|';
        std::istringstream maps(withEnds(list, end));
        for (const std::string& entry : LevelFileReader::readMapList(maps))
            seen << entry << ';';
        return seen.str();
    };
    const std::string lf = readAll("\n");
    EXPECT_EQ(lf,
              "90 level_meadow.ogg|0,3,4,5,0,;4,10,2,0,7,Waterfall;|1. Cave|First line\nSecond line\n|90|"
              "Press\nSpace| indented|70 3|level1.klf;level2.klf;");
    EXPECT_EQ(readAll("\r\n"), lf);
    EXPECT_EQ(readAll("\r"), lf);
}
