#include "game/core/ConfigReader.h"
#include "common/FileError.h"

#include "TempFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

const char* const Sample =
    "Player tuning\r\n"
    "speedRun: 4.5\r\n"
    "   \tindented: 7\r\n"
    "twice: 1\n"
    "twice: 2\n"
    "fraction: 3.7\n"
    "sky: Evening sky\n"
    "empty:\n"
    "spaced : 9\n"
    "glued:5\n"
    "flagOn: 1\n"
    "flagOff: 0\n"
    "word: true\n"
    "0 12 4 1 notAKey: 3\n"
    "SpeedRun: 99\n"
    "last: -2.5e1";  // no line end after the last line

class ConfigReaderTest : public ::testing::Test {
protected:
    TempFile file{"tuning.txt", Sample};
    ConfigReader reader{file.path};
};

TEST_F(ConfigReaderTest, ReadsTypedValues) {
    EXPECT_FLOAT_EQ(reader.getFloat("speedRun"), 4.5f);
    EXPECT_EQ(reader.getInt("indented"), 7);
    EXPECT_EQ(reader.getInt("twice"), 1);  // the first declaration counts
    EXPECT_EQ(reader.getInt("fraction"), 3);
    EXPECT_FLOAT_EQ(reader.getFloat("fraction"), 3.7f);
    EXPECT_EQ(reader.getString("sky"), "Evening");
    EXPECT_EQ(reader.getString("empty"), "");
    EXPECT_TRUE(reader.getBool("flagOn"));
    EXPECT_FALSE(reader.getBool("flagOff"));
    EXPECT_FLOAT_EQ(reader.getFloat("last"), -25.0f);
    EXPECT_FLOAT_EQ(reader.getFloat("SpeedRun"), 99.0f);  // case matters
}

TEST_F(ConfigReaderTest, OnlyTheFirstWordFollowedByAColonDeclaresAKey) {
    struct Case {
        const char* key;
        bool declared;
    } cases[] = {
        {"speedRun", true},  {"indented", true}, {"empty", true},
        {"spaced", false},   // blank before the colon
        {"glued", false},    // value written against the colon
        {"notAKey", false},  // not the first word
        {"speedrun", false}, {"Player", false},  {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reader.hasKey(c.key), c.declared) << c.key;
}

TEST_F(ConfigReaderTest, MissingKeyNamesKeyAndFile) {
    try {
        reader.getFloat("MaxEnergy");
        FAIL() << "no exception";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Config data \"MaxEnergy\" not found in file \"" + file.path + "\".");
    }
    EXPECT_THROW(reader.getString("spaced"), FileError);
}

TEST_F(ConfigReaderTest, UnreadableValuesAreReportedNotGuessed) {
    EXPECT_THROW(reader.getInt("empty"), FileError);
    EXPECT_THROW(reader.getFloat("sky"), FileError);
    EXPECT_THROW(reader.getBool("word"), FileError);
}

TEST(ConfigReader, MissingFileIsReportedAtConstruction) {
    try {
        ConfigReader reader("../data/config/no_such_file.txt");
        FAIL() << "no exception";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Config file \"../data/config/no_such_file.txt\" could not be opened.");
        EXPECT_EQ(error.getFile(), "../data/config/no_such_file.txt");
    }
}

TEST(ConfigReader, FileRemovedAfterConstructionReportsTheKey) {
    auto file = std::make_unique<TempFile>("gone.txt", "a: 1\n");
    ConfigReader reader(file->path);
    const std::string path = file->path;
    file.reset();
    EXPECT_FALSE(reader.hasKey("a"));
    try {
        reader.getInt("a");
        FAIL() << "no exception";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Config data \"a\" not found in file \"" + path + "\".");
    }
}

TEST(ConfigReader, ValuesFollowAnEditedFile) {
    TempFile file("edited.txt", "speed: 1\n");
    ConfigReader reader(file.path);
    EXPECT_EQ(reader.getInt("speed"), 1);
    std::ofstream(file.path.c_str()) << "speed: 2\n";
    EXPECT_EQ(reader.getInt("speed"), 2);
}

