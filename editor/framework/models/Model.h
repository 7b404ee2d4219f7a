#pragma once
// Textured triangle models, the world's model cache and the model file readers. A model is read
// from its file once, kept in the cache under the name it was asked for, and drawn by the
// entities that point at it.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class CBitmap;
class ImagePalette;

namespace qel {

struct ModelVertex {
    std::uint8_t flag = 0;  // as stored in the file; nothing reads it
    float position[3] = {0, 0, 0};
    float normal[3] = {0, 0, 0};
};

struct ModelTriangle {
    float normal[3] = {0, 0, 0};
    float u[3] = {0, 0, 0};
    float v[3] = {0, 0, 0};
    std::uint16_t vertexIndices[3] = {0, 0, 0};
    bool smooth = false;  // draw with vertex normals
};

struct ModelGroup {
    std::int32_t materialIndex = -1;  // negative, or past the last material: no material
    std::int32_t triangleCount = 0;
    std::vector<std::uint32_t> triangleIndices;
};

struct ModelMaterial {
    float ambient[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    float diffuse[4] = {1, 1, 1, 1};
    float specular[4] = {0, 0, 0, 0};
    float emission[4] = {0, 0, 0, 0};
    float shininess = 0;
    CBitmap* texture = nullptr;       // owned by the world's texture list
    ImagePalette* palette = nullptr;  // owned by the world
};

class Model {
public:
    Model() = default;
    virtual ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Reads the model's file; true on success. A failed read leaves the model as it was.
    virtual bool load(const std::string& path) = 0;

    // Draws every group with its material into the current OpenGL context.
    void draw() const;
    // Face normals of every triangle and, when smooth, vertex normals averaged over the
    // triangles that use each vertex (which then draw smooth).
    void computeNormals(bool smooth);
    void setMaterialPalette(std::uint32_t materialIndex, ImagePalette* palette);

    std::uint32_t vertexCount = 0;
    std::uint32_t triangleCount = 0;
    std::uint32_t groupCount = 0;
    std::uint32_t materialCount = 0;
    std::vector<ModelVertex> vertices;      // the vertices that are drawn
    std::vector<ModelVertex> baseVertices;  // as loaded; the writer saves these
    std::vector<ModelTriangle> triangles;
    std::vector<ModelGroup> groups;
    std::vector<ModelMaterial> materials;
};

// The ".asc" text form with keyed sections.
class ASCModel : public Model {
public:
    bool load(const std::string& path) override;
};

// The binary ".tmf" form and its text form (".tma" or ".txt").
class TarvelModel : public Model {
public:
    bool load(const std::string& path) override;
    bool readBinary(const std::string& path);
    bool readText(const std::string& path);
    // Writes any model in the binary form. Refuses (false, nothing written) what the form's
    // fields cannot hold: counts wider than their field, names that are empty or hold blanks.
    static bool writeBinary(const Model& model, const std::string& path);
};

}  // namespace qel

struct ModelCacheEntry {
    std::string name;             // the path the model was requested with
    qel::Model* model = nullptr;  // owned by the cache
};
using ModelCache = std::vector<ModelCacheEntry>;

// A new model of the kind the path names, loaded and cached. Null when the path names no kind
// or the file could not be read (reported to ErrorReports; nothing is kept).
qel::Model* loadModel(ModelCache& cache, const std::string& path);
// The cached model of that exact name (newest first), else loadModel.
qel::Model* findModel(ModelCache& cache, const std::string& name);
// The name a model is cached under (newest first), or "null".
std::string findModelName(const ModelCache& cache, const qel::Model* model);
// Writes the binary form when the path contains ".tmf" and reports the outcome (ErrorReports); else
// nothing.
void saveModelAs(const qel::Model& model, const std::string& path);
// Deletes every cached model, newest first, and empties the cache. The world runs it at teardown.
void clearModelCache(ModelCache& cache);

// Reads one material of the text model form: skips empty lines, then takes five lines of three
// whole numbers (ambient, diffuse, specular, emission, then shininess, texture and palette) into
// fifteen bytes, each truncated to a byte. False when the stream ends or fails first.
bool readMaterialLines(std::uint8_t record[15], std::istream& in);
