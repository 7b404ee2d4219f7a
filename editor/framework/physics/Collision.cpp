/*
 * Detects and answers a collision between two rigid bodies over one time step, and clips a segment
 * against a body. collidePolygons tests each separating axis in B's local frame, where an axis
 * yields either an overlap depth or the time its projections start to meet. findMinimumTranslation
 * then picks the deciding axis, giving a world normal from B towards A and a time that is negative
 * when it is a depth. findContacts pairs the bodies' support points, and CContact::resolve pushes
 * overlapping bodies apart before applying an impulse at each pair. CRigidBody::collide runs these
 * steps in order, and body callbacks can veto the response.
 */
#include "editor/framework/physics/Collision.h"

#include <cmath>

namespace {

// A zero vector is returned unchanged instead of being divided by zero.
Vector2f normalised(Vector2f v) {
    const float len = lengthOf(v);
    return len != 0.0f ? v * (1.0f / len) : v;
}

}  // namespace

BodyShape shapeOf(const CRigidBody& body) {
    return {body.vertices, body.vertexCount, body.position, body.velocity, body.matrix};
}

// Projects both polygons on axis d, which is not normalised, so every projection is scaled by its
// length. A's projections are computed in A's own frame and then shifted by offset along the axis.
bool intervalIntersect(const Vector2f* va, int na, const Vector2f* vb, int nb, Vector2f d, Vector2f offset,
                       Vector2f u, const float r[4], float& value, float longestTime) {
    // The axis is in B's frame; R^T brings it into A's.
    const Vector2f a{r[0] * d.x + r[2] * d.y, r[1] * d.x + r[3] * d.y};
    float minA = dot(va[0], a), maxA = minA;
    for (int i = 1; i < na; ++i) {
        const float p = dot(va[i], a);
        if (p < minA)
            minA = p;
        if (p > maxA)
            maxA = p;
    }
    float minB = dot(vb[0], d), maxB = minB;
    for (int i = 1; i < nb; ++i) {
        const float p = dot(vb[i], d);
        if (p < minB)
            minB = p;
        if (p > maxB)
            maxB = p;
    }
    // h places A's interval relative to B's. d0 > 0 means A lies past B's far end, and d1 > 0
    // means A lies before B's near end.
    const float h = dot(offset, d);
    const float d0 = (minA + h) - maxB;
    const float d1 = minB - (maxA + h);
    // Both gaps are at most 0, so the shapes already overlap on this axis. value is then the
    // shallower of the two overlaps, negative and still scaled by the axis length.
    if (d0 <= 0.0f && d1 <= 0.0f) {
        value = d0 > d1 ? d0 : d1;
        return true;
    }
    const float v = dot(u, d);
    // The shapes are apart with no motion along the axis, so they stay apart for the whole step.
    if (std::fabs(v) < 1e-7f)
        return false;
    // t0 and t1 are when each gap reaches zero, and [lo, hi] is when the intervals overlap. With
    // d0 = 2, d1 = -6 and v = -1 the window is [2, 6], so value is 2. The axis length cancels
    // here, so value is a true time. A hit must lie within 0..longestTime.
    const float t0 = -d0 / v, t1 = d1 / v;
    const float lo = t0 < t1 ? t0 : t1, hi = t0 < t1 ? t1 : t0;
    value = lo > 0.0f ? lo : hi;
    return value >= 0.0f && value <= longestTime;
}

// A positive value is a time of impact. The largest is chosen because the bodies touch only once
// they overlap on every axis. A value of exactly 0 falls through to the overlap branch.
bool findMinimumTranslation(Vector2f* axes, float* values, int axisCount, Vector2f& normal, float& time) {
    time = 0.0f;
    int best = -1;
    for (int i = 0; i < axisCount; ++i)
        if (values[i] > 0.0f && (best < 0 || values[i] > values[best]))
            best = i;
    if (best >= 0) {
        time = values[best];
        normal = normalised(axes[best]);
        return true;
    }
    // Every axis overlaps: the shallowest overlap, measured in units, separates them. A
    // zero-length axis (from coinciding corners) has no direction and is passed over.
    bool found = false;
    // Depths are divided by their axis length so they can be compared. The largest depth, the one
    // closest to zero, is the smallest push. Returns false when no axis has a length.
    for (int i = 0; i < axisCount; ++i) {
        const float len = lengthOf(axes[i]);
        if (len == 0.0f)
            continue;
        axes[i] = axes[i] * (1.0f / len);
        values[i] /= len;
        if (!found || values[i] > time) {
            time = values[i];
            normal = axes[i];
            found = true;
        }
    }
    return found;
}

