#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace engine::math {

namespace {
constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

float Wrap360(float degrees) {
    // fmod is exact and leaves a value inside (-360, 360) as it is: angles read from rotations
    // always are, and skip the call.
    float r = degrees > -360.0f && degrees < 360.0f ? degrees : std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

namespace {
// Rotation matrix R = Ry * Rx * Rz; its third row/column give the angles. glm is column-major:
// m[col][row].
struct EulerReading {
    glm::mat3 m;
    float sinX;
    bool gimbalLock;
    explicit EulerReading(const Quaternion& q)
        : m(glm::mat3_cast(q)), sinX(std::clamp(-m[2][1], -1.0f, 1.0f)), gimbalLock(std::fabs(sinX) >= 0.9999f) {}
    // At gimbal lock all of the remaining turn goes into Y.
    float Y() const { return gimbalLock ? std::atan2(-m[0][2], m[0][0]) : std::atan2(m[2][0], m[2][2]); }
    float Z() const { return gimbalLock ? 0.0f : std::atan2(m[0][1], m[1][1]); }
};
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    const EulerReading r(q);
    return {Wrap360(std::asin(r.sinX) * kRad2Deg), Wrap360(r.Y() * kRad2Deg), Wrap360(r.Z() * kRad2Deg)};
}

float Yaw(const Quaternion& q) { return Wrap360(EulerReading(q).Y() * kRad2Deg); }

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Identity();
    Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any right vector perpendicular to forward.
        r = glm::cross(Vector3(1, 0, 0), f);
        if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(glm::dot(a, b));
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Within reach: the target itself (a slerp all the way would round it).
    if (angle == 0.0f || angle <= maxDegrees) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sq = glm::dot(planeNormal, planeNormal);
    if (sq < 1e-12f) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}

float AngleBetween(const Vector3& a, const Vector3& b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

}  // namespace engine::math
