#pragma once

// Engine conventions: metres and seconds; +Y up, +Z forward, left-handed; Euler angles in degrees
// applied Z, then X, then Y. GLM's right-handed rotation formulas give the same numbers for these
// conventions (a positive turn about +Y takes +Z to +X, a positive turn about +X tips +Z down).
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Right{1, 0, 0};

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

namespace detail {
inline bool IsPlusZero(float v) { return v == 0 && !std::signbit(v); }
// A turn about a unit axis, computed as glm::angleAxis computes it (a unit axis normalises to
// itself, bit for bit, so it is not normalised). A turn of +0 is exactly the identity: taking it as
// such spares its sine and cosine and gives the same bits.
inline Quaternion Turn(float degrees, const Vector3& unitAxis) {
    if (IsPlusZero(degrees)) return Quaternion(1, 0, 0, 0);
    const float half = glm::radians(degrees) * 0.5f;
    return Quaternion(std::cos(half), unitAxis * std::sin(half));
}
}  // namespace detail

// Rotation from Euler angles in degrees: Z first, then X, then Y. Inline: objects set rotations
// from angles every frame. The result is the product turn(y) * turn(x) * turn(z), bit for bit. A
// turn about Y alone (x and z +0) is turn(y) times the identity, and that product is worked out:
// with a finite, non-zero sine its zero terms sum to +0 and leave the cosine and the sine as they
// are (a float's cosine is never 0), so it is (cos, +0, sin, +0); any other sine takes the product.
inline Quaternion Euler(float x, float y, float z) {
    if (detail::IsPlusZero(x) && detail::IsPlusZero(z)) {
        if (detail::IsPlusZero(y)) return Quaternion(1, 0, 0, 0);
        const float half = glm::radians(y) * 0.5f;
        const float c = std::cos(half), s = std::sin(half);
        if (s != 0 && std::isfinite(s)) return Quaternion(c, 0, s, 0);
        return Quaternion(c, Up * s) * Quaternion(1, 0, 0, 0);
    }
    return detail::Turn(y, Up) * detail::Turn(x, Right) * detail::Turn(z, Forward);
}
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

// Euler angles in degrees (each in [0, 360)) that Euler() turns back into q.
Vector3 EulerAngles(const Quaternion& q);
// EulerAngles(q).y alone, the same number, without the work for the other two angles.
float Yaw(const Quaternion& q);

// Turns +Z toward forward, keeping +Y as close to up as possible. Identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);

Quaternion AngleAxis(float degrees, const Vector3& axis);

// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

float Clamp(float value, float min, float max);
float Clamp01(float value);
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// Angle in degrees between two directions (0..180).
float AngleBetween(const Vector3& a, const Vector3& b);

}  // namespace math
}  // namespace engine
