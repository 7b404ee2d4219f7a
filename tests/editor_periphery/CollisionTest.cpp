// Swept collision, contact response and segment traces of rigid bodies.
#include "editor/framework/physics/Collision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

struct Box {
    CRigidBody body;
    Box(float x, float y, float w, float h, float density = 1.0f) : body({0, 0}, density, w, h) {
        body.setPosition(x, y);
    }
};

TEST(Collision, TwoStaticBodiesAreNeverTested) {
    Box a(0, 0, 10, 10, 0.0f), b(1, 0, 10, 10, 0.0f);
    EXPECT_FALSE(a.body.collide(b.body, 1.0f));
    EXPECT_EQ(a.body.position.x, 0.0f);
}

TEST(Collision, OverlapIsSeparatedByInverseMassShares) {
    // Overlap 2 along x, 8 along y; equal masses share the push.
    Box a(8, 1, 10, 10), b(0, -1, 10, 10);
    Vector2f normal;
    float time = 1.0f;
    ASSERT_TRUE(collidePolygons(shapeOf(a.body), shapeOf(b.body), normal, time));
    EXPECT_FLOAT_EQ(time, -2.0f);
    EXPECT_FLOAT_EQ(normal.x, 1.0f);  // from B towards A
    EXPECT_FLOAT_EQ(normal.y, 0.0f);

    ASSERT_TRUE(a.body.collide(b.body, 1.0f));
    EXPECT_FLOAT_EQ(a.body.position.x, 9.0f);
    EXPECT_FLOAT_EQ(b.body.position.x, -1.0f);
    EXPECT_FLOAT_EQ(a.body.position.x - 5.0f, b.body.position.x + 5.0f);  // faces touch

    // Against a static body the moving one takes the whole push.
    Box c(8, 0, 10, 10), wall(0, 0, 10, 10, 0.0f);
    ASSERT_TRUE(c.body.collide(wall.body, 1.0f));
    EXPECT_FLOAT_EQ(c.body.position.x, 10.0f);
    EXPECT_EQ(wall.body.position.x, 0.0f);
}

TEST(Collision, TimeOfImpact) {
    struct Case {
        float gap, speed, longest;
        bool hits;
        float time;
    };
    const Case cases[] = {
        {5, 10, 1, true, 0.5f},  {15, 10, 1, false, 0},
        {10, 10, 1, true, 1.0f},                         // touching exactly at the end of the step
        {5, 10, 0.4f, false, 0}, {5, -10, 1, false, 0},  // moving away
    };
    for (const Case& c : cases) {
        Box a(0, 0, 10, 10), wall(10 + c.gap, 0, 10, 10, 0.0f);
        a.body.velocity = {c.speed, 0};
        Vector2f normal;
        float time = c.longest;
        EXPECT_EQ(collidePolygons(shapeOf(a.body), shapeOf(wall.body), normal, time), c.hits) << c.gap;
        if (c.hits) {
            EXPECT_FLOAT_EQ(time, c.time);
            EXPECT_FLOAT_EQ(normal.x, -1.0f);
        }
    }
}

TEST(Collision, ImpactContactsAndImpulse) {
    Box a(0, 0, 10, 10), wall(15, 0, 10, 10, 0.0f);
    a.body.velocity = {10, 0};
    Vector2f pa[2], pb[2];
    int count = 0;
    findContacts(shapeOf(a.body), shapeOf(wall.body), {-1, 0}, 0.5f, pa, pb, count);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(pa[i].x, 10.0f);  // A's right face at the time of impact
        EXPECT_FLOAT_EQ(pb[i].x, 10.0f);  // the wall's left face
        EXPECT_FLOAT_EQ(pa[i].y, pb[i].y);
    }
    EXPECT_FLOAT_EQ(std::abs(pa[0].y), 5.0f);
    EXPECT_FLOAT_EQ(pa[0].y, -pa[1].y);

    ASSERT_TRUE(a.body.collide(wall.body, 1.0f));
    // One impulse per contact corner, in turn: the box is slowed and set turning; the wall
    // stays where it is.
    EXPECT_GT(a.body.velocity.x, 0.0f);
    EXPECT_LT(a.body.velocity.x, 10.0f);
    EXPECT_EQ(wall.body.velocity.x, 0.0f);
    EXPECT_EQ(wall.body.angularVelocity, 0.0f);
    EXPECT_EQ(a.body.position.x, 0.0f);  // a swept hit moves nothing
}

