/*
 * Reads and writes the model file forms as plain content: the binary form with its little-endian
 * records, its line-based text form, and the keyed ".asc" text form. Each parser fills a local
 * content and moves it into the output only on success, so a failed read leaves the caller's
 * content as it was and puts a message in error. The binary and text forms share the binary
 * header's field widths and the material records. The name-index helpers map a material's
 * references onto the texture and palette name lists.
 */
#include "editor/framework/models/ModelFormats.h"

#include <cmath>
#include <cstring>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace qel {

namespace {

// ---- binary helpers: little-endian fields read from and written to raw bytes ----

std::uint16_t u16At(const std::uint8_t* p) {
    // Little-endian: bytes 0x34 then 0x12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t u32At(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
float floatAt(const std::uint8_t* p) {
    // The bits are copied rather than read through a float pointer into the byte buffer, which
    // would break aliasing rules.
    const std::uint32_t bits = u32At(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
void putU16(std::uint8_t* p, std::uint16_t v) {
    // Stores the low byte first, matching u16At, and putU32 below likewise stores byte i as bits
    // 8i to 8i+7.
    p[0] = v & 0xff;
    p[1] = v >> 8;
}
void putU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void putFloat(std::uint8_t* p, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    putU32(p, bits);
}

bool readBytes(std::istream& in, std::uint8_t* buffer, std::size_t n) {
    in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(n));
    // True only when all n bytes arrived, since a read that stops at the end of the file gives
    // fewer.
    return static_cast<std::size_t>(in.gcount()) == n;
}

bool fail(std::string& error, const std::string& what) {
    error = what;
    return false;
}

// Names are read as stream words; names missing at the end of the file are empty.
void readNames(std::istream& in, std::size_t count, std::vector<std::string>& names) {
    // After the first failed word the stream stays failed, so every later name is empty as well.
    names.assign(count, std::string());
    for (std::string& name : names)
        if (!(in >> name))
            name.clear();
}

// Every triangle corner names a vertex and every group entry a triangle.
bool checkIndices(const TarvelContent& c, std::string& error) {
    // Used by the binary reader only, because the text reader checks the same indices as it reads
    // them.
    for (std::size_t t = 0; t < c.triangles.size(); ++t)
        for (std::uint16_t i : c.triangles[t].vertexIndices)
            if (i >= c.vertices.size())
                return fail(error, "triangle " + std::to_string(t) + " names vertex " + std::to_string(i) +
                                       " of " + std::to_string(c.vertices.size()));
    for (std::size_t g = 0; g < c.groups.size(); ++g)
        for (std::uint32_t i : c.groups[g].triangleIndices)
            if (i >= c.triangles.size())
                return fail(error, "group " + std::to_string(g) + " names triangle " + std::to_string(i) +
                                       " of " + std::to_string(c.triangles.size()));
    return true;
}

void unwind(ModelTriangle& t, int winding) {
    // A nonzero winding swaps the first and last corners, reversing the triangle's order, so
    // corners 4, 5, 6 become 6, 5, 4.
    if (winding != 0)
        std::swap(t.vertexIndices[0], t.vertexIndices[2]);
}

// ---- text helpers ----

bool isBlank(const std::string& line) {
    // A line of only spaces, tabs and the like counts as blank, and so does an empty line.
    return line.find_first_not_of(" \t\r\f\v") == std::string::npos;
}

// Drops the carriage return of Windows line ends. With skipEmpty, blank lines are passed over;
// without it, the very next line is returned even when blank.
bool nextLine(std::istream& in, std::string& line, bool skipEmpty) {
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!skipEmpty || !isBlank(line))
            return true;
    }
    return false;
}

std::istringstream lineStream(const std::string& line) {
    std::istringstream s(line);
    // The classic locale keeps the decimal point a full stop whatever the program's global locale
    // is.
    s.imbue(std::locale::classic());
    return s;
}

// Parses the whole numbers of one line; false when the line holds fewer.
template <typename... T>
bool parseLine(const std::string& line, T&... values) {
    std::istringstream s = lineStream(line);
    // A fold reads each value in turn, and the result is false if any read failed; numbers after
    // the last value are ignored.
    return static_cast<bool>((s >> ... >> values));
}

bool inRange(long long v, long long limit) {
    // True for 0 through limit - 1.
    return v >= 0 && v < limit;
}

}  // namespace

