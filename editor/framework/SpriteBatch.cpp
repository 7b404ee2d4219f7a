#include "editor/framework/SpriteBatch.h"

#include <GL/gl.h>

const float* SpriteBatch::plainColor() {
    if (!started) {
        glGetFloatv(GL_CURRENT_COLOR, color);
        started = true;
    }
    return color;
}

void SpriteBatch::add(unsigned spriteTexture, const Vertex (&corners)[kCorners], bool tinted) {
    if (!vertices.empty() && spriteTexture != texture)
        flush();
    plainColor();
    texture = spriteTexture;
    const unsigned first = static_cast<unsigned>(vertices.size());
    vertices.insert(vertices.end(), corners, corners + kCorners);
    for (unsigned corner : kTriangleCorners)
        triangles.push_back(first + corner);
    if (tinted) {
        // A tinted sprite resets the colour to white after it draws.
        color[0] = color[1] = color[2] = color[3] = 1.0f;
    }
}

void SpriteBatch::flush() {
    if (vertices.empty()) {
        started = false;
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].s);
    glColorPointer(4, GL_FLOAT, sizeof(Vertex), &vertices[0].r);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    // The range spares the GL a walk over the indices to find it.
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(vertices.size() - 1),
                        static_cast<GLsizei>(triangles.size()), GL_UNSIGNED_INT, triangles.data());
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Drawing from a colour array leaves the current colour undefined.
    glColor4fv(color);
    vertices.clear();
    triangles.clear();
    started = false;
}