TEST(Collision, ApplyImpulse) {
    // Head-on impacts through the centres (no turning arm), normal from body 2 towards body 1.
    struct Case {
        float v1, v2, im1, im2, expect1, expect2;
    };
    const Case cases[] = {
        {0, 10, 0, 0.01f, 0, 0},     // against a static body: the mover stops
        {-5, 5, 0.5f, 0.5f, 0, 0},   // equal masses meeting: both stop (no restitution)
        {5, -5, 0.5f, 0.5f, 5, -5},  // already separating: nothing
        {0, 6, 1.0f, 0.5f, 4, 4},    // momentum kept: mass 2 at 6 carries mass 1 along at 4
    };
    for (const Case& c : cases) {
        Vector2f vel1{c.v1, 0}, vel2{c.v2, 0};
        float w1 = 0, w2 = 0;
        ImpulseBody b1{{0, 0}, {0, 0}, &vel1, &w1, c.im1, c.im1};
        ImpulseBody b2{{0, 0}, {0, 0}, &vel2, &w2, c.im2, c.im2};
        applyImpulse({1, 0}, 0.0f, 0.0f, 0.0f, b1, b2);
        EXPECT_FLOAT_EQ(vel1.x, c.expect1) << c.v1 << " " << c.v2;
        EXPECT_FLOAT_EQ(vel2.x, c.expect2);
        EXPECT_EQ(w1, 0.0f);
        EXPECT_EQ(w2, 0.0f);
    }
}

TEST(Collision, ParallelMotionAlongSeparatingAxis) {
    // Sliding past along y never closes the x gap.
    Box a(0, 0, 10, 10), b(12, 0, 10, 10);
    a.body.velocity = {0, 50};
    EXPECT_FALSE(a.body.collide(b.body, 1.0f));
    float value = 0;
    const float r[4] = {1, 0, 0, 1};
    EXPECT_FALSE(
        intervalIntersect(a.body.vertices, 4, b.body.vertices, 4, {1, 0}, {-12, 0}, {0, 50}, r, value, 1.0f));
}

// A regular polygon of the given corners around the origin, counter-clockwise.
Vector2f* regularPolygon(int corners, float radius) {
    auto* v = static_cast<Vector2f*>(std::malloc(static_cast<std::size_t>(corners) * sizeof(Vector2f)));
    for (int i = 0; i < corners; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
        v[i] = {radius * std::cos(a), radius * std::sin(a)};
    }
    return v;
}

TEST(Collision, VertexLimit) {
    // Two moving polygons at the vertex limit need every axis of the table.
    CRigidBody a, b;
    a.setShape(1.0f, regularPolygon(kMaxBodyVertices, 10), kMaxBodyVertices);
    b.setShape(1.0f, regularPolygon(kMaxBodyVertices, 10), kMaxBodyVertices);
    b.setPosition(30, 0);
    a.velocity = {20, 1};
    Vector2f normal;
    float time = 1.0f;
    ASSERT_TRUE(collidePolygons(shapeOf(a), shapeOf(b), normal, time));
    EXPECT_NEAR(time, 0.5f, 0.01f);
    EXPECT_NEAR(normal.x, -1.0f, 0.02f);

    // Past the limit a body takes part in no collision, but segment traces still find it.
    CRigidBody big;
    big.setShape(1.0f, regularPolygon(kMaxBodyVertices + 8, 10), kMaxBodyVertices + 8);
    Box box(5, 0, 10, 10);
    EXPECT_FALSE(box.body.collide(big, 1.0f));
    float fraction = 1.0f;
    EXPECT_TRUE(big.trace({-20, 0}, {20, 0}, 1.0f, normal, fraction));
    EXPECT_NEAR(fraction, 0.25f, 0.01f);
}

bool refuse(const Vector2f&, float&, CRigidBody*, CRigidBody*) {
    return false;
}

TEST(Collision, CallbackVeto) {
    Box a(8, 0, 10, 10), b(0, 0, 10, 10);
    a.body.velocity = {-1, 0};
    a.body.callback = refuse;
    EXPECT_TRUE(a.body.collide(b.body, 1.0f));
    EXPECT_EQ(a.body.position.x, 8.0f);
    EXPECT_EQ(a.body.velocity.x, -1.0f);
    EXPECT_EQ(b.body.position.x, 0.0f);

    a.body.callback = nullptr;
    b.body.callback = refuse;
    EXPECT_TRUE(a.body.collide(b.body, 1.0f));
    EXPECT_EQ(a.body.position.x, 8.0f);
}

