#pragma once
// Swept separating-axis collision of two rigid bodies over one step, the contact response, and
// the segment test against a body. The helpers are exposed so each stage can be checked alone.
#include "editor/framework/physics/RigidBody.h"

// One collision between two bodies, made on the stack for one response.
struct CContact {
    CRigidBody* bodyA = nullptr;
    CRigidBody* bodyB = nullptr;
    Vector2f pointsA[2];  // contact pair k: pointsA[k] on A, pointsB[k] on B (world)
    Vector2f pointsB[2];
    Vector2f normal;    // unit, from B towards A
    float time = 0.0f;  // >= 0 time of impact; < 0 depth of overlap (negative)
    int count = 0;

    void resolve();
    void resolveOverlap(Vector2f pa, Vector2f pb);
    void resolveCollision(Vector2f pa, Vector2f pb);
};

// Fixed parameters of the response.
struct CollisionParameters {
    static constexpr float friction = 0.0f;
    static constexpr float restitution = 0.0f;
    static constexpr float overlapRelaxation = 1.0f;
    static constexpr float staticFrictionRestitution = 0.0f;
};

// Separating axes of one pair: the relative velocity, every edge of both polygons (up to the
// vertex limit each) and the extra axis of a two-vertex polygon. Sized so that every pair within
// the vertex limit is tested in full.
constexpr int kMaxAxes = 1 + 2 * kMaxBodyVertices + 2;

struct BodyShape {
    const Vector2f* vertices;
    int count;
    Vector2f position;
    Vector2f velocity;
    const float* matrix;
};

BodyShape shapeOf(const CRigidBody& body);

bool collidePolygons(const BodyShape& a, const BodyShape& b, Vector2f& normal, float& time);
bool intervalIntersect(const Vector2f* va, int na, const Vector2f* vb, int nb, Vector2f axis, Vector2f offset,
                       Vector2f relVelocity, const float rot[4], float& value, float longestTime);
bool findMinimumTranslation(Vector2f* axes, float* values, int axisCount, Vector2f& normal, float& time);
void findContacts(const BodyShape& a, const BodyShape& b, Vector2f normal, float time, Vector2f outA[2],
                  Vector2f outB[2], int& count);
int findSupportPoints(Vector2f normal, float time, const BodyShape& body, Vector2f out[2]);
bool supportPointsToContacts(Vector2f normal, const Vector2f* a, int na, const Vector2f* b, int nb,
                             Vector2f outA[2], Vector2f outB[2], int& count);
void closestPointOnSegment(Vector2f p, Vector2f s0, Vector2f s1, Vector2f& out);

// Body state that an impulse changes in place.
struct ImpulseBody {
    Vector2f point;
    Vector2f position;
    Vector2f* velocity;
    float* angularVelocity;
    float inverseMass;
    float inverseInertia;
};
void applyImpulse(Vector2f normal, float time, float friction, float restitution, ImpulseBody& b1,
                  ImpulseBody& b2);

bool rayPolygon(const Vector2f* v, int count, Vector2f position, const float matrix[4], Vector2f p0,
                Vector2f p1, float& entry, float& exit, Vector2f& entryNormal, Vector2f& exitNormal);
