#pragma once

// Vectors, quaternions and the easing helpers the game moves things with.
// World axes: +x right, +y up, +z forward (a left-handed frame). Angles are degrees.
// Euler angles are applied z first, then x, then y: q = qy * qx * qz.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Vec4 vec() const { return {r, g, b, a}; }
};

namespace math {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-5f;

inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Quat kIdentity{1, 0, 0, 0};

float Clamp01(float v);
float Clamp(float v, float lo, float hi);
float Lerp(float a, float b, float t);  // t clamped to 0..1
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Color Lerp(Color a, Color b, float t);
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);

// Steps at most maxDelta toward target and lands exactly on it.
float MoveTowards(float current, float target, float maxDelta);
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);

float Distance(Vec3 a, Vec3 b);
float Distance(Vec2 a, Vec2 b);
float Length(Vec3 v);
float SqrLength(Vec3 v);
// Inline: every pose written and every bone posed goes through these, many times a frame.
inline Vec3 Normalized(Vec3 v) {  // zero stays zero
    const float len = glm::length(v);
    return len > kEpsilon ? v / len : Vec3{0};
}
inline Vec2 Normalized(Vec2 v) {
    const float len = glm::length(v);
    return len > kEpsilon ? v / len : Vec2{0};
}

// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);
int FloorToInt(float v);
float Log10(float v);

// Angle wrapped to [0, 360).
float WrapAngle(float degrees);

// A turn about a unit axis, as glm::angleAxis makes it. Sine and cosine of a zero angle are that zero
// and one, so the library is not asked: most pose angles turn about one axis and leave two at zero.
inline Quat AxisTurn(float radians, Vec3 unitAxis) {
    const float half = radians * 0.5f;
    if (half == 0) return Quat(1.0f, unitAxis * half);
    return Quat(std::cos(half), unitAxis * std::sin(half));
}
// Inline, with the axes unit already: every posed bone takes one every frame.
inline Quat Euler(float x, float y, float z) {
    return AxisTurn(y * kDegToRad, kUp) * AxisTurn(x * kDegToRad, kRight) * AxisTurn(z * kDegToRad, kForward);
}
inline Quat Euler(Vec3 degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}
// Inverse of Euler(); each angle in [0, 360).
Vec3 EulerAngles(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation whose forward axis is `forward` and whose up axis leans to `up`; identity for a zero forward.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3{0, 1, 0});
// Spherical interpolation along the shortest arc; t clamped to 0..1, target normalised first.
Quat Slerp(Quat a, Quat b, float t);
inline Quat Normalized(Quat q) {
    const float len = glm::length(q);
    return len > 1e-12f ? q / len : kIdentity;
}
// Bit for bit the same (a zero and a negative zero differ; so does every NaN from every other value):
// what a write must compare to know it changes nothing.
template <class T>
requires std::is_trivially_copyable_v<T>
inline bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
float Angle(Quat a, Quat b);  // degrees between two rotations
Vec3 Rotate(Quat q, Vec3 v);

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale);

}  // namespace math
}  // namespace platform
