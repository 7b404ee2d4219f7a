#include "game/core/ConfigReader.h"

#include "TempFile.h"

#include <gtest/gtest.h>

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
        {"speedRun", true}, {"indented", true}, {"empty", true},
        {"spaced", false},   // blank before the colon
        {"glued", false},    // value written against the colon
        {"notAKey", false},  // not the first word
        {"speedrun", false}, {"Player", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reader.hasKey(c.key), c.declared) << c.key;
}

TEST_F(ConfigReaderTest, MissingKeyNamesKeyAndFile) {
    try {
        reader.getFloat("MaxEnergy");
        FAIL() << "no exception";
    } catch (const std::string& message) {
        EXPECT_EQ(message, "Config data \"MaxEnergy\" not found in file \"" + file.path + "\".");
    }
    EXPECT_THROW(reader.getString("spaced"), std::string);
}

TEST_F(ConfigReaderTest, UnreadableValuesAreReportedNotGuessed) {
    EXPECT_THROW(reader.getInt("empty"), std::string);
    EXPECT_THROW(reader.getFloat("sky"), std::string);
    EXPECT_THROW(reader.getBool("word"), std::string);
}

TEST(ConfigReader, MissingFileIsReportedAtConstruction) {
    try {
        ConfigReader reader("../data/config/no_such_file.txt");
        FAIL() << "no exception";
    } catch (const std::string& message) {
        EXPECT_EQ(message, "Config file \"../data/config/no_such_file.txt\" could not be opened.");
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
    } catch (const std::string& message) {
        EXPECT_EQ(message, "Config data \"a\" not found in file \"" + path + "\".");
    }
}

TEST(ConfigReader, ValuesFollowAnEditedFile) {
    TempFile file("edited.txt", "speed: 1\n");
    ConfigReader reader(file.path);
    EXPECT_EQ(reader.getInt("speed"), 1);
    std::ofstream(file.path.c_str()) << "speed: 2\n";
    EXPECT_EQ(reader.getInt("speed"), 2);
}

}  // namespace