TEST(Collision, RotatedBodies) {
    // A diamond (box turned by 45 degrees) resting with a corner in a box's face.
    Box a(0, 0, 10, 10), b(11, 0, 10, 10);
    b.body.setOrientation(0.78539816f);
    Vector2f normal;
    float time = 1.0f;
    ASSERT_TRUE(collidePolygons(shapeOf(a.body), shapeOf(b.body), normal, time));
    EXPECT_LT(time, 0.0f);
    EXPECT_NEAR(normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(normal.y, 0.0f, 1e-4f);
    EXPECT_NEAR(time, 11.0f - 5.0f - 7.0710678f, 1e-3f);
}

TEST(Collision, SupportPointsToContacts) {
    Vector2f a[2] = {{0, 0}, {0, 4}}, b[2] = {{0, 2}, {0, 6}};
    Vector2f pa[2], pb[2];
    int count = 0;
    // Overlapping spans along the face give two pairs at the ends of the overlap.
    ASSERT_TRUE(supportPointsToContacts({1, 0}, a, 2, b, 2, pa, pb, count));
    EXPECT_EQ(count, 2);
    // Disjoint spans give none.
    Vector2f far[2] = {{0, 10}, {0, 12}};
    EXPECT_FALSE(supportPointsToContacts({1, 0}, a, 2, far, 2, pa, pb, count));
    EXPECT_EQ(count, 0);
    // One point against a face: a single pair, the lone point not mistaken for a segment.
    Vector2f one[1] = {{0, 2}};
    ASSERT_TRUE(supportPointsToContacts({1, 0}, one, 1, b, 2, pa, pb, count));
    EXPECT_EQ(count, 1);
    EXPECT_FLOAT_EQ(pa[0].y, 2.0f);
    EXPECT_FLOAT_EQ(pb[0].y, 2.0f);

    Vector2f out;
    closestPointOnSegment({5, 5}, {0, 0}, {0, 0}, out);  // zero-length segment
    EXPECT_EQ(out.x, 0.0f);
    closestPointOnSegment({5, 20}, {0, 0}, {0, 10}, out);
    EXPECT_FLOAT_EQ(out.y, 10.0f);
}

TEST(Collision, SegmentTraces) {
    struct Case {
        Vector2f p0, p1;
        float longest;
        bool hits;
        float fraction;
        Vector2f normal;
    };
    const Case cases[] = {
        {{-20, 0}, {20, 0}, 1, true, 0.375f, {-1, 0}},  // enters the left face at x = -5
        {{20, 0}, {-20, 0}, 1, true, 0.375f, {1, 0}},  {{0, -20}, {0, 20}, 1, true, 0.375f, {0, -1}},
        {{-20, 0}, {20, 0}, 0.3f, false, 0, {}},   // the hit lies past the longest fraction
        {{-20, 8}, {20, 8}, 1, false, 0, {}},      // passes above
        {{0, 0}, {20, 0}, 1, true, 0.0f, {0, 0}},  // starts inside
        {{-20, 0}, {-10, 0}, 1, false, 0, {}},     // stops short
    };
    Box box(0, 0, 10, 10);
    for (const Case& c : cases) {
        Vector2f normal;
        float fraction = 1.0f;
        EXPECT_EQ(box.body.trace(c.p0, c.p1, c.longest, normal, fraction), c.hits) << c.p0.x << "," << c.p0.y;
        if (c.hits) {
            EXPECT_FLOAT_EQ(fraction, c.fraction);
            EXPECT_FLOAT_EQ(normal.x, c.normal.x);
            EXPECT_FLOAT_EQ(normal.y, c.normal.y);
        }
    }
    // Turned and moved bodies are traced in their own frame.
    Box turned(100, 0, 10, 10);
    turned.body.setOrientation(0.78539816f);
    Vector2f normal;
    float fraction = 1.0f;
    ASSERT_TRUE(turned.body.raycast({80, 0}, {120, 0}, 1, normal, fraction));
    EXPECT_NEAR(fraction, (20.0f - 7.0710678f) / 40.0f, 1e-5f);
    // A particle (fewer than three corners) is never hit.
    CRigidBody particle;
    particle.makeParticle({0, 0}, {0, 0}, 1.0f);
    EXPECT_FALSE(particle.trace({-1, 0}, {1, 0}, 1, normal, fraction));
}

}  // namespace
