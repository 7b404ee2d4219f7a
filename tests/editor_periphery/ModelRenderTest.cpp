// Draws models into a real GLX context (Xvfb in CI) and checks the pixels: colour and
// translucency of the model entity, textured and untextured groups, and a group whose material
// index lies past the materials.
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/models/CModel.h"
#include "editor/framework/models/Model.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>
// After the test framework: X11's macros (None, Bool) would clash with its names.
#include <GL/gl.h>
#include <GL/glx.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kSize = 200;

class ModelRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialogs.onUnexpected = [](const win32::DialogCall&) {};
        dir = (std::filesystem::temp_directory_path() / ("ep_render_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir);
        display = XOpenDisplay(nullptr);
        if (!display)
            GTEST_SKIP() << "no X display";
        const int attributes[] = {GLX_DRAWABLE_TYPE,
                                  GLX_PBUFFER_BIT,
                                  GLX_RENDER_TYPE,
                                  GLX_RGBA_BIT,
                                  GLX_RED_SIZE,
                                  8,
                                  GLX_GREEN_SIZE,
                                  8,
                                  GLX_BLUE_SIZE,
                                  8,
                                  GLX_DEPTH_SIZE,
                                  16,
                                  None};
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
        if (!configs || count == 0)
            GTEST_SKIP() << "no GLX pbuffer configuration";
        const int size[] = {GLX_PBUFFER_WIDTH, kSize, GLX_PBUFFER_HEIGHT, kSize, None};
        surface = glXCreatePbuffer(display, configs[0], size);
        context = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
        XFree(configs);
        ASSERT_TRUE(glXMakeContextCurrent(display, surface, surface, context));
        // The level view's set-up: origin top left, y down, one unit per pixel.
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kSize, kSize, 0, -1, 1024);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        CWorld::deleteInstance();
        CEngineState::deleteInstance();
        if (display) {
            glXMakeContextCurrent(display, None, None, nullptr);
            if (context)
                glXDestroyContext(display, context);
            if (surface)
                glXDestroyPbuffer(display, surface);
            XCloseDisplay(display);
        }
        std::filesystem::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Pixel (x, y) counted from the top.
    std::array<int, 3> pixel(int x, int y) {
        glFinish();
        unsigned char rgb[3] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
    CModel* entityFor(const std::string& path, float x, float y) {
        auto* entity = new CModel;
        CWorld::instance()->entities.add(entity);
        entity->setModel(path);
        entity->setPosition(x, y, 0);
        entity->setScale(80, 80, 1);
        return entity;
    }

    win32::ScriptedDialogs dialogs;
    std::string dir;
    Display* display = nullptr;
    GLXPbuffer surface = 0;
    GLXContext context = nullptr;
};

// A right triangle with its corners at (0, 0), (1, 0) and (0, 1) in one group of the given
// material; the one material takes the given texture reference into the names that follow.
std::string triangleModel(int group, int textureRef, const std::string& names) {
    return "666000 1\n3 1 1 1 0 0 " + std::string(names.empty() ? "0 0" : "1 1") +
           "\n0 0 0 0\n1 0 0 0\n0 1 0 0\n0\n0 0 1 0 0 1\n0 1 2\n" + std::to_string(group) +
           " 1\n0\n255 255 255\n255 255 255\n0 0 0\n0 0 0\n0 " + std::to_string(textureRef) + " 0\n" + names;
}

bool near(std::array<int, 3> p, std::array<int, 3> q) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[static_cast<std::size_t>(i)] - q[static_cast<std::size_t>(i)]) > 3)
            return false;
    return true;
}

