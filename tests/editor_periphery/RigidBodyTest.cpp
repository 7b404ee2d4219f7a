// Mass properties, shapes and integration of the rigid body.
#include "editor/framework/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Each row's mass is density × w × h and its inertia is mass (w² + h²) / 12. For example, 0.4 × 10
// × 20 = 80, and 80 × 500 / 12 ≈ 3333.33. A density of zero or below must give zero mass and zero
// inertia.
TEST(RigidBody, BoxMassAndInertia) {
    struct Case {
        float density, w, h, mass, inertia;
    };
    const Case cases[] = {
        {0.4f, 10, 20, 80.0f, 3333.333f},  // inertia = mass (w^2 + h^2) / 12
        {1.0f, 2, 2, 4.0f, 2.6666667f},
        {0.0f, 10, 10, 0.0f, 0.0f},  // density 0: static
        {-1.0f, 10, 10, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        CRigidBody body({100, 200}, c.density, c.w, c.h);
        EXPECT_NEAR(body.mass, c.mass, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(body.inertia, c.inertia, 1e-2f);
        // A body with zero mass or zero inertia expects an inverse of zero rather than a division
        // by zero.
        EXPECT_FLOAT_EQ(body.inverseMass, c.mass > 0 ? 1.0f / c.mass : 0.0f);
        EXPECT_FLOAT_EQ(body.inverseInertia, c.inertia > 0 ? 1.0f / c.inertia : 0.0f);
        // The position argument is not taken over.
        EXPECT_EQ(body.position.x, 0.0f);
        EXPECT_EQ(body.position.y, 0.0f);
        // The box is four corners centred on the origin. Corner 0 is (−w/2, −h/2) and corner 2 is
        // the opposite corner.
        ASSERT_EQ(body.vertexCount, 4);
        EXPECT_FLOAT_EQ(body.vertices[0].x, -c.w / 2);
        EXPECT_FLOAT_EQ(body.vertices[0].y, -c.h / 2);
        EXPECT_FLOAT_EQ(body.vertices[2].x, c.w / 2);
        EXPECT_FLOAT_EQ(body.vertices[2].y, c.h / 2);
    }
}

// The triangle (0,0), (9,0), (0,12) has its centroid at (3,4) and an area of 9 × 12 / 2 = 54.
// setShape moves the position to that centroid and shifts each vertex by it, so (0,0) becomes
// (−3,−4).
TEST(RigidBody, SetShapeRecentresOnCentroid) {
    auto* v = static_cast<Vector2f*>(std::malloc(3 * sizeof(Vector2f)));
    v[0] = {0, 0};
    v[1] = {9, 0};
    v[2] = {0, 12};
    CRigidBody body;
    body.setShape(1.0f, v, 3);
    EXPECT_FLOAT_EQ(body.position.x, 3.0f);
    EXPECT_FLOAT_EQ(body.position.y, 4.0f);
    EXPECT_FLOAT_EQ(body.vertices[0].x, -3.0f);
    EXPECT_FLOAT_EQ(body.vertices[0].y, -4.0f);
    EXPECT_FLOAT_EQ(body.mass, 54.0f);  // area 54 at density 1
    EXPECT_GT(body.inertia, 0.0f);
}

TEST(RigidBody, DegenerateShapesStayFinite) {
    // A segment has a nominal mass and, having no area, no rotational inertia.
    auto* v = static_cast<Vector2f*>(std::malloc(2 * sizeof(Vector2f)));
    v[0] = {-1, 0};
    v[1] = {1, 0};
    CRigidBody body;
    body.setShape(2.0f, v, 2);
    EXPECT_FLOAT_EQ(body.mass, 10.0f);
    EXPECT_EQ(body.inertia, 0.0f);
    EXPECT_EQ(body.inverseInertia, 0.0f);

    // A particle of mass 2 is expected to get inertia 20, so the inverses are 1/2 = 0.5 and 1/20 =
    // 0.05.
    body.makeParticle({1, 2}, {3, 4}, 2.0f);
    EXPECT_EQ(body.vertexCount, 1);
    EXPECT_FLOAT_EQ(body.inertia, 20.0f);
    EXPECT_FLOAT_EQ(body.inverseMass, 0.5f);
    EXPECT_FLOAT_EQ(body.inverseInertia, 0.05f);
}

// A mass below 0.0001 counts as static. Over ten steps, integrate must leave the position alone,
// zero both velocities and clear the added force.
TEST(RigidBody, StaticBodyNeverMoves) {
    CRigidBody body({0, 0}, 1.0f, 1, 1);
    body.mass = 0.00005f;
    body.setPosition({5, 6});
    body.velocity = {3, 3};
    body.angularVelocity = 2;
    body.addForce({100, 0});
    for (int i = 0; i < 10; ++i) {
        body.integrate(1.0f);
        EXPECT_EQ(body.position.x, 5.0f);
        EXPECT_EQ(body.position.y, 6.0f);
        EXPECT_EQ(body.velocity.x, 0.0f);
        EXPECT_EQ(body.angularVelocity, 0.0f);
    }
    EXPECT_EQ(body.force.x, 0.0f);  // a static body takes no forces

    // Exactly at the limit the body is integrated.
    body.mass = 0.0001f;
    body.velocity = {1, 0};
    body.integrate(1.0f);
    EXPECT_FLOAT_EQ(body.position.x, 6.0f);
}

// The position moves with the velocity from before the step: 0 + 1 × 0.5 = 0.5. Only then is the
// force applied, and force and torque are cleared afterwards.
TEST(RigidBody, IntegrateMovesWithOldVelocityThenAppliesForce) {
    CRigidBody body({0, 0}, 1.0f, 2, 2);  // mass 4
    body.velocity = {1, 0};
    body.addForce({8, 0});
    body.integrate(0.5f);
    EXPECT_FLOAT_EQ(body.position.x, 0.5f);
    EXPECT_FLOAT_EQ(body.velocity.x, 2.0f);  // 1 + 8 * (1/4 * 0.5)
    EXPECT_EQ(body.force.x, 0.0f);
    EXPECT_EQ(body.torque, 0.0f);
}

// Orientations that leave the range are wrapped. 6 + 1 = 7 is expected to become 7 − 4π. A sum of
// 6.28, still just below 2π, stays as it is.
TEST(RigidBody, AngleWrap) {
    struct Case {
        float start, omega, expected;
    };
    const double pi = 3.14159265358979;
    const Case cases[] = {
        {6.0f, 1.0f, static_cast<float>(7.0 - 4 * pi)},  // about -5.566
        {-6.0f, -1.0f, static_cast<float>(-7.0 + 4 * pi)},
        {1.0f, 2.0f, 3.0f},    // inside the range: untouched
        {6.2f, 0.08f, 6.28f},  // just below 2 pi
    };
    for (const Case& c : cases) {
        CRigidBody body({0, 0}, 1.0f, 2, 2);
        body.setOrientation(c.start);
        body.angularVelocity = c.omega;
        body.integrate(1.0f);
        EXPECT_NEAR(body.orientation, c.expected, 1e-4f) << c.start;
        // The matrix is checked against the wrapped angle, so it must be rebuilt after the wrap.
        EXPECT_NEAR(body.matrix[0], std::cos(c.expected), 1e-4f);
        EXPECT_NEAR(body.matrix[1], std::sin(c.expected), 1e-4f);
        EXPECT_NEAR(body.matrix[2], -std::sin(c.expected), 1e-4f);
    }
}

// A force through the position gives no torque. The force (0,1), applied one unit along x from
// (4,5), gives a torque of −1, and the two forces add to a y of 7 + 1 = 8.
TEST(RigidBody, ForceAtPointTorque) {
    CRigidBody body({0, 0}, 1.0f, 2, 2);
    body.setPosition(4, 5);
    body.addForceAtPoint({3, 7}, {4, 5});
    EXPECT_EQ(body.torque, 0.0f);
    body.addForceAtPoint({0, 1}, {5, 5});
    EXPECT_FLOAT_EQ(body.torque, -1.0f);
    EXPECT_FLOAT_EQ(body.force.y, 8.0f);
}

}  // namespace
