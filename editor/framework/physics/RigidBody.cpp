/*
 * Builds and advances 2D polygon bodies. makeBox and setShape install a malloc'd vertex array,
 * re-centre it on the average of its vertices, and derive mass and inertia through setDensity from
 * the free polygon helpers. makeParticle instead makes a one-vertex body whose mass is given
 * directly. addForce and addForceAtPoint accumulate force and torque until integrate consumes them
 * and clears them. A body below the static mass limit ignores forces, and integrate zeroes its
 * velocities.
 */
#include "editor/framework/physics/RigidBody.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

Vector2f* makeBoxVertices(float width, float height) {
    // The caller owns the result and releases it with std::free, as freeVertices does; it is null
    // when the allocation fails.
    auto* v = static_cast<Vector2f*>(std::malloc(4 * sizeof(Vector2f)));
    if (!v)
        return nullptr;
    const float hw = width / 2.0f, hh = height / 2.0f;
    v[0] = {-hw, -hh};
    v[1] = {hw, -hh};
    v[2] = {hw, hh};
    v[3] = {-hw, hh};
    return v;
}

// Each edge adds the absolute cross product of its endpoints, so this sums the triangles fanned
// from the origin. For a 2x2 box centred on the origin, each of the 4 terms is 2, so s = 8 and the
// area is 4.
float polygonMass(const Vector2f* v, int count, float density) {
    // Points and segments get a nominal area so they still carry weight.
    if (count < 3)
        return density * 5.0f;
    float s = 0.0f;
    for (int i = 0, j = count - 1; i < count; j = i, ++i)
        s += std::fabs(v[i].y * v[j].x - v[i].x * v[j].y);
    return density * 0.5f * s;
}

float polygonInertia(const Vector2f* v, int count, float mass) {
    // A lone vertex has no extent, so it has no inertia.
    if (count == 1)
        return 0.0f;
    float numerator = 0.0f, denominator = 0.0f;
    // Inertia about the origin, so it needs vertices centred there, which setShape ensures. For a
    // 2x2 box each edge has c = 2 and a bracket of 4, so the numerator is 32 and the denominator
    // 8, giving m/6 * 4 = 2m/3.
    for (int i = 0, j = count - 1; i < count; j = i, ++i) {
        const Vector2f a = v[j], b = v[i];
        const float c = std::fabs(a.x * b.y - a.y * b.x);
        numerator += c * (dot(a, a) + dot(a, b) + dot(b, b));
        denominator += c;
    }
    // A shape of no area (a segment through its centre) has no rotational inertia to speak of;
    // dividing would leave NaN in the body.
    if (denominator == 0.0f)
        return 0.0f;
    return mass / 6.0f * numerator / denominator;
}

CRigidBody::CRigidBody() = default;

CRigidBody::CRigidBody(Vector2f /*position*/, float density, float width, float height) {
    makeBox(density, width, height);
}

CRigidBody::~CRigidBody() {
    freeVertices();
}

// std::free accepts null, so this also runs on a body without shape.
void CRigidBody::freeVertices() {
    std::free(vertices);
    vertices = nullptr;
    vertexCount = 0;
}

void CRigidBody::resetMatrix() {
    orientation = 0.0f;
    angularVelocity = 0.0f;
    matrix[0] = 1.0f;
    matrix[1] = 0.0f;
    // Written as -0.0f to match -sin(0), as setOrientation would store it.
    matrix[2] = -0.0f;
    matrix[3] = 1.0f;
}

void CRigidBody::makeBox(float newDensity, float width, float height) {
    velocity = {};
    position = {};
    force = {};
    torque = 0.0f;
    callback = nullptr;
    Vector2f* box = makeBoxVertices(width, height);
    setShape(newDensity, box, box ? 4 : 0);
}

void CRigidBody::setShape(float newDensity, Vector2f* vertexArray, int count) {
    // Passing the body's current array again keeps it instead of freeing it before use.
    if (vertexArray != vertices)
        freeVertices();
    force = {};
    torque = 0.0f;
    velocity = {};
    Vector2f centroid;
    // Centring leaves an already centred box unchanged, because its centroid is (0, 0).
    if (vertexArray && count > 0) {
        for (int i = 0; i < count; ++i)
            centroid += vertexArray[i];
        centroid = centroid * (1.0f / static_cast<float>(count));
        for (int i = 0; i < count; ++i)
            vertexArray[i] -= centroid;
    }
    vertices = vertexArray;
    vertexCount = vertexArray ? count : 0;
    // The body is placed at the vertex average, so the shape stays where the incoming coordinates
    // put it at orientation 0.
    position = centroid;
    // Must follow the centring, because polygonInertia measures about the origin.
    setDensity(newDensity);
    resetMatrix();
}

void CRigidBody::setDensity(float newDensity) {
    density = newDensity;
    mass = inertia = inverseMass = inverseInertia = 0.0f;
    // A density of zero or below, or no vertices, leaves all four values at 0, so the body is
    // static.
    if (density > 0.0f && vertices && vertexCount != 0) {
        mass = polygonMass(vertices, vertexCount, density);
        inertia = polygonInertia(vertices, vertexCount, mass);
        inverseMass = mass > 0.0f ? 1.0f / mass : 0.0f;
        inverseInertia = inertia > 0.0f ? 1.0f / inertia : 0.0f;
    }
}

void CRigidBody::makeParticle(Vector2f p, Vector2f v, float m) {
    freeVertices();
    force = {};
    torque = 0.0f;
    position = p;
    velocity = v;
    resetMatrix();
    // When the allocation fails, vertexCount stays 0 from freeVertices, but the mass is still set.
    vertices = static_cast<Vector2f*>(std::malloc(sizeof(Vector2f)));
    if (vertices) {
        vertices[0] = {};
        vertexCount = 1;
    }
    mass = m;
    // Nominal inertia: m = 2 gives 20, with an inverse of 0.05.
    inertia = 10.0f * m;
    inverseMass = m > 0.0f ? 1.0f / m : 0.0f;
    inverseInertia = m > 0.0f ? 1.0f / (10.0f * m) : 0.0f;
}

void CRigidBody::setOrientation(float angle) {
    orientation = angle;
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    matrix[0] = c;
    matrix[1] = s;
    matrix[2] = -s;
    matrix[3] = c;
}

void CRigidBody::addForce(Vector2f f) {
    if (isStatic())
        return;
    force += f;
}

void CRigidBody::addForceAtPoint(Vector2f f, Vector2f worldPoint) {
    if (isStatic())
        return;
    force += f;
    // Torque follows the header's sign convention: f = (0, 1) at arm (1, 0) lowers the torque by
    // 1.
    torque -= f.y * (worldPoint.x - position.x) - f.x * (worldPoint.y - position.y);
}

void CRigidBody::integrate(float dt) {
    if (isStatic()) {
        velocity = {};
        angularVelocity = 0.0f;
        return;
    }
    // Position and angle advance with the velocities from before this step's force is applied.
    position += velocity * dt;
    float angle = orientation + angularVelocity * dt;
    // One correction per step, by two turns, brings an angle just past either end back in range.
    if (angle < -kTwoPi) {
        angle += kTwoPi;
        angle += kTwoPi;
    } else if (angle > kTwoPi) {
        angle -= kTwoPi;
        angle -= kTwoPi;
    }
    setOrientation(angle);
    velocity += force * (inverseMass * dt);
    angularVelocity += dt * inverseInertia * torque;
    // Clearing here means forces must be added again before every step.
    force = {};
    torque = 0.0f;
}
