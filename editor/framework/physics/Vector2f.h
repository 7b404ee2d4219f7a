#pragma once
// A 2D vector of two 32-bit floats, the unit of the rigid-body module. Kept an aggregate so
// callers can pass a position as a brace pair: body.setPosition({x, y}).
#include <cmath>

struct Vector2f {
    float x = 0.0f;
    float y = 0.0f;
};

inline Vector2f operator+(Vector2f a, Vector2f b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2f operator-(Vector2f a, Vector2f b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2f operator-(Vector2f a) {
    return {-a.x, -a.y};
}
inline Vector2f operator*(Vector2f a, float s) {
    return {a.x * s, a.y * s};
}
inline Vector2f& operator+=(Vector2f& a, Vector2f b) {
    a.x += b.x;
    a.y += b.y;
    return a;
}
inline Vector2f& operator-=(Vector2f& a, Vector2f b) {
    a.x -= b.x;
    a.y -= b.y;
    return a;
}
inline float dot(Vector2f a, Vector2f b) {
    return a.x * b.x + a.y * b.y;
}
inline float lengthOf(Vector2f a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}

// Orientation matrix m0..m3 = cos, sin, -sin, cos. rotate() takes a body-frame vector into the
// world, unrotate() (the transpose) a world direction into the body's frame.
inline Vector2f rotate(const float m[4], Vector2f v) {
    return {m[0] * v.x + m[1] * v.y, m[2] * v.x + m[3] * v.y};
}
inline Vector2f unrotate(const float m[4], Vector2f w) {
    return {m[0] * w.x + m[2] * w.y, m[1] * w.x + m[3] * w.y};
}
