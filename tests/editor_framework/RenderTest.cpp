// Renders real frames into a GLX context on the X display (Xvfb in CI) and checks the pixels of
// the screenshot the frame driver writes: sprites, a translucent sprite, a text and the grid.
#include "tests/editor_framework/Fixture.h"
#include "tests/editor_framework/GlxSurface.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/CFont.h"
#include "editor/framework/CSprite.h"
#include "editor/framework/CText.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/DataPath.h"
#include "editor/framework/TarvelGame.h"

#include <GL/gl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

struct Rgb {
    int r, g, b;
};

::testing::AssertionResult near(Rgb p, Rgb q, int tolerance) {
    if (std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
        std::abs(p.b - q.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.r << ", " << p.g << ", " << p.b << ") is not near ("
                                         << q.r << ", " << q.g << ", " << q.b << ")";
}

class RenderTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        if (!provider.open())
            GTEST_SKIP() << "no X display with GLX";
        win32::setGlProvider(&provider);
    }
    void TearDown() override {
        delete game;  // releases the context, then the world and the engine state
        if (view)
            DestroyWindow(view);
        win32::setGlProvider(nullptr);
        FrameworkTest::TearDown();
    }

    // The frame driver on a context, with the level view's projection: origin top left, y down,
    // one unit per pixel.
    void start() {
        game = provider.startFrameDriver(view);
        ASSERT_NE(game, nullptr);
        CVariableTable& vars = CEngineState::instance()->variables;
        vars.get("snapX")->value = 50;
        vars.get("snapY")->value = 50;
    }

    CSprite* block(float x, float y) {
        CWorld* world = CWorld::instance();
        auto* sprite = new CSprite(world->getTexture(dataPath("images/aset.png")));
        sprite->setPosition(x, y, 400);
        world->entities.add(sprite);
        return sprite;
    }

    // Pixel (x, y), y counted from the top of the view, of bottom-first BGR rows at an offset.
    static Rgb pixel(const std::vector<std::uint8_t>& bgr, std::size_t offset, int x, int y) {
        const std::size_t at = offset + (static_cast<std::size_t>(599 - y) * 800 + x) * 3;
        return {bgr[at + 2], bgr[at + 1], bgr[at]};
    }

    GlxSurface provider{800, 600};
    TarvelGame* game = nullptr;
    HWND view = nullptr;
};

}  // namespace