// time comes in as the longest allowed time and goes out as the result. Two point-like bodies have
// no edge to test, and more than kMaxBodyVertices vertices would overrun the axis arrays, so both
// cases are refused.
bool collidePolygons(const BodyShape& A, const BodyShape& B, Vector2f& normal, float& time) {
    if (!A.vertices || !B.vertices)
        return false;
    if (A.count < 2 && B.count < 2)
        return false;
    if (A.count > kMaxBodyVertices || B.count > kMaxBodyVertices)
        return false;
    const float* a = A.matrix;
    const float* b = B.matrix;
    // r turns vectors from A's frame into B's, so every test runs in B's local frame. There,
    // offset and u are A's position and velocity relative to B.
    const float r[4] = {a[0] * b[0] + a[1] * b[1], a[0] * b[2] + a[1] * b[3], a[2] * b[0] + a[3] * b[1],
                        a[2] * b[2] + a[3] * b[3]};
    const auto rot = [&](Vector2f v) { return Vector2f{r[0] * v.x + r[1] * v.y, r[2] * v.x + r[3] * v.y}; };
    const Vector2f offset = unrotate(b, A.position - B.position);
    const Vector2f u = unrotate(b, A.velocity - B.velocity);

    Vector2f axes[kMaxAxes];
    float values[kMaxAxes];
    int n = 0;
    const float longestTime = time;
    // The axis is stored before testing, but n advances only when the test passes. Any failing
    // axis separates the bodies for the whole step and ends the check.
    const auto test = [&](Vector2f axis) {
        axes[n] = axis;
        if (!intervalIntersect(A.vertices, A.count, B.vertices, B.count, axis, offset, u, r, values[n],
                               longestTime))
            return false;
        ++n;
        return true;
    };

    // Along the perpendicular of the relative velocity the projections never move, so a gap there
    // lasts the whole step. This axis is skipped when the motion is near zero.
    if (u.x * u.x + u.y * u.y > 0.00001f && !test({-u.y, u.x}))
        return false;
    if (A.count > 1)
        for (int i = 0, j = A.count - 1; i < A.count; j = i, ++i) {
            const Vector2f e = A.vertices[i] - A.vertices[j];
            if (!test(rot({-e.y, e.x})))
                return false;
        }
    if (B.count > 1)
        for (int i = 0, j = B.count - 1; i < B.count; j = i, ++i) {
            const Vector2f e = B.vertices[i] - B.vertices[j];
            if (!test({-e.y, e.x}))
                return false;
        }
    // A two-vertex body's two edges give the same axis twice, so the segment's own direction is
    // tested as well.
    if (B.count == 2 && !test(B.vertices[1] - B.vertices[0]))
        return false;
    if (A.count == 2 && !test(rot(A.vertices[1] - A.vertices[0])))
        return false;

    if (!findMinimumTranslation(axes, values, n, normal, time))
        return false;
    // Flipped to point from B towards A, since offset is A's position relative to B, and then
    // turned into the world frame.
    if (dot(normal, offset) < 0.0f)
        normal = -normal;
    normal = rotate(b, normal);
    return true;
}

