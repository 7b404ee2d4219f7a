/*
 * Moves a particle by the engine state's time step, ages it and draws it as a square strip around
 * its position. COpenGL's particle pass calls update, move and draw each frame and removes the
 * particle once it is dead.
 */
#include "editor/framework/CParticle.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/GLContext.h"

#include <GL/gl.h>

CParticle::CParticle() : world(CWorld::instance()), state(CEngineState::instance()) {}

void CParticle::move() {
    const float dt = state->timeStep;
    // Only moving particles change place, but every particle ages.
    if (moving) {
        position.x += dt * velocity.x;
        position.y += dt * velocity.y;
        position.z += dt * velocity.z;
    }
    life -= dt;
    if (life <= 0.0f)
        alive = false;
}

void CParticle::draw() {
    if (!alive || !glContextCurrent())
        return;
    glColor4f(color.r, color.g, color.b, color.a);
    // size is a half-extent. With a 32-pixel image and size 0.5 the quad spans 32 pixels; without
    // an image it spans 2*size.
    float sx = size, sy = size;
    if (image) {
        sx = size * static_cast<float>(image->getWidth());
        sy = size * static_cast<float>(image->getHeight());
    }
    const float x = position.x, y = position.y, z = -position.z;
    glBindTexture(GL_TEXTURE_2D, image ? image->getTexture(nullptr) : 0);
    glBegin(GL_TRIANGLE_STRIP);
    if (image)
        glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x + sx, y - sy, z);
    if (image)
        glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x - sx, y - sy, z);
    if (image)
        glTexCoord2f(1.0f, 0.0f);
    glVertex3f(x + sx, y + sy, z);
    if (image)
        glTexCoord2f(0.0f, 0.0f);
    glVertex3f(x - sx, y + sy, z);
    glEnd();
}
