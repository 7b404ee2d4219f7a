// Entities, sprites and particles, without drawing.
#include "tests/editor_framework/Fixture.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/CParticle.h"
#include "editor/framework/CSprite.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/TVFImage.h"
#include "editor/framework/physics/RigidBody.h"

#include <cmath>

namespace {

class EntityTest : public FrameworkTest {
protected:
    // The image comes from the build tree's bin/images folder, so these tests need a built copy of
    // it.
    CBitmap* aset() {
        return CWorld::instance()->getTexture(std::string(KORV_BINARY_DIR) + "/bin/images/aset.png");
    }
};

// A particle whose update only counts its calls, so a test can see how often the particle loop
// calls update.
struct Spark : CParticle {
    void update() override { ++updates; }
    int updates = 0;
};

}  // namespace

// In these cases an inexact size is 87% of the scaled size (200 → 174, 100 → 87), and an axis of 0
// or of 1 at scale 1 gives 1. An exact size is just the scaled size, and 0 stays 0.
TEST_F(EntityTest, SetSizeAppliesTheMarginAndScale) {
    struct Case {
        float scale;
        bool exact;
        float x, y, z;
        int expected[3];
    } cases[] = {
        {1, false, 1, 1, 1, {1, 1, 1}},
        {2, false, 100, 50, 0, {174, 87, 1}},
        {2, true, 100, 50, 0, {200, 100, 0}},
    };
    for (const Case& c : cases) {
        CEntity e;
        e.setScale(c.scale, c.scale, c.scale);
        e.setExactSize(c.exact);
        e.setPosition(30, 40, 5);
        e.setSize(c.x, c.y, c.z);
        EXPECT_EQ(e.size[0], c.expected[0]);
        EXPECT_EQ(e.size[1], c.expected[1]);
        EXPECT_EQ(e.size[2], c.expected[2]);
        // setSize makes the body and places it at the position set before it.
        ASSERT_NE(e.body, nullptr);
        EXPECT_EQ(e.body->position.x, 30.0f);
        EXPECT_EQ(e.body->position.y, 40.0f);
    }
}

TEST_F(EntityTest, UpdateWithoutBodyChangesNothing) {
    CEntity e;
    e.setPosition(1, 2, 3);
    e.setRotation(10, 20, 30);
    e.collided = true;
    e.update();
    EXPECT_EQ(e.position.x, 1.0f);
    EXPECT_EQ(e.rotation.x, 10.0f);
    EXPECT_TRUE(e.collided);
}

// A wrap adds or subtracts 360 once. For example, -0.5 rad is -28.65°, which becomes 331.35, and 7
// rad is 401.07°, which becomes 41.07. Zero angular velocity keeps update from turning the body
// before it reads the angle.
TEST_F(EntityTest, RotationFromBodyWrapsOnce) {
    for (auto [radians, degrees] : {std::pair{-0.5f, 331.35f}, std::pair{7.0f, 41.07f}}) {
        CEntity e;
        e.setSize(10, 10, 10);
        e.rotationFromBody = true;
        e.body->setOrientation(radians);
        e.body->angularVelocity = 0;
        e.update();
        EXPECT_NEAR(e.rotation.x, degrees, 0.01f);
    }
}

// The exact wall is 10 wide and centred at x 50, so its near face is at 45, and a trace along +x
// hits there. With kSkipTest the trace ignores every body and returns the full length, with the
// hit point at its end. Removing the wall from the world empties self's hit handle.
TEST_F(EntityTest, TraceFindsTheNearestBodyOrTheFullLength) {
    CWorld* w = CWorld::instance();
    auto* self = w->entities.add(new CEntity());
    auto* wall = w->entities.add(new CEntity());
    wall->setExactSize(true);
    wall->setPosition(50, 0, 0);
    wall->setSize(10, 100, 1);

    EXPECT_FLOAT_EQ(self->trace(0, 0, 100, 0, CEntity::kSkipTest), 100.0f);
    EXPECT_FALSE(self->traceHit);
    EXPECT_EQ(self->hitPoint[0], 100.0f);

    const float d = self->trace(0, 0, 100, 0, 0);
    EXPECT_TRUE(self->traceHit);
    EXPECT_NEAR(d, 45.0f, 0.01f);
    EXPECT_NEAR(self->hitPoint[0], 45.0f, 0.01f);
    EXPECT_EQ(self->getHitEntity(), wall);
    w->entities.remove(wall);
    EXPECT_EQ(self->getHitEntity(), nullptr);
    EXPECT_FALSE(self->hitEntity.valid);
}

// A sprite without an image has no animations and no quad. An image gives the sprite a whole-image
// animation 0, and addAnimation appends animation 1, whose frames are x, y, width, height
// quadruples.
TEST_F(EntityTest, SpriteFramesClampAndMapTheImage) {
    CSprite none(nullptr);
    EXPECT_EQ(none.getAnimationCount(), 0);
    SpriteQuad q;
    EXPECT_FALSE(none.currentQuad(q));

    CSprite s(aset());
    const std::int32_t rects[] = {0, 0, 10, 10, 10, 0, 10, 10, 20, 0, 10, 10};
    s.addAnimation(aset(), rects, 3, nullptr);
    // An out-of-range animation index is clamped to the last animation, which is 1 here.
    s.currentAnimation = 5;
    ASSERT_TRUE(s.currentQuad(q));
    EXPECT_EQ(s.currentAnimation, 1);
    // Frames are truncated and clamped to 0..2. The 50-pixel-wide image gives frame 2 a left edge
    // of 20/50 = 0.4, so 2.9 and 7 both map to frame 2, while -1 maps to frame 0.
    for (auto [frame, left] : {std::pair{2.9f, 0.4f}, std::pair{-1.0f, 0.0f}, std::pair{7.0f, 0.4f}}) {
        s.setFrame(frame);
        ASSERT_TRUE(s.currentQuad(q));
        EXPECT_FLOAT_EQ(q.sLeft, left) << frame;
    }
    s.visible = false;
    EXPECT_FALSE(s.currentQuad(q));
}

