// The model file forms as data: binary sizes and round trips, the winding flag, the text and
// ".asc" forms, and malformed files that must fail cleanly.
#include "editor/framework/models/ModelFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using namespace qel;

namespace {

// Four vertices and two triangles that share corner 0. The group lists the triangles in reverse
// order, {1, 0}, so the round trip has to keep the order of the indices.
TarvelContent sampleContent() {
    TarvelContent c;
    for (int i = 0; i < 4; ++i) {
        ModelVertex v;
        v.position[0] = static_cast<float>(i);
        v.position[1] = 0.5f * static_cast<float>(i);
        v.position[2] = -2.25f;
        c.vertices.push_back(v);
    }
    for (int i = 0; i < 2; ++i) {
        ModelTriangle t;
        t.vertexIndices[0] = 0;
        t.vertexIndices[1] = static_cast<std::uint16_t>(1 + i);
        t.vertexIndices[2] = static_cast<std::uint16_t>(2 + i);
        for (int k = 0; k < 3; ++k) {
            t.u[k] = 0.1f * static_cast<float>(k + i);
            t.v[k] = 1.0f - 0.2f * static_cast<float>(k);
        }
        c.triangles.push_back(t);
    }
    ModelGroup g;
    g.materialIndex = 1;
    g.triangleIndices = {1, 0};
    g.triangleCount = 2;
    c.groups.push_back(g);
    MaterialRecord m{};
    // The first twelve bytes get 0, 20, …, 220, all of which fit in a byte and differ, so a
    // swapped or dropped byte would show up in the comparison.
    for (int i = 0; i < 12; ++i)
        m[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(20 * i);
    m[Shininess] = 128;
    // In the binary form, references count from 1 and 0 means none. The round trip shows texture
    // reference 2 resolving to name index 1, palette reference 1 to index 0, and both 0s to -1.
    m[TextureRef] = 2;
    m[PaletteRef] = 1;
    c.materials.push_back(m);
    m[TextureRef] = 0;
    m[PaletteRef] = 0;
    c.materials.push_back(m);
    c.textureNames = {"images/a.png", "images/b.tvf"};
    c.paletteNames = {"images/p.tvp"};
    return c;
}

// A failed write is reported with the writer's error text, but whatever bytes were written are
// still returned, so the caller carries on.
std::string writeToString(const TarvelContent& c) {
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(writeTarvelBinary(out, c, error)) << error;
    return out.str();
}

bool parseBinaryString(const std::string& bytes, TarvelContent& c, std::string& error) {
    std::istringstream in(bytes);
    return parseTarvelBinary(in, c, error);
}

// Floats are compared with exact equality, so the binary form must give back the very same values.
// The vertex flag and triangleCount are not compared.
void expectSameContent(const TarvelContent& a, const TarvelContent& b) {
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(a.vertices[i].position[k], b.vertices[i].position[k]);
    ASSERT_EQ(a.triangles.size(), b.triangles.size());
    for (std::size_t i = 0; i < a.triangles.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(a.triangles[i].vertexIndices[k], b.triangles[i].vertexIndices[k]);
            EXPECT_EQ(a.triangles[i].u[k], b.triangles[i].u[k]);
            EXPECT_EQ(a.triangles[i].v[k], b.triangles[i].v[k]);
        }
    ASSERT_EQ(a.groups.size(), b.groups.size());
    for (std::size_t i = 0; i < a.groups.size(); ++i) {
        EXPECT_EQ(a.groups[i].materialIndex, b.groups[i].materialIndex);
        EXPECT_EQ(a.groups[i].triangleIndices, b.groups[i].triangleIndices);
    }
    EXPECT_EQ(a.materials, b.materials);
    EXPECT_EQ(a.textureNames, b.textureNames);
    EXPECT_EQ(a.paletteNames, b.paletteNames);
}

// The expected sizes break down as a 16-byte header, 16 bytes per vertex and 36 per triangle, 4
// bytes per group plus 2 per entry, and 15 per material. For example, groups of 2 and 0 entries
// take 8 + 4 bytes.
TEST(ModelBinary, FileSizes) {
    struct Case {
        int vertices, triangles;
        std::vector<int> groupSizes;
        int materials;
        std::size_t size;
    };
    const Case cases[] = {
        {0, 0, {}, 0, 16},
        {3, 1, {}, 0, 16 + 48 + 36},
        {3, 1, {1}, 0, 16 + 48 + 36 + 6},
        {4, 2, {2, 0}, 3, 16 + 64 + 72 + 8 + 4 + 45},
    };
    for (const Case& k : cases) {
        TarvelContent c;
        c.vertices.resize(static_cast<std::size_t>(k.vertices));
        c.triangles.resize(static_cast<std::size_t>(k.triangles));
        for (int n : k.groupSizes) {
            ModelGroup g;
            g.materialIndex = 0;
            g.triangleIndices.assign(static_cast<std::size_t>(n), 0);
            c.groups.push_back(g);
        }
        c.materials.resize(static_cast<std::size_t>(k.materials));
        EXPECT_EQ(writeToString(c).size(), k.size) << k.vertices << " vertices";
    }
    // Names follow as text, one line feed each.
    TarvelContent named;
    // After the header, an otherwise empty model holds only the names: texture names first, then
    // palette names, each ended by a line feed.
    named.textureNames = {"a.png"};
    named.paletteNames = {"p.tvp", "q.tvp"};
    EXPECT_EQ(writeToString(named).substr(16), "a.png\np.tvp\nq.tvp\n");
}

TEST(ModelBinary, HeaderFields) {
    const std::string bytes = writeToString(sampleContent());
    ASSERT_GE(bytes.size(), 16u);
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[i]));
    };
    // The first four bytes are checked as a little-endian number.
    EXPECT_EQ(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24, 666000u);
    EXPECT_EQ(byte(4), 1u);
    // Vertex and triangle counts start at offsets 6 and 8. Groups, materials, texture names and
    // palette names are single bytes at 10, 11, 14 and 15, matching the sample's 4, 2, 1, 2, 2 and
    // 1.
    EXPECT_EQ(byte(6), 4u);
    EXPECT_EQ(byte(8), 2u);
    EXPECT_EQ(byte(10), 1u);
    EXPECT_EQ(byte(11), 2u);
    EXPECT_EQ(byte(12), 0u);
    EXPECT_EQ(byte(14), 2u);
    EXPECT_EQ(byte(15), 1u);
}

