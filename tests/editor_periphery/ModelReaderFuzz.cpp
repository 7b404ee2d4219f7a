// Mutation fuzzing of the model file readers, bounded in time so it can run with every test
// pass. Built with AddressSanitizer and UndefinedBehaviorSanitizer: an out-of-range read, an
// overflow or a broken invariant stops the run and leaves the input in "model-fuzz-crash.bin".
//
// The entry point has libFuzzer's shape, so the same file also serves a libFuzzer build; the
// main() below is the self-contained driver: fixed seed, fixed seeds files, mutations of bytes
// and of numbers in the text forms, a small corpus of inputs that some reader accepted.
//   model_reader_fuzz [--seconds N] [--iterations N] [--seed N] [files to replay...]
#include "editor/framework/models/Model.h"
#include "editor/framework/models/ModelFormats.h"

#include <sanitizer/common_interface_defs.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The bytes under test, set before any reader runs, so that both a broken invariant and a
// sanitizer report save the exact input that caused them.
std::string currentInput;
// Acceptance counts per reader: index 0 for the binary form, 1 for the text form, 2 for ".asc".
// main compares them before and after each run to decide what joins the corpus.
std::size_t accepted[3] = {0, 0, 0};

// Overwrites the crash file in the working directory each time. It is called from broken() and,
// through the sanitizer death callback, on any sanitizer report.
void saveCurrentInput()
{
    std::ofstream("model-fuzz-crash.bin", std::ios::binary) << currentInput;
}

// Saves the input before aborting, so the run stops at the first broken invariant with its input
// on disk.
[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "model fuzz: invariant broken: %s\n", what);
    saveCurrentInput();
    std::abort();
}

// A Model whose load always fails, so the fuzzer fills its geometry directly instead of reading a
// file.
class FuzzModel : public Model {
public:
    bool load(const std::string&) override { return false; }
};

// Any reader that accepts content must have kept every index in range. Each triangle's three
// 16-bit vertex indices must be below the vertex count, and each group's triangle indices below
// the triangle count. Accepted content with triangles but no vertices fails here.
void checkIndices(const std::vector<ModelVertex>& vertices, const std::vector<ModelTriangle>& triangles,
                  const std::vector<ModelGroup>& groups)
{
    for (const ModelTriangle& t : triangles)
        for (std::uint16_t i : t.vertexIndices)
            if (i >= vertices.size())
                broken("an accepted triangle names a vertex past the list");
    for (const ModelGroup& g : groups)
        for (std::uint32_t i : g.triangleIndices)
            if (i >= triangles.size())
                broken("an accepted group names a triangle past the list");
}

// Geometry of accepted content goes through the normals as a loaded model would.
void exerciseNormals(const std::vector<ModelVertex>& vertices, const std::vector<ModelTriangle>& triangles)
{
    FuzzModel model;
    model.vertices = vertices;
    model.triangles = triangles;
    // The counts are set to match the vectors before computeNormals(true), which computes face
    // normals and then vertex normals from every triangle's indices.
    model.vertexCount = static_cast<std::uint32_t>(vertices.size());
    model.triangleCount = static_cast<std::uint32_t>(triangles.size());
    model.computeNormals(true);
}

