// The options file: read forgivingly, written whole.
#include "game/core/profile/KeptOptions.h"

#include "common/FileLock.h"

#include "TempFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

// The three flags take each of their 8 combinations, bit 0 for shadows, bit 1 for music and bit 2
// for sound, each written and read back through the same file.
TEST(KeptOptions, WhatIsWrittenIsReadBack) {
    TempFile file("options.cfg", "");
    for (int bits = 0; bits < 8; ++bits) {
        GameOptions written;
        written.shadows = bits & 1;
        written.music = bits & 2;
        written.sound = bits & 4;
        std::string error;
        ASSERT_TRUE(KeptOptions::write(file.path, written, error)) << error;
        GameOptions read;
        ASSERT_TRUE(KeptOptions::read(file.path, read));
        EXPECT_EQ(read.shadows, written.shadows);
        EXPECT_EQ(read.music, written.music);
        EXPECT_EQ(read.sound, written.sound);
    }
    // The last pass, bits 7, turned every option on, so the file shows the exact format a write
    // produces.
    std::ifstream in(file.path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "shadows: on\nmusic: on\nsound: on\n");
}

TEST(KeptOptions, UnknownLinesAndValuesKeepWhatTheOptionsHeld) {
    struct Case {
        std::string text;
        bool shadows, music, sound;
    };
    // A fresh GameOptions reads all three as on, and a read changes only what a well-formed line
    // sets: a later line for the same option wins and words after the value are ignored, while
    // "0", "maybe" or a value glued to the colon change nothing.
    const Case cases[] = {
        {"", true, true, true},
        {"\xEF\xBB\xBFshadows: off\r\n", false, true, true},
        {"music: off\nmusic: on\nsound: off", true, true, false},
        {"shadows: maybe\nmusic: 0\nsound:off\nvolume: 11\n\n   \n", true, true, true},
        {"  sound:   off   extra words\n", true, true, false},
        {std::string("\0\xff garbage\nshadows: off\n", 24), false, true, true},
    };
    // The last case gives its length, 24, because its text opens with a NUL byte that would
    // otherwise end the string at once.
    for (const Case& c : cases) {
        TempFile file("options.cfg", c.text);
        GameOptions options;
        EXPECT_TRUE(KeptOptions::read(file.path, options)) << c.text;
        EXPECT_EQ(options.shadows, c.shadows) << c.text;
        EXPECT_EQ(options.music, c.music) << c.text;
        EXPECT_EQ(options.sound, c.sound) << c.text;
    }
    GameOptions options;
    options.music = false;
    // A missing file makes read return false and leaves the options as they were, here music off.
    EXPECT_FALSE(KeptOptions::read(std::string(KORV_BINARY_DIR) + "/tests/no-such-options.cfg", options));
    EXPECT_FALSE(options.music);
    EXPECT_FALSE(KeptOptions::read(std::string(KORV_BINARY_DIR) + "/tests", options));  // a folder
}

// Another copy of the game holds the file's lock for longer than a write waits.
TEST(KeptOptions, AFailedWriteNamesTheFileAndKeepsTheOldOne) {
    TempFile file("options.cfg", "shadows: off\n");
    std::string error;
    {
        // Holding the lock for the whole block makes the write fail; the error names the file and
        // the old contents, shadows off, remain.
        const FileLock other(file.path);
        ASSERT_EQ(other.state(), FileLock::State::Held);
        EXPECT_FALSE(KeptOptions::write(file.path, GameOptions(), error));
    }
    EXPECT_NE(error.find(file.path), std::string::npos) << error;
    GameOptions options;
    KeptOptions::read(file.path, options);
    EXPECT_FALSE(options.shadows);
}

// Two copies of the game: each change replaces only the option it changed.
TEST(KeptOptions, AnOptionChangedByAnotherCopyIsKept) {
    TempFile file("options.cfg", "shadows: on\nmusic: on\nsound: on\n");
    GameOptions mine;
    // The options in memory still hold music on, yet the write keeps the other copy's music off
    // and changes only sound.
    ASSERT_TRUE(KeptOptions::read(file.path, mine));
    // The other copy turns the music off.
    std::ofstream(file.path, std::ios::binary | std::ios::trunc) << "shadows: on\nmusic: off\nsound: on\n";
    mine.sound = false;
    std::string error;
    ASSERT_TRUE(KeptOptions::write(file.path, mine, error)) << error;
    std::ifstream in(file.path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "shadows: on\nmusic: off\nsound: off\n");
}

}  // namespace
