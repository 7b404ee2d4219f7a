/*
 * Loads an ".asc" file into a model. The parsed vertices and triangles become one group with one
 * material, which gets a texture when the file names a skin.
 */
#include "editor/framework/CWorld.h"
#include "editor/framework/models/Model.h"
#include "editor/framework/models/ModelFormats.h"

#include <fstream>

namespace qel {

bool ASCModel::load(const std::string& path) {
    std::ifstream in(path);
    AscContent content;
    std::string error;
    if (!in || !parseAsc(in, content, error))
        return false;
    // One group of every triangle with one default material.
    ModelGroup group;
    group.materialIndex = 0;
    group.triangleCount = static_cast<std::int32_t>(content.triangles.size());
    for (std::uint32_t i = 0; i < content.triangles.size(); ++i)
        group.triangleIndices.push_back(i);
    ModelMaterial material;
    if (!content.texturePath.empty())
        material.texture = CWorld::instance()->getTexture(content.texturePath);

    vertexCount = static_cast<std::uint32_t>(content.vertices.size());
    triangleCount = static_cast<std::uint32_t>(content.triangles.size());
    groupCount = 1;
    materialCount = 1;
    // The loaded copy is taken before the vertices are moved out, because the move would leave the
    // source empty.
    baseVertices = content.vertices;
    vertices = std::move(content.vertices);
    triangles = std::move(content.triangles);
    groups.assign(1, std::move(group));
    materials.assign(1, material);
    // Smooth normals mark each triangle with in-range corners as smooth, so the model draws with
    // vertex normals.
    computeNormals(true);
    return true;
}

}  // namespace qel
