#include "common/RegularFile.h"
#include "common/TextLines.h"
#include "tests/game_menus/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What each kind of name opens to. A FIFO with no writer must be refused at once: the alarm ends
// the test process if opening it waits.
TEST(RegularFile, OnlyRegularFilesOpenAndNothingWaits) {
    ScratchFolder dir("regular-file");
    dir.write("plain.txt", "text\n");
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0644), 0);
    mkdir(dir.file("folder").c_str(), 0755);
    ASSERT_EQ(symlink("loop", dir.file("loop").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", dir.file("dangling").c_str()), 0);
    ASSERT_EQ(symlink("plain.txt", dir.file("link").c_str()), 0);
    struct Case {
        const char* name;
        bool opens;
        bool missing;
        const char* reason;
    };
    const Case cases[] = {
        {"plain.txt", true, false, ""},
        {"link", true, false, ""},
        {"pipe", false, false, "is no regular file (a FIFO, a socket or a device)"},
        {"folder", false, false, "is a folder"},
        {"loop", false, false, "Too many levels of symbolic links"},
        {"dangling", false, true, "No such file or directory"},
        {"absent", false, true, "No such file or directory"},
        {"plain.txt/below", false, true, "Not a directory"},
    };
    alarm(20);
    for (const Case& c : cases) {
        RegularFile::Stream in(dir.file(c.name));
        EXPECT_EQ(in.isOpen(), c.opens) << c.name;
        EXPECT_EQ(static_cast<bool>(in), c.opens) << c.name;
        EXPECT_EQ(in.isMissing(), c.missing) << c.name;
        EXPECT_EQ(in.refusal(), c.reason) << c.name;
        std::string line;
        EXPECT_EQ(TextLines::next(in, line), c.opens) << c.name;
    }
    alarm(0);

    // A file the programs write and read back as their own is read only where it stands.
    const Case own[] = {
        {"plain.txt", true, false, ""},
        {"link", false, false, "is a symbolic link"},
        {"dangling", false, false, "is a symbolic link"},
        {"pipe", false, false, "is no regular file (a FIFO, a socket or a device)"},
        {"folder", false, false, "is a folder"},
        {"absent", false, true, "No such file or directory"},
    };
    alarm(20);
    for (const Case& c : own) {
        RegularFile::Stream in(dir.file(c.name), RegularFile::Links::Refused);
        EXPECT_EQ(in.isOpen(), c.opens) << c.name;
        EXPECT_EQ(in.isMissing(), c.missing) << c.name;
        EXPECT_EQ(in.refusal(), c.reason) << c.name;
    }
    alarm(0);
}

TEST(RegularFile, ReadsLinesSeeksBackAndBoundsWholeReads) {
    ScratchFolder dir("regular-file-read");
    // A first byte that starts no byte-order mark: the reader looks ahead and goes back.
    const std::string path = dir.write("level.klf",
                                       "\xEF"
                                       "AB\r\nsecond\n");
    RegularFile::Stream in(path);
    TextLines::skipBom(in);
    std::string line;
    ASSERT_TRUE(TextLines::next(in, line));
    EXPECT_EQ(line,
              "\xEF"
              "AB");
    ASSERT_TRUE(TextLines::next(in, line));
    EXPECT_EQ(line, "second");
    EXPECT_FALSE(TextLines::next(in, line));

    std::string bytes;
    EXPECT_TRUE(RegularFile::Stream(path).readAll(bytes, 12));
    EXPECT_EQ(bytes,
              "\xEF"
              "AB\r\nsecond\n");
    RegularFile::Stream big(path);
    EXPECT_FALSE(big.readAll(bytes, 11));
    EXPECT_EQ(big.refusal(), "is larger than 11 bytes");
    EXPECT_TRUE(bytes.empty());
    RegularFile::Stream empty(dir.write("empty", ""));
    EXPECT_TRUE(empty.readAll(bytes, 10));
    EXPECT_TRUE(bytes.empty());
    RegularFile::Stream folder(dir.path);
    EXPECT_FALSE(folder.readAll(bytes, 10));
}

// A read the system fails is no end of the file: a part of it is never taken for the whole.
TEST(RegularFile, AFailedReadIsNoEndOfTheFile) {
    // A regular file whose first bytes cannot be read: the process's memory at address 0.
    RegularFile::Stream in("/proc/self/mem");
    ASSERT_TRUE(in.isOpen());
    std::string bytes = "before";
    EXPECT_FALSE(in.readAll(bytes));
    EXPECT_EQ(in.refusal(), std::strerror(EIO));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(in.isTooLarge());
}

}  // namespace
