#include "editor/framework/COpenGL.h"

#include "editor/framework/CEngineState.h"
#include "editor/framework/CEntity.h"
#include "editor/framework/CParticle.h"
#include "editor/framework/CText.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/GLContext.h"
#include "editor/framework/ViewZoom.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

std::vector<GridLine> snapGridLines(float cameraX, float cameraY, int w, int h, int sizeX, int sizeY,
                                    float scale) {
    const float cellW = static_cast<float>(w) * scale;
    const float cellH = static_cast<float>(h) * scale;
    std::vector<GridLine> lines;
    if (cellW < viewzoom::kSmallestGridCell || cellH < viewzoom::kSmallestGridCell)
        return lines;
    const float right = static_cast<float>(sizeX) + cellW;
    const float bottom = static_cast<float>(sizeY) + cellH;
    // The camera in whole pixels, as the view is drawn; the remainder keeps the dividend's sign,
    // so the first line lies between -cell and 0.
    for (float x = -std::fmod(std::floor(cameraX * scale), cellW); x < right; x += cellW)
        lines.push_back({x, 0.0f, x, bottom});
    for (float y = -std::fmod(std::floor(cameraY * scale), cellH); y < bottom; y += cellH)
        lines.push_back({0.0f, y, right, y});
    return lines;
}

COpenGL::COpenGL() : world(CWorld::instance()), state(CEngineState::instance()) {
    camera = &state->camera;
    *camera = CVector3{};
    state->variables.get("zoom")->value = viewzoom::kActualSize;
}

COpenGL::~COpenGL() {
    if (initialized)
        release(hwnd, hdc, hglrc);
    CWorld::deleteInstance();
    CEngineState::deleteInstance();
}

void COpenGL::init(HWND window, HDC& deviceContext, HGLRC& renderingContext) {
    deviceContext = GetDC(window);

    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(deviceContext, &pfd);
    SetPixelFormat(deviceContext, format, &pfd);

    renderingContext = wglCreateContext(deviceContext);
    wglMakeCurrent(deviceContext, renderingContext);

    // Without a context (no display) there is no state to set; drawing is skipped later too.
    if (glContextCurrent()) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, 800, 0, -600, -0.1, 1024);  // replaced by the level view on its first size event
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, 0.0f);

        glEnable(GL_TEXTURE_2D);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glAlphaFunc(GL_GEQUAL, 0.1f);
        glEnable(GL_ALPHA_TEST);
        glClearDepth(1.0);
        glClearColor(0.5f, 0.5f, 0.5f, 0.0f);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);

        const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        const GLfloat lightPosition[4] = {0.0f, 0.0f, 2.0f, 1.0f};
        glLightfv(GL_LIGHT1, GL_AMBIENT, white);
        glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT1, GL_SPECULAR, white);
        glLightfv(GL_LIGHT1, GL_POSITION, lightPosition);
        glEnable(GL_LIGHT1);
        glMaterialf(GL_FRONT, GL_SHININESS, 96.0f);
    }

    hwnd = window;
    hdc = deviceContext;
    hglrc = renderingContext;
    initialized = true;
}

void COpenGL::release(HWND window, HDC deviceContext, HGLRC renderingContext) {
    if (!initialized)
        return;
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(renderingContext);
    ReleaseDC(window, deviceContext);
    initialized = false;
}

void COpenGL::resize(int width, int height) {
    state->variables.get("sizeX")->value = width;
    state->variables.get("sizeY")->value = height;
}

int COpenGL::particleCount() const {
    return static_cast<int>(world->particles.size());
}

void COpenGL::resetView(float scale, const CVector3& cam) {
    glLoadIdentity();
    glScalef(scale, scale, 1.0f);
    // The camera moves by whole pixels of the screen, so the blocks' edges stay on pixel edges at
    // every scale.
    glTranslatef(-std::floor(cam.x * scale) / scale, -std::floor(cam.y * scale) / scale, 0.0f);
}

void COpenGL::render() {
    // Without a context the frame still runs every entity's and particle's work, so the
    // document behaves the same with or without a display; only the drawing is skipped.
    const bool gl = glContextCurrent();
    const GLFrameScope frameScope(gl);
    const CVector3 cam = *camera;  // read once per frame
    const float scale = viewzoom::scaleOf(state->variables.get("zoom")->value);
    // Only what meets the view is drawn: a level of thousands of blocks shows a few hundred.
    const ViewArea view = ViewArea::of(cam.x, cam.y, state->variables.get("sizeX")->value,
                                       state->variables.get("sizeY")->value, scale);

    if (gl) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glPushMatrix();
        resetView(scale, cam);
    }
    drawEntities(gl, scale, cam, view);
    drawParticles(gl);
    drawTexts(gl, scale, cam, view);
    if (!gl)
        return;
    drawGrid(cam, scale);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPopMatrix();
    SwapBuffers(hdc);
}