TEST(ModelBinary, RoundTrip) {
    const TarvelContent original = sampleContent();
    TarvelContent back;
    std::string error;
    ASSERT_TRUE(parseBinaryString(writeToString(original), back, error)) << error;
    expectSameContent(original, back);
    // Texture reference 2 resolves to name index 1 and palette reference 1 to index 0; references
    // of 0 give -1.
    EXPECT_EQ(textureNameIndex(back, back.materials[0]), 1);
    EXPECT_EQ(paletteNameIndex(back, back.materials[0]), 0);
    EXPECT_EQ(textureNameIndex(back, back.materials[1]), -1);
    EXPECT_EQ(paletteNameIndex(back, back.materials[1]), -1);
}

TEST(ModelBinary, WindingFlagSwapsFirstAndThirdIndex) {
    TarvelContent c;
    c.vertices.resize(6);
    ModelTriangle t;
    t.vertexIndices[0] = 3;
    t.vertexIndices[1] = 4;
    t.vertexIndices[2] = 5;
    t.u[0] = 0.25f;
    c.triangles.push_back(t);
    // Six vertices of 16 bytes sit after the 16-byte header, so the patched byte is the first byte
    // of the only triangle record.
    std::string bytes = writeToString(c);
    bytes[16 + 6 * 16] = 1;  // the triangle record's winding flag
    TarvelContent back;
    std::string error;
    ASSERT_TRUE(parseBinaryString(bytes, back, error)) << error;
    EXPECT_EQ(back.triangles[0].vertexIndices[0], 5);
    EXPECT_EQ(back.triangles[0].vertexIndices[1], 4);
    EXPECT_EQ(back.triangles[0].vertexIndices[2], 3);
    EXPECT_EQ(back.triangles[0].u[0], 0.25f);  // texture coordinates stay in place
}