// The quad is centred on the position, so the 64×32 raw image spans ±32 by ±16.
TEST_F(EntityTest, WholeImageQuadOfRawAndDecodedImages) {
    // A raw image: t from 0 at the top edge to -1 at the bottom edge.
    const std::string raw = writeFile("wide.tvf", rawImage(64, 32, std::vector<std::uint8_t>(64 * 32, 0)));
    CSprite r(CWorld::instance()->getTexture(raw));
    SpriteQuad q;
    ASSERT_TRUE(r.currentQuad(q));
    EXPECT_EQ(q.xl, -32.0f);
    EXPECT_EQ(q.xr, 32.0f);
    EXPECT_EQ(q.yt, -16.0f);
    EXPECT_EQ(q.yb, 16.0f);
    EXPECT_EQ(q.sLeft, 0.0f);
    EXPECT_EQ(q.sRight, 1.0f);
    EXPECT_EQ(q.tTop, 0.0f);
    EXPECT_EQ(q.tBottom, -1.0f);

    // A decoded image: t from 0 at the bottom edge to 1 at the top, offsets and scale applied.
    CSprite s(aset());
    // The offset is in image pixels and is scaled with x. At scale 2 the 50-wide image spans ±50
    // and shifts by 4, giving -46..54. The height keeps scale 1, so yt is -25.
    s.animations[0].frames[0].offsetX = 2;
    s.setScale(2, 1, 1);
    ASSERT_TRUE(s.currentQuad(q));
    EXPECT_EQ(q.xl, -46.0f);
    EXPECT_EQ(q.xr, 54.0f);
    EXPECT_EQ(q.yt, -25.0f);
    EXPECT_EQ(q.tTop, 1.0f);
    EXPECT_EQ(q.tBottom, 0.0f);
}

// Values 3 and 20 show the value slots: a set plus an add on slot 3 gives 3.5, while slot 20
// ignores the set and reads 0. kill takes the sprite out of the world's entities, and the test
// does not delete it itself.
TEST_F(EntityTest, SpriteValuesAndKill) {
    CWorld* w = CWorld::instance();
    auto* s = new CSprite(nullptr);
    w->entities.add(s);
    s->setValue(3, 2.5f);
    s->addValue(3, 1.0f);
    s->setValue(20, 9.0f);
    EXPECT_EQ(s->getValue(3), 3.5f);
    EXPECT_EQ(s->getValue(20), 0.0f);
    s->kill();
    EXPECT_EQ(w->entities.size(), 0u);
}

// Each block is "image count [palette]" followed by count lines of "x y width height offsetX
// offsetY". A block with count 0 adds no animation. Loading a missing file afterwards leaves the
// sprite with no animations at all.
TEST_F(EntityTest, SpriteDefinitionFile) {
    const std::string aset = std::string(KORV_BINARY_DIR) + "/bin/images/aset.png";
    const std::string palette = writeFile("p.tvp", {0, 1, 2, 3, 4});
    const std::string raw = writeFile("r.tvf", rawImage(2, 2, {0, 0, 0, 0}));
    const std::string path =
        writeText("walk.txt",
                  aset + " 0\n" +  // skipped alone
                      aset + " 2\n0 0 32 32 0 0\n32 0 32 32 0 -4\n\n" + raw + " 1 " + palette + "\n1 1\n");
    CSprite s(nullptr);
    s.loadDefinition(path);
    ASSERT_EQ(s.getAnimationCount(), 2);
    ASSERT_EQ(s.animations[0].frames.size(), 2u);
    EXPECT_EQ(s.animations[0].frames[1].x, 32);
    EXPECT_EQ(s.animations[0].frames[1].offsetY, -4);
    EXPECT_EQ(s.animations[1].frames[0].x, 1);
    EXPECT_EQ(s.animations[1].frames[0].width, 0);  // missing numbers are 0
    EXPECT_EQ(s.palette, CWorld::instance()->getPalette(palette));

    s.loadDefinition(scratch("none.txt"));
    EXPECT_EQ(s.getAnimationCount(), 0);

    // A frame count the file cannot hold is refused at once, leaving no animation, instead of
    // reading past the end until memory runs out.
    for (const char* count : {"2000000000", "3", "65537"}) {
        s.loadDefinition(
            writeText("hostile.txt", aset + " 1\n0 0 8 8\n" + aset + " " + count + "\n0 0 32 32\n1 1 2 2\n"));
        EXPECT_EQ(s.getAnimationCount(), 0) << count;
    }
    EXPECT_TRUE(messages().empty());
}

// At time step 1 and velocity 2, the default life ends after 16 frames, each calling update once
// and moving 2, so x reaches 32.
TEST_F(EntityTest, ParticleMovesAndDiesWithTheTimeStep) {
    CEngineState::instance()->timeStep = 1.0f;
    Spark p;
    p.velocity = {2, 0, 0};
    int frames = 0;
    while (!p.isDead() && frames < 100) {
        p.update();
        p.move();
        ++frames;
    }
    EXPECT_EQ(frames, 16);
    EXPECT_EQ(p.updates, 16);
    EXPECT_EQ(p.position.x, 32.0f);
    // With moving cleared, move leaves the position alone even though the particle is alive with
    // life left.
    p.moving = false;
    p.alive = true;
    p.life = 5;
    p.move();
    EXPECT_EQ(p.position.x, 32.0f);
}
