// Images without a display: raw indexed images, palettes, decoded images and their reports.
#include "tests/editor_framework/Fixture.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/ImagePalette.h"
#include "editor/framework/TVFImage.h"

#include <climits>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The leading byte holds the entry count minus one. For example, four 4-byte entries give the byte
// 3 followed by 16 entry bytes.
Bytes paletteFile(const std::vector<Bytes>& entries) {
    Bytes bytes{static_cast<std::uint8_t>(entries.size() - 1)};
    for (const Bytes& e : entries)
        bytes.insert(bytes.end(), e.begin(), e.end());
    return bytes;
}

class ImageTest : public FrameworkTest {};

}  // namespace

// Indexes are stored top row first but expanded bottom row first. For the 2 x 2 case {0, 1, 2, 3},
// the output starts with row {2, 3}. Any index at or past the palette's size expands to opaque
// red.
TEST_F(ImageTest, RawImageThroughPaletteIsBottomRowFirstAndMarksUnknownIndexesRed) {
    const Bytes red{255, 0, 0, 255};
    const std::vector<Bytes> four{{10, 11, 12, 13}, {20, 21, 22, 23}, {30, 31, 32, 33}, {40, 41, 42, 43}};
    struct Case {
        const char* what;
        std::int32_t w, h;
        Bytes indexes;
        std::vector<Bytes> palette;
        std::vector<Bytes> expected;  // RGBA per pixel, bottom row first
    } cases[] = {
        {"rows are flipped", 2, 2, {0, 1, 2, 3}, four, {four[2], four[3], four[0], four[1]}},
        {"index past the last entry", 3, 1, {0, 1, 2}, {four[0], four[1]}, {four[0], four[1], red}},
        {"one-entry palette", 2, 1, {0, 7}, {four[3]}, {four[3], red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVFImage image(writeFile("a.tvf", rawImage(c.w, c.h, c.indexes)));
        ImagePalette palette(writeFile("a.tvp", paletteFile(c.palette)));
        ASSERT_TRUE(image.isLoaded());
        EXPECT_EQ(image.getDepth(), 1);
        EXPECT_EQ(palette.entryCount(), c.palette.size());
        Bytes expected;
        for (const Bytes& p : c.expected)
            expected.insert(expected.end(), p.begin(), p.end());
        EXPECT_EQ(image.expand(palette), expected);
    }
    // Unknown indexes are coloured silently and add no message.
    EXPECT_TRUE(messages().empty());
}

// In the overflow case, 65536 x 65536 is 2^32, which wraps a 32-bit product to 0. In the
// short-file case, 4 x 4 needs 16 pixel bytes, but only 15 are given.
TEST_F(ImageTest, RawImageWithImpossibleSizeIsRefused) {
    struct Case {
        const char* what;
        std::int32_t w, h;
        std::size_t pixelBytes;
    } cases[] = {
        {"zero width", 0, 4, 16},
        {"negative height", 2, -1, 16},
        {"more pixels than the file holds", 4, 4, 15},
        {"product overflows 32 bits", 65536, 65536, 16},
        {"largest sizes", INT_MAX, INT_MAX, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = writeFile("bad.tvf", rawImage(c.w, c.h, Bytes(c.pixelBytes, 1)));
        TVFImage image(path);
        EXPECT_FALSE(image.isLoaded());
        // A refused raw image clears its path and data, unlike a decoded image, which keeps its
        // path.
        EXPECT_EQ(image.getPath(), "");
        EXPECT_EQ(image.getData(), nullptr);
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), "Error loading TVF file " + path);
    }
    // A missing file gets the same message as a malformed one.
    TVFImage missing(scratch("none.tvf"));
    EXPECT_EQ(messages().back(), "Error loading TVF file " + scratch("none.tvf"));
}

TEST_F(ImageTest, PaletteFiles) {
    ImagePalette one(writeFile("one.tvp", {0, 1, 2, 3, 4}));
    // Count byte 0 means one entry, and count keeps the byte as stored.
    EXPECT_EQ(one.count, 0);
    EXPECT_EQ(one.entries, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(one.path, scratch("one.tvp"));

    // A short file keeps its promised size; the missing entries are zero.
    ImagePalette shortFile(writeFile("short.tvp", {1, 9, 9}));
    // Count byte 1 promises two entries, which is 8 bytes: the two 9s, then six zeros.
    EXPECT_EQ(shortFile.entries, (Bytes{9, 9, 0, 0, 0, 0, 0, 0}));

    ImagePalette missing(scratch("none.tvp"));
    EXPECT_FALSE(missing.hasEntries());
    EXPECT_EQ(missing.path, "");
    TVFImage image(writeFile("a.tvf", rawImage(1, 1, {0})));
    // A palette with no entries gives an empty expansion and no texture.
    EXPECT_TRUE(image.expand(missing).empty());
    EXPECT_EQ(image.getTexture(&missing), 0u);
    EXPECT_EQ(image.getTexture(nullptr), 0u);
    EXPECT_TRUE(messages().empty());  // palettes report nothing
}

TEST_F(ImageTest, DecodedImageWithoutContextIsLoadedWithoutTexture) {
    CBitmap image(std::string(KORV_BINARY_DIR) + "/bin/images/aset.png");
    EXPECT_TRUE(image.isLoaded());
    EXPECT_EQ(image.getWidth(), 50);
    EXPECT_EQ(image.getHeight(), 50);
    EXPECT_EQ(image.getDepth(), 32);
    EXPECT_EQ(image.getTexture(nullptr), 0u);
    // A second load of an already loaded image is refused.
    EXPECT_FALSE(image.load(image.getPath()));  // loads once
    EXPECT_TRUE(messages().empty());
}

TEST_F(ImageTest, UndecodableImageKeepsItsPathAndIsReported) {
    const std::string path = writeText("broken.png", "not a picture at all");
    CBitmap image(path);
    EXPECT_FALSE(image.isLoaded());
    EXPECT_EQ(image.getPath(), path);
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_EQ(image.getTexture(nullptr), 0u);
    EXPECT_EQ(messages(), std::vector<std::string>{"Error loading file " + path});

    // Silent suppresses the report, so the count stays at 1.
    CBitmap quiet(path, CBitmap::Report::Silent);
    EXPECT_EQ(messages().size(), 1u);
}