// The reader keeps only the low byte, so -1 comes back as 255.
TEST(ModelBinary, GroupMaterialIsTheLowByte) {
    TarvelContent c;
    ModelGroup g;
    g.materialIndex = -1;  // no material: written as 0xffff, read back past any material
    c.groups.push_back(g);
    TarvelContent back;
    std::string error;
    ASSERT_TRUE(parseBinaryString(writeToString(c), back, error)) << error;
    EXPECT_EQ(back.groups[0].materialIndex, 255);
}

// Every prefix shorter than the names section must fail with a message. The output, seeded with
// one texture name beforehand, must still hold exactly that one name afterwards.
TEST(ModelBinary, TruncatedFilesFail) {
    const std::string bytes = writeToString(sampleContent());
    const std::size_t namesStart =
        bytes.size() - std::string("images/a.png\nimages/b.tvf\nimages/p.tvp\n").size();
    for (std::size_t cut = 0; cut < namesStart; ++cut) {
        TarvelContent back;
        back.textureNames = {"untouched"};
        std::string error;
        EXPECT_FALSE(parseBinaryString(bytes.substr(0, cut), back, error)) << "cut at " << cut;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(back.textureNames.size(), 1u);  // the output is left as it was
    }
    // Names missing at the very end read as empty names.
    TarvelContent back;
    std::string error;
    // The 13 extra bytes are exactly "images/a.png\n". The lines that are missing after it read as
    // empty names instead of failing.
    ASSERT_TRUE(parseBinaryString(bytes.substr(0, namesStart + 13), back, error)) << error;
    EXPECT_EQ(back.textureNames, (std::vector<std::string>{"images/a.png", ""}));
    EXPECT_EQ(back.paletteNames, (std::vector<std::string>{""}));
}

// Each case overwrites one byte of a valid file. Setting 200 at offset 6 claims more vertices than
// the file holds. A value of 4 reaches past vertices 0–3, 9 reaches further past them, and a group
// entry of 2 reaches past triangles 0–1.
TEST(ModelBinary, BadIndicesFail) {
    struct Case {
        const char* what;
        std::size_t offset;
        unsigned char value;
    };
    // Offsets into the sample: header 16, 4 vertices (64), 2 triangles (72), then the group.
    const Case cases[] = {
        {"header announces more vertices than held", 6, 200},
        {"triangle corner past the vertices", 16 + 64 + 28, 4},
        {"second triangle's last corner past the vertices", 16 + 64 + 36 + 32, 9},
        {"group entry past the triangles", 16 + 64 + 72 + 4, 2},
    };
    const std::string good = writeToString(sampleContent());
    for (const Case& k : cases) {
        std::string bytes = good;
        bytes[k.offset] = static_cast<char>(k.value);
        TarvelContent back;
        std::string error;
        EXPECT_FALSE(parseBinaryString(bytes, back, error)) << k.what;
        EXPECT_FALSE(error.empty()) << k.what;
    }
}