TEST_F(ModelRenderTest, ColouredAndTranslucentEntities) {
    const std::string path = write("tri.tma", triangleModel(0, 0, ""));
    CModel* red = entityFor(path, 10, 10);
    red->color = {1, 0, 0, 1};
    red->setColored(true);
    glPushMatrix();
    red->draw();
    glPopMatrix();
    EXPECT_TRUE(near(pixel(20, 20), {255, 0, 0}));
    EXPECT_TRUE(near(pixel(80, 80), {128, 128, 128}));  // beyond the hypotenuse

    CModel* ghost = entityFor(path, 110, 110);
    ghost->color = {0, 0, 1, 0.5f};
    ghost->setColored(true);
    ghost->setTransparent(true);
    glPushMatrix();
    ghost->draw();
    glPopMatrix();
    EXPECT_TRUE(near(pixel(120, 120), {64, 64, 191}));
    // Drawing restores the white colour and texturing for whatever comes next.
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[2], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    // An invisible entity draws nothing.
    CModel* hidden = entityFor(path, 110, 10);
    hidden->visible = false;
    hidden->draw();
    EXPECT_TRUE(near(pixel(120, 20), {128, 128, 128}));
}

TEST_F(ModelRenderTest, TexturedGroupAndMaterialPastTheEnd) {
    // A 2 x 2 raw indexed image of index 1, whose palette makes index 1 green.
    const std::string image = write("skin.tvf", std::string("\x02\0\0\0\x02\0\0\0\1\1\1\1", 12));
    const std::string palette = write("skin.tvp", std::string("\x01\0\0\0\xff\0\xff\0\xff", 9));
    const std::string textured = write("tex.tma", triangleModel(0, 1, image + "\n" + palette + "\n"));
    CModel* entity = entityFor(textured, 10, 10);
    ASSERT_NE(entity->model, nullptr);
    ASSERT_NE(entity->model->materials[0].texture, nullptr);
    entity->palette = CWorld::instance()->getPalette(palette);
    glPushMatrix();
    entity->draw();
    glPopMatrix();
    EXPECT_TRUE(near(pixel(20, 20), {0, 255, 0}));

    // Material 7 of one: drawn untextured in the current colour, white.
    const std::string stray = write("stray.tma", triangleModel(7, 0, ""));
    CModel* plain = entityFor(stray, 110, 110);
    ASSERT_NE(plain->model, nullptr);
    glPushMatrix();
    plain->draw();
    glPopMatrix();
    EXPECT_TRUE(near(pixel(120, 120), {255, 255, 255}));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

// A model of two triangles whose face and vertex normals are set by hand so that the normal
// GL holds after drawing tells which kind was sent.
class NormalModel : public qel::Model {
public:
    bool load(const std::string&) override { return false; }
    explicit NormalModel(std::vector<std::uint32_t> order) {
        vertices.resize(3);
        for (int i = 0; i < 3; ++i)
            vertices[static_cast<std::size_t>(i)].normal[0] = 0.1f * static_cast<float>(i + 1);  // 0.1 .. 0.3
        triangles.resize(2);
        for (qel::ModelTriangle& t : triangles) {
            t.vertexIndices[0] = 0;
            t.vertexIndices[1] = 1;
            t.vertexIndices[2] = 2;
        }
        triangles[0].normal[1] = 1.0f;
        triangles[0].smooth = true;
        triangles[1].normal[2] = 1.0f;
        vertexCount = 3;
        triangleCount = 2;
        groups.resize(1);
        groups[0].triangleIndices = std::move(order);
        groupCount = 1;
    }
};

TEST_F(ModelRenderTest, FirstTriangleDecidesSmoothNormals) {
    struct Case {
        std::vector<std::uint32_t> order;
        std::array<float, 3> lastNormal;
    };
    const Case cases[] = {
        {{0, 1}, {0.3f, 0, 0}},  // first smooth: every corner sends its vertex normal
        {{1, 0}, {0, 1, 0}},     // first flat: every triangle sends its face normal
    };
    for (const Case& c : cases) {
        NormalModel model(c.order);
        model.draw();
        GLfloat normal[3];
        glGetFloatv(GL_CURRENT_NORMAL, normal);
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(normal[k], c.lastNormal[static_cast<std::size_t>(k)]) << c.order[0];
    }
}

}  // namespace