// Values are compared by their bits, so a NaN that reads back unchanged counts as equal, while -0
// and 0 count as different.
bool sameBits(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

// Content the writer accepts reads back the same.
void checkRoundTrip(const TarvelContent& c)
{
    std::ostringstream out;
    std::string error;
    // Content the writer refuses is not a finding; only content it writes must read back.
    if (!writeTarvelBinary(out, c, error))
        return;
    std::istringstream in(out.str());
    TarvelContent back;
    if (!parseTarvelBinary(in, back, error))
        broken("written content does not read back");
    if (back.vertices.size() != c.vertices.size() || back.triangles.size() != c.triangles.size() ||
        back.groups.size() != c.groups.size() || back.materials != c.materials ||
        back.textureNames != c.textureNames || back.paletteNames != c.paletteNames)
        broken("written content reads back with other counts, materials or names");
    // Only positions are compared for vertices; their normals are not checked here.
    for (std::size_t i = 0; i < c.vertices.size(); ++i)
        if (!sameBits(back.vertices[i].position, c.vertices[i].position, sizeof c.vertices[i].position))
            broken("a vertex reads back changed");
    for (std::size_t i = 0; i < c.triangles.size(); ++i) {
        const ModelTriangle &a = c.triangles[i], &b = back.triangles[i];
        if (!sameBits(a.u, b.u, sizeof a.u) || !sameBits(a.v, b.v, sizeof a.v) ||
            !sameBits(a.vertexIndices, b.vertexIndices, sizeof a.vertexIndices))
            broken("a triangle reads back changed");
    }
    // Only the low byte of the original material index is compared with the index that reads back.
    for (std::size_t i = 0; i < c.groups.size(); ++i)
        if ((c.groups[i].materialIndex & 0xff) != back.groups[i].materialIndex ||
            c.groups[i].triangleIndices != back.groups[i].triangleIndices)
            broken("a group reads back changed");
}

void runBinary(const std::string& bytes)
{
    std::istringstream in(bytes);
    TarvelContent c;
    std::string error;
    // Only the binary reader must give a reason when it rejects input; the text and ".asc" runs
    // below do not check this.
    if (!parseTarvelBinary(in, c, error)) {
        if (error.empty())
            broken("a rejected binary file gives no reason");
        return;
    }
    ++accepted[0];
    // Indices are checked before normals are computed, so an out-of-range index is reported as a
    // broken invariant rather than met later as a bad read.
    checkIndices(c.vertices, c.triangles, c.groups);
    exerciseNormals(c.vertices, c.triangles);
    checkRoundTrip(c);
}

void runText(const std::string& bytes)
{
    std::istringstream in(bytes);
    TarvelContent c;
    std::string error;
    if (!parseTarvelText(in, c, error))
        return;
    ++accepted[1];
    checkIndices(c.vertices, c.triangles, c.groups);
    exerciseNormals(c.vertices, c.triangles);
    // The binary writer is run on the accepted text content under the sanitizers; its result is
    // not compared, unlike in checkRoundTrip.
    std::ostringstream out;
    writeTarvelBinary(out, c, error);
}

void runAsc(const std::string& bytes)
{
    std::istringstream in(bytes);
    AscContent c;
    std::string error;
    if (!parseAsc(in, c, error))
        return;
    ++accepted[2];
    // ".asc" content has no groups, so an empty list is passed.
    checkIndices(c.vertices, c.triangles, {});
    exerciseNormals(c.vertices, c.triangles);
}

// ---- seeds ----

std::string binarySeed()
{
    // Builds a valid binary file through the writer: five vertices with x = i and y = i * i / 2,
    // three triangles over consecutive vertices (0 1 2, 1 2 3, 2 3 4), and two groups over two
    // materials with one texture name and one palette name.
    TarvelContent c;
    for (int i = 0; i < 5; ++i) {
        ModelVertex v;
        v.position[0] = static_cast<float>(i);
        v.position[1] = static_cast<float>(i * i) * 0.5f;
        c.vertices.push_back(v);
    }
    for (int i = 0; i < 3; ++i) {
        ModelTriangle t;
        t.vertexIndices[0] = static_cast<std::uint16_t>(i);
        t.vertexIndices[1] = static_cast<std::uint16_t>(i + 1);
        t.vertexIndices[2] = static_cast<std::uint16_t>(i + 2);
        t.u[1] = 1.0f;
        t.v[2] = 1.0f;
        c.triangles.push_back(t);
    }
    ModelGroup g;
    g.materialIndex = 0;
    // Group 0 takes triangles 0 and 2 with material 0, and group 1 takes triangle 1 with material
    // 1.
    g.triangleIndices = {0, 2};
    c.groups.push_back(g);
    g.materialIndex = 1;
    g.triangleIndices = {1};
    c.groups.push_back(g);
    MaterialRecord m{};
    m.fill(200);
    m[TextureRef] = 1;
    m[PaletteRef] = 1;
    c.materials.push_back(m);
    m[TextureRef] = 0;
    c.materials.push_back(m);
    c.textureNames = {"images/skin.tvf"};
    c.paletteNames = {"images/skin.tvp"};
    std::ostringstream out;
    std::string error;
    writeTarvelBinary(out, c, error);
    // One named point, which the writer never writes, so the reader's skipping is covered.
    std::string bytes = out.str();
    // The header byte at offset 12 is set to 1, announcing the one named point inserted below.
    bytes[12] = 1;
    // The record goes in after the 16-byte header, five vertices of 16 bytes and three triangles
    // of 36 bytes: 16 + 80 + 108 = 204, where the groups begin.
    const std::size_t groupsAt = 16 + 5 * 16 + 3 * 36;
    // The word ends at the blank, which is the first of the thirteen bytes after it.
    bytes.insert(groupsAt, std::string("corner ") + std::string(12, '\x01'));
    return bytes;
}

// A text-form model that also has blank lines and a "corner" line, so the text reader's handling
// of both is in the corpus from the start.
const char* kTextSeed =
    "666000 1\n"
    "4 2 2 1 1 0 1 2\n"
    "0 0 0 0\n1 0 0 0\n\n0 1 0 1\n1 1 0 0\n"
    "0\n0 0 1 0 0 1\n0 1 2\n"
    "\n1\n0 0 1 0 1 1\n1 3 2\n"
    "corner 1 0.5 0.5 0\n"
    "0 1\n0\n\n0 2\n1 0\n"
    "\n255 128 0\n1 2 3\n4 5 6\n7 8 9\n64 1 0\n"
    "tex.tvf\npal0.tvp pal1.tvp\n";

// An ".asc" model with a named object, four vertices, two triangles, a skin texture, and skin
// points and triangles.
const char* kAscSeed =
    "Named object: \"box\"\n"
    "Vertices: 4\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n"
    "Triangles: 2\n0 1 2\n1 3 2\n"
    "SkinTexture: images/skin.png\n"
    "SkinPoints: 4\n0 0\n1 0\n0 1\n1 1\n"
    "SkinTriangles: 2\n0 0 1 2\n1 1 3 2\n";

// ---- mutations ----

class Mutator {
public:
    // With the same seed and arguments, a run produces the same sequence of inputs.
    explicit Mutator(std::uint64_t seed) : rng(seed) {}

    // Returns 0 for n == 0, so callers can pick a position in an empty string or corpus without a
    // division by zero.
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); }

    void mutate(std::string& s, const std::vector<std::string>& corpus)
    {
        // One to four mutations per input. The 65536-byte cap stops inserts and splices from
        // growing inputs without bound across generations.
        const int steps = 1 + static_cast<int>(below(4));
        for (int i = 0; i < steps; ++i)
            mutateOnce(s, corpus);
        if (s.size() > 1 << 16)
            s.resize(1 << 16);
    }

