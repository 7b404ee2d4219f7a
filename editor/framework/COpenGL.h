// The OpenGL context of the level view and the frame renderer: entities (opaque ones, then
// translucent ones without depth writes), particles, texts and the snap grid of the current block
// type. Abstract: the frame driver supplies frame().
#pragma once

#include "editor/framework/SpriteBatch.h"
#include "editor/framework/ViewArea.h"

#include "editor/framework/Vector3.h"
#include "platform/win32/win32.h"

#include <vector>

class CEngineState;
class CWorld;

// One line of the snap grid, in window pixels.
struct GridLine {
    float x0, y0, x1, y1;
};

// The grid lines that fall on the world's multiples of the cell size for a camera at (cameraX,
// cameraY), a view of sizeX x sizeY pixels and the view's scale; cells drawn too small for lines
// get none.
std::vector<GridLine> snapGridLines(float cameraX, float cameraY, int snapX, int snapY, int sizeX, int sizeY,
                                    float scale = 1.0f);

class COpenGL {
public:
    // Takes (creating when needed) the world and the engine state and puts the camera at 0.
    COpenGL();
    // Releases the context, then deletes the world and then the engine state.
    virtual ~COpenGL();
    COpenGL(const COpenGL&) = delete;
    COpenGL& operator=(const COpenGL&) = delete;

    virtual void frame() = 0;

    // Makes a context for the window current and sets the drawing state.
    void init(HWND window, HDC& deviceContext, HGLRC& renderingContext);
    void release(HWND window, HDC deviceContext, HGLRC renderingContext);
    // Records the view size in "sizeX" and "sizeY"; the projection is the caller's.
    void resize(int width, int height);
    void render();
    void setDeviceContext(HDC deviceContext) { hdc = deviceContext; }
    int particleCount() const;

    CWorld* world;
    CEngineState* state;
    bool initialized = false;
    HWND hwnd = nullptr;
    HDC hdc = nullptr;
    HGLRC hglrc = nullptr;
    CVector3* camera;

private:
    void resetView(float scale, const CVector3& cam);
    void drawEntities(bool gl, float scale, const CVector3& cam, const ViewArea& view);
    void drawParticles(bool gl);
    void drawTexts(bool gl, float scale, const CVector3& cam, const ViewArea& view);
    void drawGrid(const CVector3& cam, float scale);

    // Runs of sprites go to the GL as one draw per texture; anything else drawn, and every
    // change of the drawing state, comes after the sprites queued before it. Kept between frames
    // so its room is made once.
    SpriteBatch batch;
};
