#include "editor/framework/models/Model.h"

#include <cmath>

namespace qel {

namespace {

constexpr float kNormalEpsilon = 0.00001f;

// Divides by the length unless the vector is too short to carry a direction.
void normaliseInPlace(float n[3]) {
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len >= kNormalEpsilon)
        for (int k = 0; k < 3; ++k)
            n[k] /= len;
}

}  // namespace

Model::~Model() = default;

void Model::computeNormals(bool smooth) {
    for (ModelTriangle& t : triangles) {
        const std::uint16_t* idx = t.vertexIndices;
        // The readers refuse corners past the vertex list; a model built in code may not.
        if (idx[0] >= vertices.size() || idx[1] >= vertices.size() || idx[2] >= vertices.size())
            continue;
        const float* a = vertices[idx[0]].position;
        const float* b = vertices[idx[1]].position;
        const float* c = vertices[idx[2]].position;
        const float u[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
        const float v[3] = {b[0] - c[0], b[1] - c[1], b[2] - c[2]};
        t.normal[0] = u[1] * v[2] - u[2] * v[1];
        t.normal[1] = u[2] * v[0] - u[0] * v[2];
        t.normal[2] = u[0] * v[1] - u[1] * v[0];
        normaliseInPlace(t.normal);
    }
    if (!smooth)
        return;
    // One pass over the triangles gathers every vertex's sum, rather than one pass per vertex.
    std::vector<float> sums(vertices.size() * 3, 0.0f);
    std::vector<unsigned> uses(vertices.size(), 0);
    for (ModelTriangle& t : triangles) {
        bool used = false;
        for (int corner = 0; corner < 3; ++corner) {
            const std::uint16_t i = t.vertexIndices[corner];
            if (i >= vertices.size())
                continue;
            // A triangle that names one vertex at two corners counts once for it.
            if ((corner > 0 && t.vertexIndices[0] == i) || (corner > 1 && t.vertexIndices[1] == i))
                continue;
            for (int k = 0; k < 3; ++k)
                sums[i * 3 + k] += t.normal[k];
            ++uses[i];
            used = true;
        }
        if (used)
            t.smooth = true;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        float* n = vertices[i].normal;
        for (int k = 0; k < 3; ++k)
            n[k] = uses[i] ? sums[i * 3 + k] / static_cast<float>(uses[i]) : 0.0f;
        normaliseInPlace(n);
    }
}

void Model::setMaterialPalette(std::uint32_t materialIndex, ImagePalette* palette) {
    if (materialIndex < materialCount && materialIndex < materials.size())
        materials[materialIndex].palette = palette;
}

}  // namespace qel

std::string findModelName(const ModelCache& cache, const qel::Model* model) {
    for (auto it = cache.rbegin(); it != cache.rend(); ++it)
        if (it->model == model)
            return it->name;
    return "null";
}

void clearModelCache(ModelCache& cache) {
    for (auto it = cache.rbegin(); it != cache.rend(); ++it)
        delete it->model;
    cache.clear();
}