// Keeps the vertices lying deepest against N, within 0.001 of the minimum projection, in world
// space and moved forward to time t when t is positive. A flat face yields many such vertices, so
// only the two with the lowest and highest s are kept. The result is 0, 1 or 2 points.
int findSupportPoints(Vector2f N, float t, const BodyShape& body, Vector2f out[2]) {
    if (!body.vertices || body.count <= 0 || body.count > kMaxBodyVertices)
        return 0;
    const Vector2f n = unrotate(body.matrix, N);
    float depth[kMaxBodyVertices];
    float dmin = depth[0] = dot(body.vertices[0], n);
    for (int i = 1; i < body.count; ++i) {
        depth[i] = dot(body.vertices[i], n);
        if (depth[i] < dmin)
            dmin = depth[i];
    }
    int stored = 0;
    float spread[2] = {0.0f, 0.0f};
    int low = 0, high = 1;
    for (int i = 0; i < body.count; ++i) {
        if (!(depth[i] < dmin + 0.001f))
            continue;
        Vector2f w = rotate(body.matrix, body.vertices[i]) + body.position;
        if (t > 0.0f)
            w += body.velocity * t;
        const float s = n.x * w.y - n.y * w.x;
        if (stored < 2) {
            out[stored] = w;
            spread[stored] = s;
            if (++stored == 2) {
                // On equal spreads the first point keeps the high slot.
                low = spread[0] < spread[1] ? 0 : 1;
                high = 1 - low;
            }
        } else if (s < spread[low]) {
            out[low] = w;
            spread[low] = s;
        } else if (s > spread[high]) {
            out[high] = w;
            spread[high] = s;
        }
    }
    return stored;
}

// For a zero-length segment the division gives NaN, which is clamped to 0, so out is s0.
void closestPointOnSegment(Vector2f p, Vector2f s0, Vector2f s1, Vector2f& out) {
    const Vector2f e = s1 - s0;
    float u = dot(p - s0, e) / dot(e, e);
    if (u < 0.0f || std::isnan(u))
        u = 0.0f;
    else if (u > 1.0f)
        u = 1.0f;
    out = s0 + e * u;
}

bool supportPointsToContacts(Vector2f N, const Vector2f* a, int na, const Vector2f* b, int nb,
                             Vector2f outA[2], Vector2f outB[2], int& count) {
    count = 0;
    if (na <= 0 || nb <= 0)
        return false;
    // Two lone points are paired directly, with no span check.
    if (na == 1 && nb == 1) {
        outA[0] = a[0];
        outB[0] = b[0];
        count = 1;
        return true;
    }
    // A lone support point is a segment of zero length, so the closest point on it is itself.
    Vector2f a0 = a[0], a1 = na > 1 ? a[1] : a[0];
    Vector2f b0 = b[0], b1 = nb > 1 ? b[1] : b[0];
    const Vector2f p{-N.y, N.x};
    if (na > 1 && dot(a1, p) < dot(a0, p)) {
        const Vector2f t = a0;
        a0 = a1;
        a1 = t;
    }
    if (nb > 1 && dot(b1, p) < dot(b0, p)) {
        const Vector2f t = b0;
        b0 = b1;
        b1 = t;
    }
    // Both sets are ordered along the tangent p, and the contacts cover the part where their spans
    // overlap. If A spans 0..4 and B spans 1..6, B's start at 1 is paired with its closest point
    // on A, and A's end at 4 with its closest point on B. Disjoint spans give no contact, and a
    // lone point on either side gives a single contact.
    const float minA = dot(a0, p), maxA = dot(a1, p);
    const float minB = dot(b0, p), maxB = dot(b1, p);
    if (maxB < minA || maxA < minB)
        return false;
    if (minB < minA) {
        outA[0] = a0;
        closestPointOnSegment(a0, b0, b1, outB[0]);
    } else {
        closestPointOnSegment(b0, a0, a1, outA[0]);
        outB[0] = b0;
    }
    count = 1;
    if (maxA != minA && maxB != minB) {
        if (maxB <= maxA) {
            closestPointOnSegment(b1, a0, a1, outA[1]);
            outB[1] = b1;
        } else {
            outA[1] = a1;
            closestPointOnSegment(a1, b0, b1, outB[1]);
        }
        count = 2;
    }
    return true;
}

void findContacts(const BodyShape& a, const BodyShape& b, Vector2f normal, float time, Vector2f outA[2],
                  Vector2f outB[2], int& count) {
    // A's points are those furthest towards B, found by searching along the B-to-A normal; B's
    // points are those furthest towards A.
    Vector2f supA[2], supB[2];
    const int na = findSupportPoints(normal, time, a, supA);
    const int nb = findSupportPoints(-normal, time, b, supB);
    supportPointsToContacts(normal, supA, na, supB, nb, outA, outB, count);
}

