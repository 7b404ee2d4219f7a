#pragma once
// CRigidBody: a 2D convex-polygon rigid body with mass, moment of inertia, position,
// orientation, linear and angular velocity, and force and torque accumulated between steps.
// An entity owns at most one; it collides it with the other entities' bodies, integrates it
// once per frame and copies position and angle back.
//
// Sign convention of rotation: a body point at arm r moves with velocity - w * (-r.y, r.x), and a
// force F at arm r changes the torque by -(r.x * F.y - r.y * F.x). The collision code relies on it.
#include "editor/framework/physics/Vector2f.h"

class CRigidBody;

// Called before a collision is resolved with (normal, time of impact, this body, other body);
// returning false makes the collision count without any response. The time may be changed.
using CollisionCallback = bool (*)(const Vector2f& normal, float& time, CRigidBody* self, CRigidBody* other);

// A body whose mass is below this neither moves nor takes forces.
constexpr float kStaticMassLimit = 0.0001f;
// The collision tables keep one projection per vertex; larger polygons never collide.
constexpr int kMaxBodyVertices = 32;

class CRigidBody {
public:
    // Box body of the given size around its centre. The position argument is not taken over:
    // the body starts at (0, 0) and its owner places it with setPosition.
    CRigidBody(Vector2f position, float density, float width, float height);
    // A body without shape: no vertices, mass 0, static.
    CRigidBody();
    ~CRigidBody();
    CRigidBody(const CRigidBody&) = delete;
    CRigidBody& operator=(const CRigidBody&) = delete;

    void makeBox(float density, float width, float height);
    // Takes ownership of a malloc'd vertex array, re-centres it on its centroid and moves the
    // body there; mass properties follow from the density.
    void setShape(float density, Vector2f* vertexArray, int count);
    void setDensity(float density);
    void makeParticle(Vector2f position, Vector2f velocity, float mass);

    void setPosition(Vector2f p) { position = p; }
    void setPosition(float x, float y) { position = {x, y}; }
    void setOrientation(float angle);

    void addForce(Vector2f f);
    void addForceAtPoint(Vector2f f, Vector2f worldPoint);

    // Advances the body by dt, consuming the accumulated force and torque.
    void integrate(float dt);

    // Tests this moving body against another over the step and resolves a contact.
    bool collide(CRigidBody& other, float longestTime);
    // Segment test from p0 to p1: true when the body's polygon is hit at a fraction below
    // longestFraction; fraction and surface normal are then stored.
    bool trace(Vector2f p0, Vector2f p1, float longestFraction, Vector2f& normal, float& fraction) const;
    // The entity's name for the segment test.
    bool raycast(Vector2f p0, Vector2f p1, float longestFraction, Vector2f& normal, float& fraction) const {
        return trace(p0, p1, longestFraction, normal, fraction);
    }

    bool isStatic() const { return !(mass >= kStaticMassLimit); }

    Vector2f* vertices = nullptr;  // body frame, centred on the centroid; malloc'd, owned
    int vertexCount = 0;
    Vector2f velocity;
    Vector2f position;
    float density = 0.0f;
    float mass = 0.0f;
    float inertia = 0.0f;
    float inverseMass = 0.0f;
    float inverseInertia = 0.0f;
    float orientation = 0.0f;      // radians
    float angularVelocity = 0.0f;  // radians per time unit
    float matrix[4] = {1.0f, 0.0f, -0.0f, 1.0f};
    Vector2f force;
    float torque = 0.0f;
    CollisionCallback callback = nullptr;

private:
    void freeVertices();
    void resetMatrix();
};

// Four malloc'd corners (-w/2, -h/2), (w/2, -h/2), (w/2, h/2), (-w/2, h/2).
Vector2f* makeBoxVertices(float width, float height);
float polygonMass(const Vector2f* v, int count, float density);
float polygonInertia(const Vector2f* v, int count, float mass);
