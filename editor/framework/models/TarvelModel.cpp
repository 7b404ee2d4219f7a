/*
 * Turns parsed model content into this model and back. load picks the binary or text reader from
 * the path, the reader fills a TarvelContent, and fill moves that content into the model, looking
 * up textures and palettes through the world. Writing goes the other way: contentOf rebuilds the
 * name lists and material bytes from the model's materials, and writeBinary stores them through a
 * temporary file. A failed read leaves the model as it was, because fill runs only after parsing
 * succeeds.
 */
#include "editor/framework/CBitmap.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/ImagePalette.h"
#include "editor/framework/models/Model.h"
#include "editor/framework/models/ModelFormats.h"

#include <cstdio>
#include <fstream>

namespace qel {

namespace {

// Each colour byte becomes byte / 255, so 255 gives 1.0 and 51 gives 0.2. The bytes are read as
// ambient, diffuse, specular and emission, three bytes each, and alpha is always 1.
ModelMaterial materialFrom(const TarvelContent& c, const MaterialRecord& record) {
    ModelMaterial m;
    float* colours[4] = {m.ambient, m.diffuse, m.specular, m.emission};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k)
            colours[i][k] = static_cast<float>(record[static_cast<std::size_t>(i * 3 + k)]) / 255.0f;
        colours[i][3] = 1.0f;
    }
    m.shininess = static_cast<float>(record[Shininess]) / 255.0f;
    CWorld* world = CWorld::instance();
    const int texture = textureNameIndex(c, record);
    if (texture >= 0)
        m.texture = world->getTexture(c.textureNames[static_cast<std::size_t>(texture)]);
    // Only raw indexed images take a palette.
    if (m.texture && m.texture->getDepth() == 1) {
        const int palette = paletteNameIndex(c, record);
        if (palette >= 0)
            m.palette = world->getPalette(c.paletteNames[static_cast<std::size_t>(palette)]);
    }
    return m;
}

// Normals are zeroed first so computeNormals starts from clean lists. baseVertices must be copied
// before vertices takes the moved storage, and materials are built while c's name lists are still
// intact. The content is left partly moved-from.
void fill(Model& model, TarvelContent& c) {
    for (ModelVertex& v : c.vertices)
        v.normal[0] = v.normal[1] = v.normal[2] = 0.0f;
    model.vertexCount = static_cast<std::uint32_t>(c.vertices.size());
    model.triangleCount = static_cast<std::uint32_t>(c.triangles.size());
    model.groupCount = static_cast<std::uint32_t>(c.groups.size());
    model.materialCount = static_cast<std::uint32_t>(c.materials.size());
    model.baseVertices = c.vertices;
    model.vertices = std::move(c.vertices);
    model.triangles = std::move(c.triangles);
    model.groups = std::move(c.groups);
    model.materials.clear();
    for (const MaterialRecord& record : c.materials)
        model.materials.push_back(materialFrom(c, record));
    model.computeNormals(true);
}

// The position of the last equal name, counted from 1; 0 for none.
std::uint8_t nameReference(const std::vector<std::string>& names, const std::string* name) {
    if (!name)
        return 0;
    // Searching from the end makes duplicates resolve to their last copy: names {a, b, a} give 3
    // for a.
    for (std::size_t i = names.size(); i > 0; --i)
        if (names[i - 1] == *name)
            return static_cast<std::uint8_t>(i);
    return 0;
}

// Fails when a list holds fewer entries than its count says. Only the first count entries are
// taken, and the saved vertices are baseVertices, not the current ones.
bool contentOf(const Model& model, TarvelContent& c) {
    if (model.baseVertices.size() < model.vertexCount || model.triangles.size() < model.triangleCount ||
        model.groups.size() < model.groupCount || model.materials.size() < model.materialCount)
        return false;
    c.vertices.assign(model.baseVertices.begin(), model.baseVertices.begin() + model.vertexCount);
    c.triangles.assign(model.triangles.begin(), model.triangles.begin() + model.triangleCount);
    c.groups.assign(model.groups.begin(), model.groups.begin() + model.groupCount);
    std::vector<std::string> texturePaths, paletteNames;
    // Each material with a texture or palette appends its name, duplicates included. The
    // per-material paths are kept aside so each reference can be found again below.
    for (std::uint32_t i = 0; i < model.materialCount; ++i) {
        const ModelMaterial& m = model.materials[i];
        texturePaths.push_back(m.texture ? m.texture->getPath() : std::string());
        paletteNames.push_back(m.palette ? m.palette->path : std::string());
        if (m.texture)
            c.textureNames.push_back(texturePaths.back());
        if (m.palette)
            c.paletteNames.push_back(paletteNames.back());
    }
    // More names than a byte can count: the writer refuses them, and references would wrap.
    if (c.textureNames.size() > 0xff || c.paletteNames.size() > 0xff)
        return false;
    for (std::uint32_t i = 0; i < model.materialCount; ++i) {
        const ModelMaterial& m = model.materials[i];
        MaterialRecord record{};
        const float* colours[4] = {m.ambient, m.diffuse, m.specular, m.emission};
        // k runs over the twelve colour bytes: k / 3 picks the colour and k % 3 the channel. For
        // example, k = 7 is the specular green byte, which matches the record layout.
        for (int k = 0; k < 12; ++k)
            record[static_cast<std::size_t>(k)] = colourByte(colours[k / 3][k % 3]);
        record[Shininess] = colourByte(m.shininess);
        // References count from 1 as the binary form expects, and paletteRefFromZero keeps its
        // default of false.
        record[TextureRef] = nameReference(c.textureNames, m.texture ? &texturePaths[i] : nullptr);
        record[PaletteRef] = nameReference(c.paletteNames, m.palette ? &paletteNames[i] : nullptr);
        c.materials.push_back(record);
    }
    return true;
}

}  // namespace

bool TarvelModel::load(const std::string& path) {
    // Any path containing ".tmf" goes to the binary reader; everything else goes to the text
    // reader.
    return path.find(".tmf") != std::string::npos ? readBinary(path) : readText(path);
}

bool TarvelModel::readBinary(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    TarvelContent content;
    std::string error;
    // The parser's error message is dropped, so callers see only false.
    if (!in || !parseTarvelBinary(in, content, error))
        return false;
    fill(*this, content);
    return true;
}

bool TarvelModel::readText(const std::string& path) {
    std::ifstream in(path);
    TarvelContent content;
    std::string error;
    if (!in || !parseTarvelText(in, content, error))
        return false;
    fill(*this, content);
    return true;
}

bool TarvelModel::writeBinary(const Model& model, const std::string& path) {
    TarvelContent content;
    if (!contentOf(model, content))
        return false;
    // Written beside the target and moved over it whole, so a failed write keeps the old file.
    const std::string temporary = path + ".part";
    std::string error;
    bool ok = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        ok = out && writeTarvelBinary(out, content, error);
        // Closing flushes the stream, so checking fail afterwards also catches an error from that
        // last flush.
        out.close();
        ok = ok && !out.fail();
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    // Reached on any failure, including a failed rename, so no ".part" file is left behind.
    std::remove(temporary.c_str());
    return false;
}

}  // namespace qel
