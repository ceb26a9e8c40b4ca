#pragma once
// The engine's spatial conventions, in one place.
//
//  - Axes: y is up, z is forward, x is right. A unit at rest faces +z.
//  - Rotations are unit quaternions. A positive angle about an axis turns by
//    the right-hand rule of glm's rotations: about +y, +z turns toward +x;
//    about +x, +z turns toward -y (the nose goes down); about +z, +x turns
//    toward +y.
//  - Euler angles are degrees, applied z first, then x, then y (roll, pitch,
//    yaw), so Euler(0, yaw, 0) is a heading and Euler(pitch, 0, 0) a tilt.
//  - Angular velocity is radians per second about the vector's axis, with the
//    same sense as above.
//  - Lengths are world units (metres); times are seconds.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline constexpr Vector3 kUp{0, 1, 0};
inline constexpr Vector3 kForward{0, 0, 1};
inline constexpr Vector3 kRight{1, 0, 0};
inline constexpr Vector3 kZero{0, 0, 0};
inline constexpr Vector3 kOne{1, 1, 1};

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// Rotation of `degrees` about `axis` (need not be normalised; zero gives identity).
inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float len = glm::length(axis);
    if (len < kEpsilon) return Identity();
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

// Euler angles in degrees, applied z, then x, then y.
inline Quaternion Euler(const Vector3& degrees) {
    return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

// The inverse of Euler(): angles in degrees, each in [0, 360).
Vector3 ToEuler(const Quaternion& q);

// The rotation that turns +z to `forward` and keeps +y as close to `up` as
// it can. A zero `forward` gives identity; `forward` parallel to `up` picks
// another up so the result stays defined.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);

// Turns `from` toward `to` by at most `maxDegrees` (negative turns away).
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// Angle between two rotations in degrees, in [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);

// Unsigned angle between two vectors in degrees, in [0, 180]; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);

// Signed angle in degrees from `from` to `to` as seen about `axis`: positive
// when the turn from `from` to `to` is a positive rotation about `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

inline Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
// Unit vector along v, or zero for a (near) zero v.
inline Vector3 Normalized(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : kZero;
}
inline Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
    Vector3 d = target - cur;
    float len = glm::length(d);
    if (len <= maxDelta || len < kEpsilon) return target;
    return cur + d / len * maxDelta;
}

// Transform matrix from translation, rotation and scale.
Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);

}  // namespace math

// Colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    bool operator==(const Color&) const = default;
};

inline Color LerpColor(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