bool parseTarvelBinary(std::istream& in, TarvelContent& out, std::string& error) {
    TarvelContent c;
    std::uint8_t header[16];
    if (!readBytes(in, header, sizeof header))
        return fail(error, "the header is cut short");
    // The header holds the vertex and triangle counts as 16-bit fields at offsets 6 and 8. Then
    // one byte each follows for groups, materials and named points at 10 to 12, and for textures
    // and palettes at 14 and 15.
    const std::uint16_t vertexCount = u16At(header + 6);
    const std::uint16_t triangleCount = u16At(header + 8);
    const std::uint8_t groupCount = header[10], materialCount = header[11], pointCount = header[12];
    const std::uint8_t textureCount = header[14], paletteCount = header[15];

    // Lists grow as records arrive, so a short file cannot make the reader allocate what its
    // header merely announces.
    std::uint8_t record[36];
    // Each vertex record is 16 bytes: the flag in byte 0 and the three position floats from byte
    // 4. No normals are stored.
    for (unsigned i = 0; i < vertexCount; ++i) {
        if (!readBytes(in, record, 16))
            return fail(error, "the vertices are cut short");
        ModelVertex& v = c.vertices.emplace_back();
        v.flag = record[0];
        for (int k = 0; k < 3; ++k)
            v.position[k] = floatAt(record + 4 + 4 * k);
    }
    // Each triangle record is 36 bytes: the winding in byte 0, the three u values from byte 4, the
    // three v values from byte 16 and the three 16-bit vertex indices from byte 28.
    for (unsigned i = 0; i < triangleCount; ++i) {
        if (!readBytes(in, record, 36))
            return fail(error, "the triangles are cut short");
        ModelTriangle& t = c.triangles.emplace_back();
        for (int k = 0; k < 3; ++k) {
            t.u[k] = floatAt(record + 4 + 4 * k);
            t.v[k] = floatAt(record + 16 + 4 * k);
            t.vertexIndices[k] = u16At(record + 28 + 2 * k);
        }
        unwind(t, record[0]);
    }
    // A named point is a stream word followed by 13 bytes, and both are read only to move past
    // them.
    for (int p = 0; p < pointCount; ++p) {
        std::string name;
        if (!(in >> name) || !readBytes(in, record, 13))
            return fail(error, "the named points are cut short");
    }
    // There are at most 255 groups, so they are sized at once, while each one's index list still
    // grows entry by entry.
    c.groups.resize(groupCount);
    for (ModelGroup& g : c.groups) {
        if (!readBytes(in, record, 4))
            return fail(error, "the groups are cut short");
        // A group record is 4 bytes, with the material index in byte 0 and the triangle count at
        // offset 2. That many 16-bit triangle indices follow it.
        g.materialIndex = record[0];
        g.triangleCount = u16At(record + 2);
        for (std::int32_t i = 0; i < g.triangleCount; ++i) {
            if (!readBytes(in, record, 2))
                return fail(error, "the groups are cut short");
            g.triangleIndices.push_back(u16At(record));
        }
    }
    c.materials.resize(materialCount);
    // Material records are copied byte for byte.
    for (MaterialRecord& m : c.materials)
        if (!readBytes(in, m.data(), m.size()))
            return fail(error, "the materials are cut short");
    // Texture names and then palette names follow as words separated by white space.
    readNames(in, textureCount, c.textureNames);
    readNames(in, paletteCount, c.paletteNames);
    // Indices are checked only once the whole file is in, and a bad one fails the read with out
    // left as it was.
    if (!checkIndices(c, error))
        return false;
    out = std::move(c);
    return true;
}