void COpenGL::drawEntities(bool gl, float scale, const CVector3& cam, const ViewArea& view) {
    if (gl) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_ALPHA_TEST);
    }
    // An entity out of view is not drawn, but its per-frame work runs all the same.
    auto drawAndUpdate = [&](CEntity* entity) {
        if (!entity->meetsView(view)) {
            entity->update();
            return;
        }
        if (gl && entity->drawBatched(batch)) {
            entity->update();
            return;
        }
        if (gl)
            batch.flush();
        entity->draw();
        entity->update();
        if (gl && !entity->keepsView())
            resetView(scale, cam);
    };

    // Opaque entities from the highest index down; translucent ones wait for the second pass.
    std::vector<CEntity*> deferred;
    for (std::size_t i = world->entities.size(); i-- > 0;) {
        CEntity* entity = world->entities.at(i);
        if (!entity || entity->isDead())
            continue;
        if (entity->isTransparent())
            deferred.push_back(entity);
        else
            drawAndUpdate(entity);
    }

    if (gl) {
        batch.flush();
        glDepthMask(GL_FALSE);
        glDisable(GL_ALPHA_TEST);
    }
    // They write no depth, so each covers what was drawn before it: farthest first (the greatest
    // depth), so selection markers and the cursor lie over every block, translucent ones too;
    // equal depths keep the order of the world's list.
    std::reverse(deferred.begin(), deferred.end());
    std::stable_sort(deferred.begin(), deferred.end(),
                     [](const CEntity* a, const CEntity* b) { return a->position.z > b->position.z; });
    // An update in the first pass may have removed a deferred entity (the editing entity drops
    // selection markers), so each is checked to still be listed.
    for (CEntity* entity : deferred)
        if (world->entities.contains(entity))
            drawAndUpdate(entity);
    if (gl)
        batch.flush();
}

void COpenGL::drawParticles(bool gl) {
    if (gl) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
        glDepthMask(GL_FALSE);
    }
    for (std::size_t i = world->particles.size(); i-- > 0;) {
        CParticle* particle = world->particles.at(i);
        if (!particle)
            continue;
        particle->update();
        particle->move();
        particle->draw();
        if (particle->isDead())
            world->particles.removeAt(i);
    }
}

void COpenGL::drawTexts(bool gl, float scale, const CVector3& cam, const ViewArea& view) {
    if (gl) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }
    for (std::size_t i = world->texts.size(); i-- > 0;) {
        CText* text = world->texts.at(i);
        if (!text->meetsView(view))
            continue;
        text->draw();
        if (gl)
            resetView(scale, cam);
    }
}

void COpenGL::drawGrid(const CVector3& cam, float scale) {
    glLoadIdentity();  // window pixels, without the camera
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(1.0f);
    CVariableTable& vars = state->variables;
    const int sizeX = vars.get("sizeX")->value, sizeY = vars.get("sizeY")->value;
    const auto draw = [&](int snapX, int snapY, float alpha) {
        glColor4f(1.0f, 0.0f, 0.0f, alpha);
        glBegin(GL_LINES);
        for (const GridLine& l : snapGridLines(cam.x, cam.y, snapX, snapY, sizeX, sizeY, scale)) {
            glVertex3f(l.x0, l.y0, -2.0f);
            glVertex3f(l.x1, l.y1, -2.0f);
        }
        glEnd();
    };
    // The level's cells (the grid of its first block type, the tiles) show on every tab; a finer
    // grid of the current type, where its cells are large enough to show, lies under them in a
    // lighter line.
    const int snapX = effectiveSnap(vars.get("snapX")->value),
              snapY = effectiveSnap(vars.get("snapY")->value);
    const BrushSetList& sets = state->brushSets;
    const int cellX = sets.count() > 0 ? effectiveSnap(sets.at(0).snapX) : snapX;
    const int cellY = sets.count() > 0 ? effectiveSnap(sets.at(0).snapY) : snapY;
    if (snapX != cellX || snapY != cellY)
        draw(snapX, snapY, 0.2f);
    draw(cellX, cellY, 0.5f);
    glEnable(GL_TEXTURE_2D);
}
