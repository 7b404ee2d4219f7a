/*
 * Draws a model's groups with immediate-mode OpenGL, one triangle batch per group. Each group
 * first sets its material's lighting values and binds its texture, or turns texturing off when it
 * has no material or no texture. Triangles that name a triangle or vertex out of range are skipped
 * without ending the batch.
 */
#include "editor/framework/models/Model.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/GLContext.h"

#include <GL/gl.h>

namespace qel {

void Model::draw() const {
    if (!glContextCurrent())
        return;
    bool texturingOff = false;
    for (const ModelGroup& group : groups) {
        // A material index past the end draws as no material.
        const ModelMaterial* material = nullptr;
        if (group.materialIndex >= 0 && static_cast<std::uint32_t>(group.materialIndex) < materialCount &&
            static_cast<std::size_t>(group.materialIndex) < materials.size())
            material = &materials[static_cast<std::size_t>(group.materialIndex)];
        if (material) {
            glMaterialfv(GL_FRONT, GL_AMBIENT, material->ambient);
            glMaterialfv(GL_FRONT, GL_DIFFUSE, material->diffuse);
            glMaterialfv(GL_FRONT, GL_SPECULAR, material->specular);
            glMaterialfv(GL_FRONT, GL_EMISSION, material->emission);
            glMaterialf(GL_FRONT, GL_SHININESS, material->shininess);
            // An image of depth 1 is bound with the material's palette, and other images are bound
            // with none.
            if (CBitmap* image = material->texture)
                glBindTexture(GL_TEXTURE_2D,
                              image->getTexture(image->getDepth() == 1 ? material->palette : nullptr));
        }
        if (!material || !material->texture) {
            glDisable(GL_TEXTURE_2D);
            texturingOff = true;
        }
        // The group's first triangle decides for all of it: if that one is smooth, every triangle
        // gets per-corner vertex normals, otherwise one face normal each.
        const bool smooth = !group.triangleIndices.empty() && group.triangleIndices[0] < triangles.size() &&
                            triangles[group.triangleIndices[0]].smooth;
        glBegin(GL_TRIANGLES);
        for (std::uint32_t index : group.triangleIndices) {
            if (index >= triangles.size())
                continue;
            const ModelTriangle& t = triangles[index];
            if (t.vertexIndices[0] >= vertices.size() || t.vertexIndices[1] >= vertices.size() ||
                t.vertexIndices[2] >= vertices.size())
                continue;
            if (!smooth)
                glNormal3fv(t.normal);
            for (int corner = 0; corner < 3; ++corner) {
                const ModelVertex& v = vertices[t.vertexIndices[corner]];
                if (smooth)
                    glNormal3fv(v.normal);
                glTexCoord2f(t.u[corner], t.v[corner]);
                glVertex3fv(v.position);
            }
        }
        glEnd();
    }
    // Texturing is re-enabled only when some group turned it off, so a model whose groups all have
    // textures leaves the state untouched.
    if (texturingOff)
        glEnable(GL_TEXTURE_2D);
}

}  // namespace qel