bool parseTarvelText(std::istream& in, TarvelContent& out, std::string& error) {
    TarvelContent c;
    // The text form's palette references count from zero, unlike the binary form's, and
    // paletteNameIndex reads this flag.
    c.paletteRefFromZero = true;
    std::string line;
    long long magic = 0, version = 0;
    // The first non-blank line must hold two whole numbers, magic and version.
    if (!nextLine(in, line, true) || !parseLine(line, magic, version))
        return fail(error, "the first line does not hold magic and version");
    long long counts[8] = {};
    // The eight counts must be on the very next line, so a blank line between fails.
    if (!nextLine(in, line, false) || !parseLine(line, counts[0], counts[1], counts[2], counts[3], counts[4],
                                                 counts[5], counts[6], counts[7]))
        return fail(error, "the second line does not hold the eight counts");
    // Counts keep the widths of the binary header.
    const std::uint16_t vertexCount = static_cast<std::uint16_t>(counts[0]);
    // Cutting to width wraps, so a vertex count of 70000 becomes 4464 and a group count of 300
    // becomes 44.
    const std::uint16_t triangleCount = static_cast<std::uint16_t>(counts[1]);
    const std::uint8_t groupCount = static_cast<std::uint8_t>(counts[2]);
    const std::uint8_t materialCount = static_cast<std::uint8_t>(counts[3]);
    const std::uint8_t pointCount = static_cast<std::uint8_t>(counts[4]);
    const std::uint8_t textureCount = static_cast<std::uint8_t>(counts[6]);
    const std::uint8_t paletteCount = static_cast<std::uint8_t>(counts[7]);

    // Each vertex is one non-blank line holding x, y, z and the flag.
    for (std::size_t i = 0; i < vertexCount; ++i) {
        ModelVertex& v = c.vertices.emplace_back();
        long long flag = 0;
        if (!nextLine(in, line, true) || !parseLine(line, v.position[0], v.position[1], v.position[2], flag))
            return fail(error, "vertex " + std::to_string(i) + " is missing or incomplete");
        v.flag = static_cast<std::uint8_t>(flag);
    }
    for (std::size_t i = 0; i < triangleCount; ++i) {
        ModelTriangle& t = c.triangles.emplace_back();
        long long winding = 0, idx[3] = {};
        // A triangle takes three lines: the winding after any blank lines, then with no blank
        // lines between them the u,v pairs of the three corners and the three vertex indices.
        const bool ok = nextLine(in, line, true) && parseLine(line, winding) && nextLine(in, line, false) &&
                        parseLine(line, t.u[0], t.v[0], t.u[1], t.v[1], t.u[2], t.v[2]) &&
                        nextLine(in, line, false) && parseLine(line, idx[0], idx[1], idx[2]);
        if (!ok)
            return fail(error, "triangle " + std::to_string(i) + " is missing or incomplete");
        for (int k = 0; k < 3; ++k) {
            // Vertex indices are checked here against the vertices already read, which are all of
            // them by this point.
            if (!inRange(idx[k], static_cast<long long>(c.vertices.size())))
                return fail(error, "triangle " + std::to_string(i) + " names vertex " +
                                       std::to_string(idx[k]) + " of " + std::to_string(c.vertices.size()));
            t.vertexIndices[k] = static_cast<std::uint16_t>(idx[k]);
        }
        unwind(t, winding != 0);
    }
    // From here on numbers are also read straight from the stream, so the stream gets the classic
    // locale as well.
    in.imbue(std::locale::classic());
    for (int p = 0; p < pointCount; ++p) {
        std::string name;
        long long n = 0;
        float x = 0, y = 0, z = 0;
        // A named point is a name, a whole number and three coordinates, read as words over any
        // lines and all discarded.
        if (!(in >> name >> n >> x >> y >> z))
            return fail(error, "the named points are cut short");
    }
    c.groups.resize(groupCount);
    for (std::size_t i = 0; i < c.groups.size(); ++i) {
        ModelGroup& g = c.groups[i];
        long long material = 0, count = 0;
        // A group starts with a non-blank line holding the material index and the triangle count.
        // The indices then follow as words, spread over lines in any way.
        if (!nextLine(in, line, true) || !parseLine(line, material, count) || count < 0)
            return fail(error, "group " + std::to_string(i) + " is missing or incomplete");
        // The material index is kept as written, negative values included, and the draw treats one
        // out of range as no material.
        g.materialIndex = static_cast<std::int32_t>(material);
        g.triangleCount = static_cast<std::int32_t>(count);
        for (long long k = 0; k < count; ++k) {
            long long t = 0;
            if (!(in >> t))
                return fail(error, "group " + std::to_string(i) + " is cut short");
            if (!inRange(t, static_cast<long long>(c.triangles.size())))
                return fail(error, "group " + std::to_string(i) + " names triangle " + std::to_string(t) +
                                       " of " + std::to_string(c.triangles.size()));
            g.triangleIndices.push_back(static_cast<std::uint32_t>(t));
        }
    }
    c.materials.resize(materialCount);
    // Each material is five lines, read by readMaterialLines into its record.
    for (std::size_t i = 0; i < c.materials.size(); ++i)
        if (!readMaterialLines(c.materials[i].data(), in))
            return fail(error, "material " + std::to_string(i) + " is missing or incomplete");
    readNames(in, textureCount, c.textureNames);
    readNames(in, paletteCount, c.paletteNames);
    out = std::move(c);
    return true;
}