TEST_F(RenderTest, FrameWithSpritesTextAndGridReachesTheScreenshot) {
    // Asked for before any context exists, as the main window does; drawn once there is one.
    CBitmap* selectPicture = CWorld::instance()->getTexture(dataPath("images/select.png"));
    EXPECT_EQ(selectPicture->getTexture(nullptr), 0u);
    start();
    EXPECT_TRUE(messages().empty());
    CWorld* world = CWorld::instance();
    ASSERT_NE(world->fonts.at(0), nullptr);
    ASSERT_TRUE(world->fonts.at(0)->image->isLoaded());

    block(100, 100);
    // A selection marker: the 10 x 10 frame scaled over a cell, tinted and translucent.
    auto* marker = new CSprite(selectPicture);
    marker->setPosition(300, 100, 40);
    marker->setScale(5, 5, 1);
    marker->color = {0.5f, 1.0f, 0.5f, 0.75f};
    marker->setColored(true);
    marker->setTransparent(true);
    world->entities.add(marker);
    // A label in the editor's font, opaque green like the block labels.
    auto* label = new CText(world->fonts.at(0), 0);
    label->addLine("888");
    label->setColor(0, 1, 0, 1);
    label->setPosition(510, 310);
    world->texts.add(label);

    // Two frames, the second with F6 held for a few polls: its screenshot shows the view.
    game->frame();
    int polls = 0;
    win32::setKeyDown(VK_F6, true);
    win32::setKeyPollHook([&](int) {
        if (++polls == 3)
            win32::setKeyDown(VK_F6, false);
    });
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    game->frame();
    std::filesystem::current_path(previous);

    std::ifstream in(shot("shot0.tga"), std::ios::binary);
    const std::vector<std::uint8_t> shot((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    ASSERT_EQ(shot.size(), 1440018u);
    auto at = [&](int x, int y) { return pixel(shot, 18, x, y); };

    // Background: the clear grey, away from everything.
    EXPECT_TRUE(near(at(225, 325), {128, 128, 128}, 3));
    // Grid: half-transparent red over the grey on the world's multiples of 50.
    const Rgb column = at(50, 325).r > 150 ? at(50, 325) : at(49, 325);
    EXPECT_TRUE(near(column, {191, 64, 64}, 6));
    const Rgb row = at(225, 350).r > 150 ? at(225, 350) : at(225, 349);
    EXPECT_TRUE(near(row, {191, 64, 64}, 6));
    // The block: slate body, the orange diamond at its centre.
    const Rgb body = at(84, 86);
    EXPECT_GT(body.b, body.r + 30);
    const Rgb centre = at(98, 98);
    EXPECT_GT(centre.r, 180);
    EXPECT_LT(centre.b, 120);
    // The marker: its frame shows green over the grey, its inside only faintly.
    const Rgb frame = at(277, 88);
    EXPECT_GT(frame.g, frame.r + 40);
    const Rgb inside = at(290, 88);
    EXPECT_GT(inside.g, inside.r);
    EXPECT_LT(inside.g, frame.g);
    // The label: green glyph pixels in its line box above the pen.
    int green = 0;
    for (int y = 290; y < 310; ++y)
        for (int x = 510; x < 545; ++x) {
            const Rgb p = at(x, y);
            if (p.g > 200 && p.r < 90)
                ++green;
        }
    EXPECT_GT(green, 20);
}

TEST_F(RenderTest, AQuarterScaleDrawsAtOneFourthWithoutGrid) {
    start();
    CEngineState* state = CEngineState::instance();
    state->variables.get("zoom")->value = 25;
    state->camera = {500, 0, 0};
    block(1000, 1000)->setScale(10, 10, 1);  // 500 x 500 units: 125 x 125 pixels at a quarter
    game->render();

    std::vector<std::uint8_t> bgr(800 * 600 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_BGR, GL_UNSIGNED_BYTE, bgr.data());
    auto at = [&](int x, int y) { return pixel(bgr, 0, x, y); };
    // The camera is scaled too: (750 - 500) / 4 = 62.5 across, 750 / 4 = 187.5 down, so the
    // block spans 62.5..187.5 by 187.5..312.5.
    EXPECT_GT(at(70, 200).b, at(70, 200).r + 30);
    EXPECT_TRUE(near(at(55, 200), {128, 128, 128}, 3));
    EXPECT_TRUE(near(at(50, 120), {128, 128, 128}, 3));  // no grid: its cells would be too small
    EXPECT_TRUE(near(at(100, 120), {128, 128, 128}, 3));
}

// The level's cells (its first block type's grid) are drawn on every tab; the current type's finer
// grid, where its cells are large enough on the screen, lies under them in a lighter line.
TEST_F(RenderTest, AFinerGridLiesUnderTheCellGridInALighterLine) {
    start();
    CEngineState* state = CEngineState::instance();
    BrushSet tiles, pickups;
    pickups.snapX = pickups.snapY = 5;
    state->brushSets.add(tiles);
    state->brushSets.add(pickups);
    state->brushSets.setCurrent(1);
    state->variables.get("snapX")->value = 5;
    state->variables.get("snapY")->value = 5;
    const auto redness = [&](int x, int y) {
        std::vector<std::uint8_t> bgr(800 * 600 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_BGR, GL_UNSIGNED_BYTE, bgr.data());
        // The line falls on the pixel column left of its edge or right of it.
        int most = 0;
        for (const int column : {x - 1, x}) {
            const Rgb p = pixel(bgr, 0, column, y);
            most = std::max(most, p.r - p.g);
        }
        return most;
    };

    // At the actual size a pickup's cell is 5 pixels: only the cell grid, every 50.
    game->render();
    EXPECT_GT(redness(100, 125), 40);
    EXPECT_EQ(redness(110, 125), 0);
    // At 400% the pickups' cells are 20 pixels: their lines are drawn, lighter than the cells'.
    state->variables.get("zoom")->value = 400;
    game->render();
    const int cell = redness(200, 30), finer = redness(220, 30);
    EXPECT_GT(finer, 10);
    EXPECT_GT(cell, finer + 20);
}

namespace {

// A sprite the renderer draws on its own, as every sprite was drawn before batching.
class OneByOneSprite : public CSprite {
public:
    using CSprite::CSprite;
    bool drawBatched(SpriteBatch&) override { return false; }
};

}  // namespace

// Sprites sent to the GL in batches make the picture the same sprites drawn one by one make:
// plain, tinted and translucent ones of two images interleaved, overlapping, turned in the view's
// plane and out of it, and one drawn additively.
TEST_F(RenderTest, BatchedSpritesDrawThePictureOfSpritesDrawnOneByOne) {
    start();
    CWorld* world = CWorld::instance();
    CBitmap* images[2] = {world->getTexture(dataPath("images/aset.png")),
                          world->getTexture(dataPath("images/select.png"))};
    const auto picture = [&](bool batched) {
        std::vector<CSprite*> made;
        for (int i = 0; i < 96; ++i) {
            CBitmap* image = images[(i / 3) % 2];
            CSprite* sprite = batched ? new CSprite(image) : new OneByOneSprite(image);
            sprite->setPosition(static_cast<float>(40 + (i % 12) * 60),
                                static_cast<float>(40 + (i / 12) * 65),
                                static_cast<float>(400 - (i % 4) * 10));
            if (image == images[1])
                sprite->setScale(7, 7, 1);  // 70 x 70: overlaps its neighbours
            sprite->color = {0.3f + 0.05f * static_cast<float>(i % 10), 1.0f, 0.6f, 0.5f};
            sprite->setColored(i % 5 == 1);
            sprite->setTransparent(i % 7 == 2);
            if (i % 6 == 4)
                sprite->setRotation(30.0f, 0.0f, 0.0f);
            if (i == 50)
                sprite->setRotation(10.0f, 40.0f, 0.0f);
            sprite->additive = i == 61;
            world->entities.add(sprite);
            made.push_back(sprite);
        }
        game->render();
        std::vector<std::uint8_t> bgr(800 * 600 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_BGR, GL_UNSIGNED_BYTE, bgr.data());
        for (CSprite* sprite : made)
            world->entities.remove(sprite);
        return bgr;
    };
    const std::vector<std::uint8_t> oneByOne = picture(false);
    const std::vector<std::uint8_t> batched = picture(true);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < oneByOne.size(); ++i)
        differing += oneByOne[i] != batched[i];
    EXPECT_EQ(differing, 0u);
    // Something was drawn: the pictures are not the clear grey alone.
    EXPECT_NE(std::count(oneByOne.begin(), oneByOne.end(), 128),
              static_cast<std::ptrdiff_t>(oneByOne.size()));
}
