/*
 * Draws the entity's cached model. Before each draw the entity's palette goes onto material 0,
 * then the entity's transform, tint and blending are set around the model's own draw and undone
 * after it.
 */
#include "editor/framework/models/CModel.h"

#include "editor/framework/CWorld.h"
#include "editor/framework/GLContext.h"
#include "editor/framework/models/Model.h"

#include <GL/gl.h>

void CModel::setModel(const std::string& name) {
    model = findModel(world->models, name);
}

std::string CModel::modelName() const {
    return findModelName(world->models, model);
}

std::uint32_t CModel::vertexCount() const {
    return model ? model->vertexCount : 0;
}

void CModel::applyPalette() {
    if (palette && model)
        model->setMaterialPalette(0, palette);
}

void CModel::kill() {
    alive = false;
    // Alive is cleared before removal because removal deletes this object, so nothing may touch
    // its members afterwards.
    world->entities.remove(this);  // deletes this entity
}

void CModel::draw() {
    applyPalette();
    if (!visible || !alive || !glContextCurrent())
        return;
    if (transparent) {
        glDepthMask(GL_FALSE);
        glDisable(GL_ALPHA_TEST);
    }
    if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);

    // The z coordinate is negated, and the rotations follow as rotation.x about z, rotation.z
    // about x, then rotation.y about y.
    glTranslatef(position.x, position.y, -position.z);
    glScalef(scale.x, scale.y, scale.z);
    glRotatef(rotation.x, 0.0f, 0.0f, 1.0f);
    glRotatef(rotation.z, 1.0f, 0.0f, 0.0f);
    glRotatef(rotation.y, 0.0f, 1.0f, 0.0f);

    const bool tinted = applyColor();

    if (model)
        model->draw();

    if (tinted) {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glDepthMask(GL_TRUE);
        glEnable(GL_ALPHA_TEST);
    }
    // Additive blending is put back to ordinary alpha blending.
    if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