int textureNameIndex(const TarvelContent& content, const MaterialRecord& m) {
    // References count from 1, and 0 or a number past the list means none, so 1 gives name 0 and 0
    // gives -1.
    const int k = m[TextureRef];
    return k >= 1 && k <= static_cast<int>(content.textureNames.size()) ? k - 1 : -1;
}

int paletteNameIndex(const TarvelContent& content, const MaterialRecord& m) {
    const int p = m[PaletteRef];
    const int n = static_cast<int>(content.paletteNames.size());
    // In the text form 0 names the first palette and only values past the list give -1. In the
    // binary form palette references count from 1, as texture references do.
    if (content.paletteRefFromZero)
        return p < n ? p : -1;
    return p >= 1 && p <= n ? p - 1 : -1;
}

std::uint8_t colourByte(float value) {
    // Scales the range 0 to 1 onto a byte and truncates: 0.5 gives 127.5, stored as 127, while
    // negative values give 0 and values at or above 1 give 255.
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f))  // also NaN
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<std::uint8_t>(scaled);
}

bool writeTarvelBinary(std::ostream& out, const TarvelContent& c, std::string& error) {
    // Every limit is checked before any byte is built or written, so a refused model leaves the
    // stream untouched.
    if (c.vertices.size() > 0xffff || c.triangles.size() > 0xffff)
        return fail(error, "more than 65535 vertices or triangles");
    if (c.groups.size() > 0xff || c.materials.size() > 0xff || c.textureNames.size() > 0xff ||
        c.paletteNames.size() > 0xff)
        return fail(error, "more than 255 groups, materials or names");
    for (const ModelGroup& g : c.groups) {
        if (g.triangleIndices.size() > 0xffff)
            return fail(error, "a group of more than 65535 triangles");
        // Of the negative indices only -1, meaning no material, is accepted.
        if (g.materialIndex > 0xff || g.materialIndex < -1)
            return fail(error, "a group material index past 255");
        for (std::uint32_t i : g.triangleIndices)
            if (i > 0xffff)
                return fail(error, "a triangle index past 65535");
    }
    // Names are written as newline-ended words and read back with >>, so an empty name or one
    // holding white space would not come back as one word.
    for (const auto* names : {&c.textureNames, &c.paletteNames})
        for (const std::string& name : *names)
            if (name.empty() || name.find_first_of(" \t\r\n\f\v") != std::string::npos)
                return fail(error, "the name \"" + name + "\" is empty or holds white space");

    // The whole file is gathered in memory and handed to the stream with one write at the end.
    std::string bytes;
    const auto append = [&bytes](const std::uint8_t* p, std::size_t n) {
        bytes.append(reinterpret_cast<const char*>(p), n);
    };
    // Header bytes not set below stay zero, among them the named-point count at 12, so the file
    // holds no named points.
    std::uint8_t header[16] = {};
    putU32(header, static_cast<std::uint32_t>(kModelMagic));
    header[4] = kModelVersion;
    putU16(header + 6, static_cast<std::uint16_t>(c.vertices.size()));
    putU16(header + 8, static_cast<std::uint16_t>(c.triangles.size()));
    header[10] = static_cast<std::uint8_t>(c.groups.size());
    header[11] = static_cast<std::uint8_t>(c.materials.size());
    header[14] = static_cast<std::uint8_t>(c.textureNames.size());
    header[15] = static_cast<std::uint8_t>(c.paletteNames.size());
    append(header, sizeof header);
    for (const ModelVertex& v : c.vertices) {
        // Only the position goes out, and the first four bytes stay zero.
        std::uint8_t r[16] = {};
        for (int k = 0; k < 3; ++k)
            putFloat(r + 4 + 4 * k, v.position[k]);
        append(r, sizeof r);
    }
    for (const ModelTriangle& t : c.triangles) {
        // The winding byte stays zero, so a reader keeps the corners in their stored order and the
        // model reads back with the same winding.
        std::uint8_t r[36] = {};
        for (int k = 0; k < 3; ++k) {
            putFloat(r + 4 + 4 * k, t.u[k]);
            putFloat(r + 16 + 4 * k, t.v[k]);
            putU16(r + 28 + 2 * k, t.vertexIndices[k]);
        }
        append(r, sizeof r);
    }
    for (const ModelGroup& g : c.groups) {
        std::uint8_t r[4];
        // The index goes through int16, so -1 is written as 0xffff.
        putU16(r, static_cast<std::uint16_t>(static_cast<std::int16_t>(g.materialIndex)));
        putU16(r + 2, static_cast<std::uint16_t>(g.triangleIndices.size()));
        append(r, sizeof r);
        for (std::uint32_t i : g.triangleIndices) {
            putU16(r, static_cast<std::uint16_t>(i));
            append(r, 2);
        }
    }
    // Material records go out byte for byte as they are.
    for (const MaterialRecord& m : c.materials)
        append(m.data(), m.size());
    for (const auto* names : {&c.textureNames, &c.paletteNames})
        for (const std::string& name : *names)
            bytes += name + '\n';
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream's state after the single write decides the result.
    if (!out)
        return fail(error, "the file could not be written");
    return true;
}