void applyImpulse(Vector2f N, float t, float mu, float e, ImpulseBody& b1, ImpulseBody& b2) {
    if (t <= 0.0f)
        t = 0.0f;
    // Contact arms are measured from the centres advanced to the impact time, with the time
    // clamped to 0 for overlaps.
    const Vector2f c1 = b1.position + *b1.velocity * t;
    const Vector2f c2 = b2.position + *b2.velocity * t;
    const Vector2f r1 = b1.point - c1, r2 = b2.point - c2;
    const Vector2f w1 = *b1.velocity - Vector2f{-r1.y, r1.x} * *b1.angularVelocity;
    const Vector2f w2 = *b2.velocity - Vector2f{-r2.y, r2.x} * *b2.angularVelocity;
    const Vector2f vr = w1 - w2;
    // vn is the relative speed along N. A positive vn means the bodies are separating, which takes
    // no impulse.
    const float vn = dot(vr, N);
    const Vector2f vt = vr - N * vn;
    if (vn > 0.0f)
        return;
    float L = lengthOf(vt);
    Vector2f T = vt;
    if (L != 0.0f)
        T = vt * (1.0f / L);
    else
        L = 0.0f;
    // K is the effective inverse mass at the contact along N, combining the linear and angular
    // terms of both bodies. Since vn <= 0 here, s = vn / K is also <= 0.
    const float k1 = r1.x * N.y - r1.y * N.x;
    const float k2 = r2.x * N.y - r2.y * N.x;
    const float K =
        b1.inverseMass + b2.inverseMass + k1 * k1 * b1.inverseInertia + k2 * k2 * b2.inverseInertia;
    // Two immovable bodies take no impulse.
    if (K == 0.0f)
        return;
    const float s = vn / K;
    const Vector2f That = normalised(T);
    // The normal part, -(1 + e) s, pushes along N, and the friction part, mu s along the unit
    // tangent, opposes the slip. b1 gets +J and b2 gets -J. A body with zero inverse mass changes
    // neither its linear nor its angular velocity.
    const Vector2f J = That * (mu * s) + N * (-(e + 1.0f) * s);
    if (b1.inverseMass > 0.0f)
        *b1.velocity += J * b1.inverseMass;
    if (b2.inverseMass > 0.0f)
        *b2.velocity += -J * b2.inverseMass;
    if (b1.inverseMass > 0.0f)
        *b1.angularVelocity += -(r1.x * J.y - r1.y * J.x) * b1.inverseInertia;
    if (b2.inverseMass > 0.0f)
        *b2.angularVelocity += (r2.x * J.y - r2.y * J.x) * b2.inverseInertia;
    // When mu exceeds L / |vn|, one more pass runs along the tangent with no friction and the
    // static-friction restitution. That pass gives mu as 0, so the recursion goes only one level
    // deep.
    if (vn < 0.0f && mu > 0.0f && mu > -L / vn)
        applyImpulse(-That, 0.0f, 0.0f, CollisionParameters::staticFrictionRestitution, b1, b2);
}

// Each body moves by its inverse-mass share of D. With relaxation 1 the pair pa, pb is brought to
// meet exactly; for example, with a = 1 and b = 1 each body moves half of D. An immovable body is
// not moved.
void CContact::resolveOverlap(Vector2f pa, Vector2f pb) {
    const Vector2f D = (pb - pa) * CollisionParameters::overlapRelaxation;
    const float a = bodyA->inverseMass, b = bodyB->inverseMass;
    Vector2f moveA, moveB;
    if (a > 0.0f)
        moveA = D * (a / (a + b));
    if (b > 0.0f)
        moveB = D * (-b / (a + b));
    bodyA->position += moveA;
    bodyB->position += moveB;
    // The contact points ride with their bodies, so a later pair only pushes what is left of its
    // own overlap; otherwise two pairs on one face would push the bodies apart twice.
    for (int i = 0; i < count; ++i) {
        pointsA[i] += moveA;
        pointsB[i] += moveB;
    }
}