private:
    void mutateOnce(std::string& s, const std::vector<std::string>& corpus)
    {
        static const std::uint8_t interestingBytes[] = {0, 1, 2, 0x7f, 0x80, 0xfe, 0xff, '\n', ' ', '-', '9'};
        static const char* interestingNumbers[] = {"-1", "0", "1", "255", "256", "65535", "65536",
                                                   "2147483647", "-2147483648", "4294967296",
                                                   "99999999999999999999", "1e39", "-0", "3.5", "nan"};
        // below(9) gives 0 to 8. Cases 0 to 7 are one kind of mutation each, and default handles
        // 8: a splice with a corpus entry.
        switch (below(9)) {
        case 0:
            if (!s.empty())
                s[below(s.size())] ^= static_cast<char>(1u << below(8));
            break;
        case 1:
            if (!s.empty())
                s[below(s.size())] = static_cast<char>(interestingBytes[below(sizeof interestingBytes)]);
            break;
        case 2: {
            std::string bytes(1 + below(8), '\0');
            for (char& c : bytes)
                c = static_cast<char>(below(256));
            s.insert(below(s.size() + 1), bytes);
            break;
        }
        case 3:
            if (!s.empty()) {
                const std::size_t at = below(s.size());
                // Removes 1 to 16 bytes and never goes past the end: at the last byte, s.size() -
                // at is 1, so exactly one byte goes.
                s.erase(at, 1 + below(std::min<std::size_t>(16, s.size() - at)));
            }
            break;
        case 4:
            // Truncates to a length from 0 up to the current size, so the input may become empty.
            s.resize(below(s.size() + 1));
            break;
        case 5:
            if (!s.empty()) {
                const std::size_t at = below(s.size());
                // substr stops at the end of the string, so a piece copied near the end is shorter
                // than 32 bytes.
                const std::string piece = s.substr(at, 1 + below(32));
                s.insert(below(s.size() + 1), piece);
            }
            break;
        case 6: {
            // A number of the text forms replaced by an edge value.
            if (s.empty())
                break;
            std::size_t at = below(s.size());
            // Scans forward to the first digit. If there is none, at and end both equal the size
            // and replace appends the edge value. Example: in "x 12.5 y" starting at 0, at becomes
            // 2, end becomes 6, and "12.5" is replaced, say by "-1"; a minus sign before the
            // digits stays in place.
            while (at < s.size() && !std::isdigit(static_cast<unsigned char>(s[at])))
                ++at;
            std::size_t end = at;
            while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '.'))
                ++end;
            s.replace(at, end - at, interestingNumbers[below(sizeof interestingNumbers / sizeof *interestingNumbers)]);
            break;
        }
        case 7: {
            // A 16-bit little-endian field of the binary form set to an edge value.
            static const std::uint16_t values[] = {0, 1, 0xff, 0x100, 0x7fff, 0x8000, 0xffff};
            if (s.size() >= 2) {
                // at stops one byte short of the end, so at + 1 is in range; the low byte is
                // written first.
                const std::size_t at = below(s.size() - 1);
                const std::uint16_t v = values[below(sizeof values / sizeof *values)];
                s[at] = static_cast<char>(v & 0xff);
                s[at + 1] = static_cast<char>(v >> 8);
            }
            break;
        }
        default:
            if (!corpus.empty()) {
                const std::string& other = corpus[below(corpus.size())];
                // Keeps a random prefix of s and appends a random suffix of another corpus entry;
                // either part may be empty.
                s = s.substr(0, below(s.size() + 1)) + other.substr(below(other.size() + 1));
            }
            break;
        }
    }

    std::mt19937_64 rng;
};