namespace {

// Reads the N lines of one section into entries of `parse`; false when the file ends first or a
// line does not hold its numbers.
template <typename Parse>
bool readSection(std::istream& in, long long count, Parse parse) {
    // Lines inside a section are taken as they come, so a blank line in a section is parsed as an
    // entry and fails it.
    std::string line;
    for (long long i = 0; i < count; ++i)
        if (!nextLine(in, line, false) || !parse(line))
            return false;
    return true;
}

}  // namespace

bool parseAsc(std::istream& in, AscContent& out, std::string& error) {
    AscContent c;
    std::string line;
    // Each line starts with a key word, and lines with unknown keys are passed over.
    while (nextLine(in, line, false)) {
        std::istringstream s = lineStream(line);
        std::string key;
        s >> key;
        if (key == "SkinTexture:") {
            // The skin texture path is the next word, and a later "SkinTexture:" line replaces it.
            s >> c.texturePath;
            continue;
        }
        if (key != "Vertices:" && key != "Triangles:" && key != "SkinPoints:" && key != "SkinTriangles:")
            continue;
        long long count = 0;
        // The count follows the key on the same line, and the section's entries are the next that
        // many lines.
        if (!(s >> count) || count < 0)
            return fail(error, "\"" + key + "\" without a count");
        bool ok = true;
        if (key == "Vertices:") {
            // A repeated section appends to what earlier ones read.
            ok = readSection(in, count, [&](const std::string& l) {
                ModelVertex v;
                c.vertices.push_back(v);
                return parseLine(l, c.vertices.back().position[0], c.vertices.back().position[1],
                                 c.vertices.back().position[2]);
            });
        } else if (key == "Triangles:") {
            ok = readSection(in, count, [&](const std::string& l) {
                long long i[3] = {};
                if (!parseLine(l, i[0], i[1], i[2]))
                    return false;
                ModelTriangle t;
                for (int k = 0; k < 3; ++k) {
                    // Indices are stored in reverse, with the third as corner 0, which flips the
                    // winding. Each must be below 65536 to fit 16 bits.
                    if (!inRange(i[2 - k], 0x10000))
                        return false;
                    t.vertexIndices[k] = static_cast<std::uint16_t>(i[2 - k]);
                }
                c.triangles.push_back(t);
                return true;
            });
        } else if (key == "SkinPoints:") {
            ok = readSection(in, count, [&](const std::string& l) {
                float u = 0, v = 0;
                if (!parseLine(l, u, v))
                    return false;
                // The v value is flipped, so a file v of 0.25 is stored as 0.75.
                c.skinPoints.push_back({u, 1.0f - v});
                return true;
            });
        } else {
            ok = readSection(in, count, [&](const std::string& l) {
                long long t = 0, p[3] = {};
                if (!parseLine(l, t, p[0], p[1], p[2]))
                    return false;
                // The skin points are reversed like the triangle corners, so each point still
                // meets its corner.
                AscContent::SkinTriangle st{static_cast<std::int32_t>(t), {}};
                for (int k = 0; k < 3; ++k) {
                    if (!inRange(p[2 - k], 0x80000000LL))
                        return false;
                    st.points[k] = static_cast<std::int32_t>(p[2 - k]);
                }
                c.skinTriangles.push_back(st);
                return true;
            });
        }
        if (!ok)
            return fail(error, "the \"" + key + "\" section is cut short or holds a bad line");
    }
    // Vertex indices are checked only after all sections, since the vertices may come after the
    // triangles.
    for (std::size_t t = 0; t < c.triangles.size(); ++t)
        for (std::uint16_t i : c.triangles[t].vertexIndices)
            if (i >= c.vertices.size())
                return fail(error, "triangle " + std::to_string(t) + " names vertex " + std::to_string(i) +
                                       " of " + std::to_string(c.vertices.size()));
    // Applied from the last to the first, so the first skin triangle naming a triangle wins.
    for (auto it = c.skinTriangles.rbegin(); it != c.skinTriangles.rend(); ++it) {
        // A skin point past the list fails the read, but a triangle number out of range only skips
        // that skin triangle.
        for (std::int32_t p : it->points)
            if (static_cast<std::size_t>(p) >= c.skinPoints.size())
                return fail(error, "a skin triangle names skin point " + std::to_string(p) + " of " +
                                       std::to_string(c.skinPoints.size()));
        if (it->triangle < 0 || static_cast<std::size_t>(it->triangle) >= c.triangles.size())
            continue;
        ModelTriangle& t = c.triangles[static_cast<std::size_t>(it->triangle)];
        for (int k = 0; k < 3; ++k) {
            t.u[k] = c.skinPoints[static_cast<std::size_t>(it->points[k])][0];
            t.v[k] = c.skinPoints[static_cast<std::size_t>(it->points[k])][1];
        }
    }
    out = std::move(c);
    return true;
}

}  // namespace qel

bool readMaterialLines(std::uint8_t record[15], std::istream& in) {
    std::string line;
    for (int row = 0; row < 5; ++row) {
        // Only the first row skips blank lines, and the other four must follow it directly.
        if (!qel::nextLine(in, line, row == 0))
            return false;
        long long a = 0, b = 0, c = 0;
        if (!qel::parseLine(line, a, b, c))
            return false;
        // The casts wrap modulo 256, so 300 is stored as 44 and -1 as 255.
        record[row * 3 + 0] = static_cast<std::uint8_t>(a);
        record[row * 3 + 1] = static_cast<std::uint8_t>(b);
        record[row * 3 + 2] = static_cast<std::uint8_t>(c);
    }
    return true;
}