// B is passed first and the normal is flipped, so N in applyImpulse points from A towards B. A
// positive vn there then means the bodies are moving apart.
void CContact::resolveCollision(Vector2f pa, Vector2f pb) {
    ImpulseBody b1{pb,
                   bodyB->position,
                   &bodyB->velocity,
                   &bodyB->angularVelocity,
                   bodyB->inverseMass,
                   bodyB->inverseInertia};
    ImpulseBody b2{pa,
                   bodyA->position,
                   &bodyA->velocity,
                   &bodyA->angularVelocity,
                   bodyA->inverseMass,
                   bodyA->inverseInertia};
    applyImpulse(-normal, time, CollisionParameters::friction, CollisionParameters::restitution, b1, b2);
}

void CContact::resolve() {
    if (!bodyA || !bodyB)
        return;
    // Overlap is pushed out only when time is negative, meaning it is a depth. This happens before
    // the impulses, which then use the shifted points.
    if (time < 0.0f)
        for (int i = 0; i < count; ++i)
            resolveOverlap(pointsA[i], pointsB[i]);  // by value: the call shifts the stored points
    for (int i = 0; i < count; ++i)
        resolveCollision(pointsA[i], pointsB[i]);
}

// Two static bodies are never tested. A callback that returns false skips the response, but the
// call still reports a collision. The other body's callback sees the reversed normal, with itself
// passed first.
bool CRigidBody::collide(CRigidBody& other, float longestTime) {
    if (isStatic() && other.isStatic())
        return false;
    Vector2f normal;
    float time = longestTime;
    if (!collidePolygons(shapeOf(*this), shapeOf(other), normal, time))
        return false;
    if (callback && !callback(normal, time, this, &other))
        return true;
    if (other.callback && !other.callback(-normal, time, &other, this))
        return true;
    CContact contact;
    contact.bodyA = this;
    contact.bodyB = &other;
    contact.normal = normal;
    contact.time = time;
    // The contact list can come back empty, in which case resolve does nothing.
    findContacts(shapeOf(*this), shapeOf(other), normal, time, contact.pointsA, contact.pointsB,
                 contact.count);
    contact.resolve();
    return true;
}

// Clips the segment p0 + t (p1 - p0) against each edge's half-plane in the body's frame, narrowing
// [entry, exit], which come in as the allowed range. num >= 0 means s lies inside that edge. An
// edge parallel to the segment rejects it only when s lies outside.
bool rayPolygon(const Vector2f* v, int count, Vector2f position, const float m[4], Vector2f p0, Vector2f p1,
                float& entry, float& exit, Vector2f& entryNormal, Vector2f& exitNormal) {
    if (!v || count <= 0)
        return false;
    const Vector2f s = unrotate(m, p0 - position);
    const Vector2f d = unrotate(m, p1 - p0);
    for (int i = 0, j = count - 1; i < count; j = i, ++i) {
        const Vector2f e = v[i] - v[j];
        const Vector2f n{e.y, -e.x};  // outward for counter-clockwise corners in a y-up frame
        const float den = dot(n, d);
        const float num = dot(n, v[j] - s);
        if (std::fabs(den) < 1e-8f) {
            if (num < 0.0f)
                return false;
            continue;
        }
        const float t = num / den;
        // When den >= 0 the segment heads out through this edge, so t can only lower exit;
        // otherwise it enters and t can only raise entry. Crossed bounds mean a miss, and the kept
        // normals are turned into the world frame.
        if (den >= 0.0f) {
            if (t < entry)
                return false;
            if (t < exit) {
                exit = t;
                exitNormal = rotate(m, normalised(n));
            }
        } else {
            if (t > exit)
                return false;
            if (t > entry) {
                entry = t;
                entryNormal = rotate(m, normalised(n));
            }
        }
    }
    return true;
}

bool CRigidBody::trace(Vector2f p0, Vector2f p1, float longestFraction, Vector2f& normal,
                       float& fraction) const {
    // Fewer than three vertices enclose no area.
    if (vertexCount < 3)
        return false;
    float entry = 0.0f, exit = longestFraction;
    Vector2f entryNormal, exitNormal;
    if (!rayPolygon(vertices, vertexCount, position, matrix, p0, p1, entry, exit, entryNormal, exitNormal))
        return false;
    // A hit needs entry below longestFraction; entry stays 0 when p0 starts inside the body.
    if (entry < longestFraction) {
        normal = entryNormal;
        fraction = entry;
        return true;
    }
    return false;
}