// With parsed files kept, a file that has long been on disk is served from memory; an edit, a
// replacement or a removal is still seen by the next getter. Without caching the same holds.
TEST(ConfigReader, KeptFilesFollowEditsReplacementsAndRemoval) {
    for (bool caching : {true, false}) {
        SCOPED_TRACE(caching ? "caching" : "not caching");
        ConfigReader::setCaching(caching);
        auto file = std::make_unique<TempFile>("kept.txt", "speed: 1\nname: a\n");
        const std::string path = file->path;
        const timespec lastYear[2] = {{time(nullptr) - 365 * 86400, 0}, {time(nullptr) - 365 * 86400, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), lastYear, 0), 0);
        ConfigReader reader(path);
        EXPECT_EQ(reader.getInt("speed"), 1);
        EXPECT_EQ(ConfigReader(path).getString("name"), "a");

        std::ofstream(path.c_str()) << "speed: 2\nname: b\n";  // same size, new times
        EXPECT_EQ(reader.getInt("speed"), 2);

        TempFile other("kept_other.txt", "speed: 3\n");
        ASSERT_EQ(rename(other.path.c_str(), path.c_str()), 0);  // a new file under the old name
        EXPECT_EQ(reader.getInt("speed"), 3);
        EXPECT_FALSE(reader.hasKey("name"));

        file.reset();
        EXPECT_FALSE(reader.hasKey("speed"));
    }
    ConfigReader::setCaching(true);
}

// Inside a load scope a file read once stays as it was read, even when it changes or goes; the next
// scope (or the end of this one) sees the disk again. Without caching a scope changes nothing.
TEST(ConfigReader, LoadScopeReadsEachFileOnce) {
    for (bool caching : {true, false}) {
        SCOPED_TRACE(caching ? "caching" : "not caching");
        ConfigReader::setCaching(caching);
        auto file = std::make_unique<TempFile>("scoped.txt", "speed: 1\n");
        const std::string path = file->path;
        {
            ConfigReader::LoadScope load;
            EXPECT_EQ(ConfigReader(path).getInt("speed"), 1);
            std::ofstream(path.c_str()) << "speed: 22\n";
            {
                ConfigReader::LoadScope nested;
                EXPECT_EQ(ConfigReader(path).getInt("speed"), caching ? 1 : 22);
            }
            EXPECT_EQ(ConfigReader(path).getInt("speed"), caching ? 1 : 22);
        }
        EXPECT_EQ(ConfigReader(path).getInt("speed"), 22);
        {
            ConfigReader::LoadScope load;
            EXPECT_EQ(ConfigReader(path).getInt("speed"), 22);
            file.reset();
            if (caching) {
                EXPECT_EQ(ConfigReader(path).getInt("speed"), 22);
            } else {
                EXPECT_THROW(ConfigReader{path}, FileError);
            }
        }
        try {
            ConfigReader reader(path);
            ADD_FAILURE() << "no exception";
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()), "Config file \"" + path + "\" could not be opened.");
        }
    }
    ConfigReader::setCaching(true);
}

// A byte-order mark at the start of the file is no part of the first key.
TEST(ConfigReader, ByteOrderMarkIsSkipped) {
    TempFile file("bom.txt", "\xEF\xBB\xBFmedalTime: 45\r\nmusic: cave.ogg\r\n");
    ConfigReader reader(file.path);
    EXPECT_EQ(reader.getInt("medalTime"), 45);
    EXPECT_EQ(reader.getString("music"), "cave.ogg");
}

// Only regular files are read: a folder is refused at once, naming it, instead of reading as an
// empty file whose first getter reports a missing key.
TEST(ConfigReader, FolderIsRefusedByName) {
    const std::string folder =
        std::string(KORV_BINARY_DIR) + "/tests/config_folder_" + std::to_string(getpid());
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    for (const std::string& path : {folder, folder + "/.", std::string(".")}) {
        try {
            ConfigReader reader(path);
            ADD_FAILURE() << "no exception for " << path;
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()), "Config file \"" + path + "\" could not be opened.");
        }
    }
    rmdir(folder.c_str());
}

}  // namespace