// The limits probed here are 65535 vertices and triangles, 255 groups, materials and texture
// names, group material 255, group entry 65535, and names that are non-empty and contain no blank.
TEST(ModelBinary, WriterRefusesWhatItsFieldsCannotHold) {
    struct Case {
        const char* what;
        void (*change)(TarvelContent&);
    };
    const Case cases[] = {
        {"65536 vertices", [](TarvelContent& c) { c.vertices.resize(65536); }},
        {"65536 triangles", [](TarvelContent& c) { c.triangles.resize(65536); }},
        {"256 groups", [](TarvelContent& c) { c.groups.resize(256); }},
        {"256 materials", [](TarvelContent& c) { c.materials.resize(256); }},
        {"256 texture names", [](TarvelContent& c) { c.textureNames.assign(256, "a"); }},
        {"group material 256", [](TarvelContent& c) { c.groups[0].materialIndex = 256; }},
        {"group triangle index 65536", [](TarvelContent& c) { c.groups[0].triangleIndices[0] = 65536; }},
        {"blank in a name", [](TarvelContent& c) { c.textureNames[0] = "my image.png"; }},
        {"empty palette name", [](TarvelContent& c) { c.paletteNames[0].clear(); }},
    };
    for (const Case& k : cases) {
        TarvelContent c = sampleContent();
        k.change(c);
        std::ostringstream out;
        std::string error;
        EXPECT_FALSE(writeTarvelBinary(out, c, error)) << k.what;
        // The stream stays empty in every case, so all checks come before the first byte is
        // written.
        EXPECT_TRUE(out.str().empty()) << k.what;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ModelBinary, ColourBytes) {
    struct Case {
        float value;
        int byte;
    };
    // 0.5 gives 127, not 128, so the byte is truncated rather than rounded. Values below 0 and NaN
    // give 0, and values above 1 give 255.
    const Case cases[] = {{0.0f, 0},           {1.0f, 255}, {0.5f, 127},
                          {-0.5f, 0},          {2.0f, 255}, {std::numeric_limits<float>::quiet_NaN(), 0},
                          {20.0f / 255.0f, 20}};
    for (const Case& k : cases)
        EXPECT_EQ(colourByte(k.value), k.byte) << k.value;
}

// Blank lines sit between sections, where the parser accepts them. The two palette names share the
// last line and are split at the blank.
const char* kTextModel =
    "\n666000 1\n"
    "4 1 1 1 1 0 1 2\n"
    "\n0 0 0 0\n"
    "1 0 0 3\n"
    "\n\n0 1 0 0\n"
    "0 0 1 0\n"
    "\n1\n"
    "0.1 0.2 0.3 0.4 0.5 0.6\n"
    "0 1 2\n"
    "corner 3 1.5 2.5 3.5\n"
    "\n0 1\n0\n"
    "\n255 128 0\n"
    "1 2 3\n4 5 6\n7 8 9\n"
    "64 1 1\n"
    "tex.png\npal0.tvp pal1.tvp\n";

// The triangle's six numbers are read as (u, v) pairs per corner: (0.1, 0.2), (0.3, 0.4), (0.5,
// 0.6).
TEST(ModelText, ReadsBlankLinesWhereAllowed) {
    std::istringstream in(kTextModel);
    TarvelContent c;
    std::string error;
    ASSERT_TRUE(parseTarvelText(in, c, error)) << error;
    ASSERT_EQ(c.vertices.size(), 4u);
    EXPECT_EQ(c.vertices[1].position[0], 1.0f);
    EXPECT_EQ(c.vertices[1].flag, 3);
    ASSERT_EQ(c.triangles.size(), 1u);
    // Winding flag 1: corners 0 and 2 swap, texture coordinates stay.
    EXPECT_EQ(c.triangles[0].vertexIndices[0], 2);
    EXPECT_EQ(c.triangles[0].vertexIndices[2], 0);
    EXPECT_FLOAT_EQ(c.triangles[0].u[0], 0.1f);
    EXPECT_FLOAT_EQ(c.triangles[0].v[0], 0.2f);
    EXPECT_FLOAT_EQ(c.triangles[0].u[2], 0.5f);
    ASSERT_EQ(c.groups.size(), 1u);
    EXPECT_EQ(c.groups[0].triangleIndices, (std::vector<std::uint32_t>{0}));
    ASSERT_EQ(c.materials.size(), 1u);
    // The fifteen material numbers are stored in the order they appear in the file, three per
    // line.
    const MaterialRecord expected{255, 128, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 64, 1, 1};
    EXPECT_EQ(c.materials[0], expected);
    EXPECT_EQ(c.textureNames, (std::vector<std::string>{"tex.png"}));
    // The text form counts palettes from 0: reference 1 is the second name.
    EXPECT_EQ(paletteNameIndex(c, c.materials[0]), 1);
    // Only two palette names exist, so reference 2 gives -1. Reference 0 gives the first name,
    // whereas in the binary form 0 means none.
    MaterialRecord past = expected;
    past[PaletteRef] = 2;
    EXPECT_EQ(paletteNameIndex(c, past), -1);
    past[PaletteRef] = 0;
    EXPECT_EQ(paletteNameIndex(c, past), 0);
}

TEST(ModelText, MalformedFilesFail) {
    const std::string good = kTextModel;
    struct Case {
        const char* what;
        std::string from, to;
    };
    const Case cases[] = {
        {"blank line inside a triangle", "1\n0.1 0.2", "1\n\n0.1 0.2"},
        {"blank line inside a material", "1 2 3\n4 5 6", "1 2 3\n\n4 5 6"},
        {"vertex line without its flag", "1 0 0 3\n", "1 0 0\n"},
        {"triangle corner past the vertices", "0.6\n0 1 2\n", "0.6\n0 1 4\n"},
        {"negative corner", "0.6\n0 1 2\n", "0.6\n0 -1 2\n"},
        {"group entry past the triangles", "\n0 1\n0\n", "\n0 1\n1\n"},
        {"more vertices announced than held", "4 1 1 1", "9 1 1 1"},
        {"letters for a number", "4 1 1 1 1 0 1 2", "4 one 1 1 1 0 1 2"},
    };
    // Each case replaces the first occurrence of a snippet in the valid text. The assertion makes
    // sure the snippet still exists, so that a change to kTextModel cannot turn a case into a test
    // of the unchanged file.
    for (const Case& k : cases) {
        std::string text = good;
        const std::size_t at = text.find(k.from);
        ASSERT_NE(at, std::string::npos) << k.what;
        text.replace(at, k.from.size(), k.to);
        std::istringstream in(text);
        TarvelContent c;
        std::string error;
        EXPECT_FALSE(parseTarvelText(in, c, error)) << k.what;
    }
    // Every cut before the names fails.
    const std::size_t namesStart = good.find("tex.png");
    // Every third prefix length before the names is tried, and each one must fail.
    for (std::size_t cut = 0; cut + 1 < namesStart; cut += 3) {
        std::istringstream in(good.substr(0, cut));
        TarvelContent c;
        std::string error;
        EXPECT_FALSE(parseTarvelText(in, c, error)) << "cut at " << cut;
    }
}

TEST(ModelText, ReadMaterialLines) {
    std::uint8_t record[15] = {};
    // Leading blank lines are skipped and fifteen numbers are read over five lines. 300 is stored
    // as 44 and -1 as 255, and the word after the fifth line is left unread in the stream.
    std::istringstream in("\n\n300 -1 2\n1 1 1\n2 2 2\n3 3 3\n4 5 6\nrest");
    ASSERT_TRUE(readMaterialLines(record, in));
    EXPECT_EQ(record[0], 300 % 256);  // truncated to a byte
    EXPECT_EQ(record[1], 255);
    EXPECT_EQ(record[14], 6);
    std::string next;
    in >> next;
    EXPECT_EQ(next, "rest");
    // Two lines hold only six of the fifteen numbers, so the read fails.
    std::istringstream shortStream("1 1 1\n2 2 2\n");
    EXPECT_FALSE(readMaterialLines(record, shortStream));
}

TEST(ModelAsc, SectionsSkinAndReversedCorners) {
    std::istringstream in(
        "Named object: \"box\"\n"
        "Vertices: 3\n0 0 0\n1 0 0\n0 1 0\n"
        "Triangles: 1\n0 1 2\n"
        "SkinTexture: images/skin.png extra\n"
        "SkinPoints: 3\n0 0\n1 0.25\n0 1\n"
        "SkinTriangles: 1\n0 0 1 2\n"
        "Vertices: 1\n5 5 5\n");
    AscContent c;
    std::string error;
    ASSERT_TRUE(parseAsc(in, c, error)) << error;
    // Each repeated section appends, so 3 + 1 vertices gives 4. Corners are stored in reverse: the
    // file's 0 1 2 becomes 2 1 0.
    EXPECT_EQ(c.vertices.size(), 4u);  // repeated sections add up
    EXPECT_EQ(c.vertices[3].position[2], 5.0f);
    ASSERT_EQ(c.triangles.size(), 1u);
    EXPECT_EQ(c.triangles[0].vertexIndices[0], 2);
    EXPECT_EQ(c.triangles[0].vertexIndices[1], 1);
    EXPECT_EQ(c.triangles[0].vertexIndices[2], 0);
    // Only the first word after the SkinTexture label is kept.
    EXPECT_EQ(c.texturePath, "images/skin.png");
    // v is flipped; corner 0 takes the third point, so each vertex keeps the point at its place.
    EXPECT_FLOAT_EQ(c.skinPoints[1][1], 0.75f);
    EXPECT_FLOAT_EQ(c.triangles[0].u[0], 0.0f);
    EXPECT_FLOAT_EQ(c.triangles[0].v[0], 0.0f);  // point 2 (0, 1) flipped
    EXPECT_FLOAT_EQ(c.triangles[0].u[1], 1.0f);
    EXPECT_FLOAT_EQ(c.triangles[0].v[1], 0.75f);
    EXPECT_FLOAT_EQ(c.triangles[0].v[2], 1.0f);  // point 0 (0, 0) flipped
}

// The first skin triangle gives triangle 0 point 0's u of 0.5. The second entry for triangle 0,
// which would give 0.25, is ignored, and the entry for the absent triangle 7 is skipped without
// failing.
TEST(ModelAsc, FirstSkinTriangleWinsAndStrayOnesAreIgnored) {
    std::istringstream in(
        "Vertices: 3\n0 0 0\n1 0 0\n0 1 0\nTriangles: 1\n0 1 2\n"
        "SkinPoints: 2\n0.5 0\n0.25 0\n"
        "SkinTriangles: 3\n0 0 0 0\n0 1 1 1\n7 1 1 1\n");
    AscContent c;
    std::string error;
    ASSERT_TRUE(parseAsc(in, c, error)) << error;
    EXPECT_FLOAT_EQ(c.triangles[0].u[0], 0.5f);
    EXPECT_TRUE(c.texturePath.empty());
}

// Each text has a single fault and must fail. A count written as a word fails instead of being
// read as zero, and skin point 1 lies past a one-point list.
TEST(ModelAsc, MalformedFilesFail) {
    const char* cases[] = {
        "Vertices: 3\n0 0 0\n1 0 0\n",                               // section cut short
        "Vertices: 3\n0 0 0\n1 0\n0 1 0\n",                          // line without its numbers
        "Vertices: 2\n0 0 0\n1 0 0\nTriangles: 1\n0 1 2\n",          // corner past the vertices
        "Vertices: 3\n0 0 0\n1 0 0\n0 1 0\nTriangles: 1\n0 1 -2\n",  // negative corner
        "Vertices: 3\n0 0 0\n1 0 0\n0 1 0\nTriangles: 1\n0 1 2\n"
        "SkinPoints: 1\n0 0\nSkinTriangles: 1\n0 0 0 1\n",  // skin point past the list
        "Vertices: -1\n",                                   // negative count
        "Triangles: many\n",                                // count missing
    };
    for (const char* text : cases) {
        std::istringstream in(text);
        AscContent c;
        std::string error;
        EXPECT_FALSE(parseAsc(in, c, error)) << text;
    }
}

}  // namespace
