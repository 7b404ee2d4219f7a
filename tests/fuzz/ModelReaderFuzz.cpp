// The model file readers (binary and text model files, ASC exports) on arbitrary bytes. Content
// a reader accepts names only vertices and triangles it has, goes through the normals as a loaded
// model would, and content the binary writer accepts reads back the same.
#include "editor/framework/models/Model.h"
#include "editor/framework/models/ModelFormats.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Prints which check failed on standard error and aborts, so the fuzzer keeps the input as a crash
// whose message names the broken check.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "model fuzz: invariant broken: %s\n", what);
    std::abort();
}

// A Model whose load always refuses, so the test can fill vertices and triangles directly and call
// computeNormals without reading any file.
class FuzzModel : public Model {
public:
    bool load(const std::string&) override { return false; }
};

// Each vertex index of every triangle must be below the vertex count, and each triangle index of
// every group below the triangle count; with 3 vertices, an index of 3 aborts.
void checkIndices(const std::vector<ModelVertex>& vertices, const std::vector<ModelTriangle>& triangles,
                  const std::vector<ModelGroup>& groups) {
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
void exerciseNormals(const std::vector<ModelVertex>& vertices, const std::vector<ModelTriangle>& triangles) {
    FuzzModel model;
    model.vertices = vertices;
    model.triangles = triangles;
    // The counts are taken from the vector sizes so that they agree with the lists computeNormals
    // walks.
    model.vertexCount = static_cast<std::uint32_t>(vertices.size());
    model.triangleCount = static_cast<std::uint32_t>(triangles.size());
    model.computeNormals(true);
}

// Compares bytes, not values, so a NaN position that reads back with the same bits counts as
// unchanged, while 0.0 and -0.0 count as different.
bool sameBits(const void* a, const void* b, std::size_t n) {
    return std::memcmp(a, b, n) == 0;
}

// Content the writer accepts reads back the same.
void checkRoundTrip(const TarvelContent& c) {
    std::ostringstream out;
    std::string error;
    // Content the writer refuses is not a failure; only content it wrote must read back.
    if (!writeTarvelBinary(out, c, error))
        return;
    std::istringstream in(out.str());
    TarvelContent back;
    if (!parseTarvelBinary(in, back, error))
        broken("written content does not read back");
    // Materials and the texture and palette name lists are compared whole; vertices, triangles and
    // groups are compared by count here and item by item below.
    if (back.vertices.size() != c.vertices.size() || back.triangles.size() != c.triangles.size() ||
        back.groups.size() != c.groups.size() || back.materials != c.materials ||
        back.textureNames != c.textureNames || back.paletteNames != c.paletteNames)
        broken("written content reads back with other counts, materials or names");
    for (std::size_t i = 0; i < c.vertices.size(); ++i)
        if (!sameBits(back.vertices[i].position, c.vertices[i].position, sizeof c.vertices[i].position))
            broken("a vertex reads back changed");
    for (std::size_t i = 0; i < c.triangles.size(); ++i) {
        const ModelTriangle &a = c.triangles[i], &b = back.triangles[i];
        if (!sameBits(a.u, b.u, sizeof a.u) || !sameBits(a.v, b.v, sizeof a.v) ||
            !sameBits(a.vertexIndices, b.vertexIndices, sizeof a.vertexIndices))
            broken("a triangle reads back changed");
    }
    // Only the low 8 bits of a group's material index have to survive the trip: an index of 0x105
    // passes if it reads back as 5.
    for (std::size_t i = 0; i < c.groups.size(); ++i)
        if ((c.groups[i].materialIndex & 0xff) != back.groups[i].materialIndex ||
            c.groups[i].triangleIndices != back.groups[i].triangleIndices)
            broken("a group reads back changed");
}

void runBinary(const std::string& bytes) {
    std::istringstream in(bytes);
    TarvelContent c;
    std::string error;
    if (!parseTarvelBinary(in, c, error)) {
        // A binary rejection must carry a reason; an empty error string aborts.
        if (error.empty())
            broken("a rejected binary file gives no reason");
        return;
    }
    // Indices are checked first, so an index past the list is named by broken before the normals
    // and the writer use the lists.
    checkIndices(c.vertices, c.triangles, c.groups);
    exerciseNormals(c.vertices, c.triangles);
    checkRoundTrip(c);
}

// Text rejections need no reason; accepted text content is also handed to the binary writer, but
// its output is neither checked nor read back.
void runText(const std::string& bytes) {
    std::istringstream in(bytes);
    TarvelContent c;
    std::string error;
    if (!parseTarvelText(in, c, error))
        return;
    checkIndices(c.vertices, c.triangles, c.groups);
    exerciseNormals(c.vertices, c.triangles);
    std::ostringstream out;
    writeTarvelBinary(out, c, error);
}

void runAsc(const std::string& bytes) {
    std::istringstream in(bytes);
    AscContent c;
    std::string error;
    if (!parseAsc(in, c, error))
        return;
    // ASC content has no groups, so only the triangles' vertex indices are checked.
    checkIndices(c.vertices, c.triangles, {});
    exerciseNormals(c.vertices, c.triangles);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The same bytes go to all three readers in turn, so one input can reach each format.
    runBinary(input);
    runText(input);
    runAsc(input);
    return 0;
}
