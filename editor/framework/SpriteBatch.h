// Sprites that share a texture, sent to the GL as one vertex-array draw. A zoomed-out view shows
// thousands of blocks; a draw per sprite (a texture bind, a begin and end, a call per corner)
// made the frame's cost the calls rather than the pixels.
//
// The renderer queues sprites in the order it would have drawn them and flushes before anything
// else draws and before it changes the drawing state: the picture is the one the sprites drawn one
// by one would make. Each corner carries the colour the sprite would have drawn with, so tinted
// and plain sprites share a draw.
#pragma once

#include <vector>

class SpriteBatch {
public:
    struct Vertex {
        float s, t;
        float r, g, b, a;
        float x, y, z;
    };
    // A sprite's quad is four corners, drawn as two triangles: these corners, in this order.
    static constexpr int kCorners = 4;
    static constexpr unsigned kTriangleCorners[6] = {0, 1, 2, 1, 3, 2};

    // The colour a plain sprite draws with: the GL's current one, read when the batch starts,
    // and white after a tinted sprite (which leaves white behind it, as drawn alone).
    const float* plainColor();
    // Queues a sprite's quad (its corners coloured) with this texture; a texture other than the
    // queued sprites' flushes them first.
    void add(unsigned texture, const Vertex (&corners)[kCorners], bool tinted);
    // Draws what is queued, bound to its texture, and leaves the GL's colour and texture as the
    // sprites drawn one by one would have.
    void flush();

private:
    std::vector<Vertex> vertices;
    std::vector<unsigned> triangles;  // corners into `vertices`, three per triangle
    unsigned texture = 0;
    bool started = false;  // the colour below was read from the GL
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
