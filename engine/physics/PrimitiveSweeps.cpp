#include "engine/physics/PrimitiveSweeps.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine::sweeps {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Bullet's continuous cast: close enough, the most steps, and "not moving toward it".
constexpr float kCloseEnough = 0.001f;
constexpr int kMaxSteps = 64;
constexpr float kApproaching = FLT_EPSILON;

// Where the shape's surface is nearest to p: its distance (negative inside), the normal out of
// the shape there, and the surface point.
struct Nearest {
    float distance;
    glm::vec3 normal;
    glm::vec3 point;
};

Nearest NearestOf(const Shape& shape, const glm::vec3& p) {
    glm::vec3 core;
    switch (shape.core) {
        case Shape::Core::Point:
            core = glm::vec3(0.0f);
            break;
        case Shape::Core::Segment: {
            const glm::vec3 ab = shape.b - shape.a;
            const float abab = glm::dot(ab, ab);
            const float t = abab > 0 ? std::clamp(glm::dot(p - shape.a, ab) / abab, 0.0f, 1.0f) : 0.0f;
            core = shape.a + ab * t;
            break;
        }
        case Shape::Core::Box:
            core = glm::clamp(p, -shape.half, shape.half);
            if (core == p) {
                // Inside the core: out through the nearest face.
                const glm::vec3 depth = shape.half - glm::abs(p);
                const int axis = depth.x <= depth.y && depth.x <= depth.z ? 0 : depth.y <= depth.z ? 1 : 2;
                glm::vec3 n(0.0f);
                n[axis] = p[axis] < 0 ? -1.0f : 1.0f;
                glm::vec3 face = p;
                face[axis] = n[axis] * shape.half[axis];
                return {-depth[axis] - shape.rounding, n, face + n * shape.rounding};
            }
            break;
    }
    const glm::vec3 out = p - core;
    const float length = glm::length(out);
    // At the very core of a point or segment any direction is out; up is as good as any.
    const glm::vec3 n = length > 0 ? out / length : glm::vec3(0, 1, 0);
    return {length - shape.rounding, n, core + n * shape.rounding};
}

// First t >= 0 where the ray from o along unit d comes within r of c; inf if never.
float RayBall(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r) {
    const glm::vec3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float k = glm::dot(oc, oc) - r * r;
    if (k > 0 && b > 0) return kInf;
    const float h = b * b - k;
    if (h < 0) return kInf;
    return std::max(0.0f, -b - std::sqrt(h));
}

// First t >= 0 where the ray comes within r of the segment a-b; inf if never.
float RaySegment(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, float r) {
    const glm::vec3 ba = b - a;
    const glm::vec3 oa = o - a;
    const float baba = glm::dot(ba, ba);
    const float bard = glm::dot(ba, d);
    const float baoa = glm::dot(ba, oa);
    const float qa = baba - bard * bard;
    // Along the axis (or for a point segment) only the end balls can be met first.
    if (qa > 1e-9f * std::max(baba, 1e-12f)) {
        const float qb = baba * glm::dot(d, oa) - baoa * bard;
        const float qc = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
        const float h = qb * qb - qa * qc;
        if (h < 0) return kInf;
        const float t = (-qb - std::sqrt(h)) / qa;
        const float y = baoa + t * bard;
        if (y > 0 && y < baba && t >= 0) return t;
    }
    return std::min(RayBall(o, d, a, r), RayBall(o, d, b, r));
}

// First t >= 0 where the ray enters the box of half extents h (slabs); inf if never.
float RayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h) {
    float enter = 0, leave = kInf;
    for (int i = 0; i < 3; i++) {
        if (d[i] == 0) {
            if (o[i] < -h[i] || o[i] > h[i]) return kInf;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t0 = (-h[i] - o[i]) * inv;
        float t1 = (h[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return kInf;
    }
    return enter;
}

// First t >= 0 where the ray comes within `grow` of the shape's surface; inf if never. Boxes with
// no rounding are exact; a grown box's edges are left sharp, which only matters for grazes.
float RayEnter(const glm::vec3& o, const glm::vec3& d, const Shape& shape, float grow) {
    const float r = shape.rounding + grow;
    switch (shape.core) {
        case Shape::Core::Point:
            return RayBall(o, d, glm::vec3(0.0f), r);
        case Shape::Core::Segment:
            return RaySegment(o, d, shape.a, shape.b, r);
        case Shape::Core::Box:
            return RayBox(o, d, shape.half + glm::vec3(r));
    }
    return kInf;
}

}  // namespace

std::optional<Hit> SphereCast(const glm::vec3& origin, const glm::vec3& direction, float length, float radius,
                              const Shape& shape) {
    // Fractions of the whole cast, as Bullet counts them; the shape moves toward the sphere.
    const glm::vec3 motion = direction * length;
    float lambda = 0, last = 0;
    Nearest nearest = NearestOf(shape, origin);
    float gap = nearest.distance - radius;
    for (int step = 0; gap > kCloseEnough; step++) {
        const float closing = -glm::dot(motion, nearest.normal);
        if (closing <= kApproaching) return std::nullopt;
        lambda += gap / closing;
        if (lambda > 1 || lambda < 0 || lambda <= last || step >= kMaxSteps) return std::nullopt;
        last = lambda;
        nearest = NearestOf(shape, origin + motion * lambda);
        gap = nearest.distance - radius;
    }
    if (-glm::dot(motion, nearest.normal) <= kApproaching) return std::nullopt;
    return Hit{lambda * length, nearest.normal, nearest.point};
}

std::optional<Hit> RayCast(const glm::vec3& origin, const glm::vec3& direction, float length, const Shape& shape,
                           float graze) {
    const Nearest start = NearestOf(shape, origin);
    if (start.distance <= 0) return std::nullopt;
    float t = RayEnter(origin, direction, shape, 0);
    if (!(t <= length)) {
        // A ray that starts within the graze of the surface and does not head into the shape
        // only leaves it: no touch at distance 0.
        if (start.distance <= graze && glm::dot(direction, start.normal) >= 0) return std::nullopt;
        t = RayEnter(origin, direction, shape, graze);
    }
    if (!(t <= length)) return std::nullopt;
    const glm::vec3 point = origin + direction * t;
    Nearest nearest = NearestOf(shape, point);
    // A box is hit on a face, whose normal the nearest point gives even at a sharp corner.
    if (shape.core == Shape::Core::Box && shape.rounding == 0 && nearest.distance <= 0) {
        const glm::vec3 inside = glm::clamp(point, -shape.half, shape.half);
        const glm::vec3 depth = shape.half - glm::abs(inside);
        const int axis = depth.x <= depth.y && depth.x <= depth.z ? 0 : depth.y <= depth.z ? 1 : 2;
        nearest.normal = glm::vec3(0.0f);
        nearest.normal[axis] = inside[axis] < 0 ? -1.0f : 1.0f;
    }
    return Hit{t, nearest.normal, point};
}

}  // namespace engine::sweeps
