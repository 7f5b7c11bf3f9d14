#include "platform/math/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace platform::math {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

template <class V>
static V MoveTowardsVec(V current, V target, float maxDelta) {
    V delta = target - current;
    float dist = glm::length(delta);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDelta;
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
    return MoveTowardsVec(current, target, maxDelta);
}
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    return MoveTowardsVec(current, target, maxDelta);
}

float Distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}
float Distance(Vec2 a, Vec2 b) {
    return glm::length(a - b);
}
float Length(Vec3 v) {
    return glm::length(v);
}
float SqrLength(Vec3 v) {
    return glm::dot(v, v);
}

int RoundToInt(float v) {
    // nearbyint follows the current rounding mode, which is round-half-even unless someone changed it.
    return static_cast<int>(std::nearbyint(v));
}

int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
float Log10(float v) {
    return std::log10(v);
}

float WrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * kDegToRad, Normalized(axis));
}

Vec3 EulerAngles(Quat q) {
    // Rows of the rotation matrix M = Ry * Rx * Rz; m[row][col].
    glm::mat3 c = glm::mat3_cast(Normalized(q));
    auto m = [&](int row, int col) { return c[col][row]; };
    float sx = std::clamp(-m(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m(0, 2), m(2, 2));
        z = std::atan2(m(1, 0), m(1, 1));
    } else {
        // Looking straight up or down: z and y turn about the same axis, so put it all on y.
        y = std::atan2(-m(2, 0), m(0, 0));
        z = 0;
    }
    return {WrapAngle(x * kRadToDeg), WrapAngle(y * kRadToDeg), WrapAngle(z * kRadToDeg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalized(forward);
    if (f == Vec3{0}) return kIdentity;
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward parallel to up: any right axis will do; keep it stable.
        r = glm::cross(std::fabs(f.y) < 0.9f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    return Normalized(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat Slerp(Quat a, Quat b, float t) {
    a = Normalized(a);
    b = Normalized(b);
    t = Clamp01(t);
    if (t != 1) return glm::slerp(a, b, t);
    // All the way, as hand goals always turn: glm's steps exactly, but with the sine of the zero angle
    // left to run known to be zero and the other sine taken once, not twice.
    Quat z = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0) {
        z = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 1 - glm::epsilon<float>()) return glm::slerp(a, b, t);
    const float angle = std::acos(cosTheta);
    const float s = std::sin(angle);
    return (0.0f * a + s * z) / s;
}

float Angle(Quat a, Quat b) {
    float d = std::min(std::fabs(glm::dot(Normalized(a), Normalized(b))), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

Vec3 Rotate(Quat q, Vec3 v) {
    return q * v;
}

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace platform::math