// A path that cannot be opened gives an empty string, which is then replayed as an empty input.
std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// A small quarantine keeps the run fast; freed memory is still poisoned until reused.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every input goes to all three readers in turn, since any file may reach any of them.
    currentInput.assign(reinterpret_cast<const char*>(data), size);
    runBinary(currentInput);
    runText(currentInput);
    runAsc(currentInput);
    return 0;
}

#ifndef MODEL_FUZZ_LIBFUZZER
int main(int argc, char** argv)
{
    double seconds = 20.0;
    std::uint64_t iterations = 2000000, seed = 20070424;
    std::vector<std::string> replay;
    // Any argument that is not a known flag followed by a value is taken as a file to replay; a
    // flag given last without its value is read as a path.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (arg == "--iterations" && i + 1 < argc)
            iterations = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else
            replay.push_back(readFile(argv[i]));
    }
    // On a sanitizer report, the current input is saved before the process dies.
    __sanitizer_set_death_callback(saveCurrentInput);

    const auto run = [](const std::string& input) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    };
    // Replay runs only the given files, with no seeds or mutation, so a saved crash file can be
    // checked again on its own.
    if (!replay.empty()) {
        for (const std::string& input : replay)
            run(input);
        __sanitizer_set_death_callback(nullptr);
        std::printf("model fuzz: replayed %zu inputs without a finding\n", replay.size());
        return 0;
    }

    // The four seeds, including the empty input, stay at indices 0 to 3 for the whole run.
    std::vector<std::string> corpus = {binarySeed(), kTextSeed, kAscSeed, std::string()};
    for (const std::string& input : corpus)
        run(input);
    // Each reader must accept at least one seed; otherwise mutations would start without any input
    // that reader takes.
    if (accepted[0] == 0 || accepted[1] == 0 || accepted[2] == 0) {
        std::fprintf(stderr, "model fuzz: a seed is rejected by its own reader\n");
        return 1;
    }
    Mutator mutator(seed);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t done = 0;
    int ascKept = 0;
    for (; done < iterations; ++done) {
        // The clock is read only once every 256 iterations.
        if ((done & 255) == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
            break;
        std::string input = corpus[mutator.below(corpus.size())];
        mutator.mutate(input, corpus);
        const std::size_t before[3] = {accepted[0], accepted[1], accepted[2]};
        run(input);
        // Inputs the strict readers still accept are kept to mutate further; the ".asc" reader
        // passes over unknown lines and so accepts nearly anything, which would crowd them out.
        const bool keep = accepted[0] != before[0] || accepted[1] != before[1] ||
                          (accepted[2] != before[2] && ascKept < 64 && ++ascKept);
        // The ".asc" term is reached only when neither strict reader accepted, because || stops
        // early. ++ascKept is nonzero there, so it both counts and yields true. Once the corpus
        // holds 512 entries, a kept input replaces a random entry from index 4 on.
        if (keep && corpus.size() < 512)
            corpus.push_back(std::move(input));
        else if (keep)
            corpus[4 + mutator.below(corpus.size() - 4)] = std::move(input);   // the seeds stay
    }
    __sanitizer_set_death_callback(nullptr);
    std::printf("model fuzz: %llu inputs, accepted binary %zu, text %zu, asc %zu, corpus %zu, no finding\n",
                static_cast<unsigned long long>(done), accepted[0], accepted[1], accepted[2], corpus.size());
    return 0;
}
#endif
