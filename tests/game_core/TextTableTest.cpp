#include "game/core/TextTable.h"
#include "common/FileError.h"

#include "TempFile.h"

#include <gtest/gtest.h>

namespace {

TEST(TextTable, ReadsEntriesByTheFileRules) {
    TempFile file("text.txt",
                  "12 Press|Space\r\n"
                  "\r\n"
                  "7  indented word\n"
                  "3 first\n"
                  "3 second\n"
                  "-4 negative\n"
                  "9abc glued\n"
                  "hello world\n"
                  "   5 leading blanks\n"
                  "42\n"
                  "43 \n"
                  "   \t  \n"
                  "99999999999 huge\n"
                  "8 last");
    TextTable table(file.path);
    struct Case {
        int id;
        const char* text;
    } cases[] = {
        {12, "Press\nSpace"},   // '|' is a line break, CR is not part of the line
        {7, " indented word"},  // only one separating blank is taken away
        {3, "second"},          // a later line replaces an earlier one
        {-4, "negative"},
        {9, "glued"},  // digits up to the first other character
        {0, "world"},  // a first word that is no number gives id 0
        {5, "leading blanks"},
        {42, ""},  // an id alone on its line
        {43, ""},
        {2147483647, "huge"},  // out-of-range ids are clamped
        {8, "last"},           // last line without line end
        {1000, ""},            // unknown id
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.getText(c.id), c.text) << c.id;
}

TEST(TextTable, LoadReplacesTheWholeTable) {
    TempFile first("first.txt", "1 one\n2 two\n");
    TempFile second("second.txt", "2 deux\n");
    TextTable table(first.path);
    table.load(second.path);
    EXPECT_EQ(table.getText(1), "");
    EXPECT_EQ(table.getText(2), "deux");
}

TEST(TextTable, MissingFileIsReportedAndKeepsTheTable) {
    TempFile file("keep.txt", "1 kept\n");
    TextTable table(file.path);
    try {
        table.load("../data/config/missing_text.txt");
        FAIL() << "no exception";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "File \"../data/config/missing_text.txt\" couldn't be opened.");
        EXPECT_EQ(error.getFile(), "../data/config/missing_text.txt");
    }
    EXPECT_EQ(table.getText(1), "kept");
}

TEST(TextTable, ByteOrderMarkIsNoPartOfTheFirstId) {
    TempFile file("bom_text.txt",
                  "\xEF\xBB\xBF"
                  "12 first\n13 second\n");
    TextTable table(file.path);
    EXPECT_EQ(table.getText(12), "first");
    EXPECT_EQ(table.getText(0), "");
}

TEST(TextTable, FolderIsRefusedByName) {
    TextTable table;
    try {
        table.load(".");
        FAIL() << "no exception";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "File \".\" couldn't be opened.");
    }
}

TEST(TextTable, GameTextFileLoads) {
    TextTable table("../data/config/text.txt");
    EXPECT_NE(table.getText(1), "");
}

}  // namespace
