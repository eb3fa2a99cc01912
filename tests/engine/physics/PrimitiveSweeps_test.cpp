// The physics queries sweep boxes, spheres and capsules themselves; here they are held against
// Bullet's own casts of the same shapes over many random casts.
#include "engine/physics/PrimitiveSweeps.h"

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

namespace {

using engine::sweeps::Hit;
using engine::sweeps::Shape;

glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// Keeps the nearest hit of a sweep and its normal in world space. The base class starts the
// closest fraction at 1 and hasHit() asks whether it has dropped below that, so storing the
// fraction is also what marks a hit.
struct Closest : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Bullet clips the rest of the sweep to the returned fraction, so results beyond this hit
        // are passed over.
        return r.m_hitFraction;
    }
    btVector3 normal{0, 0, 0};
};

// One shape alone in a Bullet world at a turned pose, and the same shape as the sweeps see it.
struct Target {
    std::string name;
    std::unique_ptr<btCollisionShape> bullet = nullptr;
    // The sweeps' two views of the shape: they differ for the box, whose edges are rounded by the
    // margin for spheres but sharp for rays.
    Shape forSpheres = {}, forRays = {};
};

std::vector<Target> Targets() {
    std::vector<Target> targets;
    {
        Target t{"box"};
        auto box = std::make_unique<btBoxShape>(btVector3(0.5f, 0.25f, 1.0f));
        // Must come before the extents are read: setMargin keeps the outer size and shrinks the
        // core, here to half extents 0.46, 0.21 and 0.96, which the 0.04 of rounding brings back
        // to 0.5, 0.25 and 1.
        box->setMargin(0.04f);
        t.forSpheres = {Shape::Core::Box, ToGlm(box->getHalfExtentsWithoutMargin()), {}, {}, box->getMargin()};
        t.forRays = {Shape::Core::Box, ToGlm(box->getHalfExtentsWithMargin()), {}, {}, 0};
        t.bullet = std::move(box);
        targets.push_back(std::move(t));
    }
    {
        Target t{"sphere"};
        t.bullet = std::make_unique<btSphereShape>(0.7f);
        t.forSpheres = t.forRays = {Shape::Core::Point, {}, {}, {}, 0.7f};
        targets.push_back(std::move(t));
    }
    {
        Target t{"capsule"};
        // Bullet's capsule height is the distance between the centres of the end caps, so 1.0
        // gives a segment from y = -0.5 to 0.5 and a total height of 1.6.
        t.bullet = std::make_unique<btCapsuleShape>(0.3f, 1.0f);
        t.forSpheres = t.forRays = {Shape::Core::Segment, {}, {0, -0.5f, 0}, {0, 0.5f, 0}, 0.3f};
        targets.push_back(std::move(t));
    }
    return targets;
}

// How far p is from the shape's surface (negative inside).
float SurfaceDistance(const Shape& shape, const glm::vec3& p) {
    switch (shape.core) {
        case Shape::Core::Point:
            return glm::length(p) - shape.rounding;
        case Shape::Core::Segment: {
            // The nearest point of the axis, which works because the segment runs along y. For p =
            // (0.3, 0.9, 0) t is 0.5, the distance to the axis is 0.5, and the surface is 0.2
            // away.
            const float t = std::clamp(p.y, shape.a.y, shape.b.y);
            return glm::length(p - glm::vec3(0, t, 0)) - shape.rounding;
        }
        case Shape::Core::Box: {
            const glm::vec3 q = glm::abs(p) - shape.half;
            // The first term is the distance outside, the second the depth inside, and one of them
            // is always zero. With half extents (0.5, 0.25, 1), the point (0.8, 0.65, 0) gives 0.5
            // and (0, 0.2, 0) gives -0.05.
            return glm::length(glm::max(q, glm::vec3(0.0f))) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f) -
                   shape.rounding;
        }
    }
    return 0;
}

TEST(PrimitiveSweeps, CastsAgreeWithBulletsOwnCasts) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    // Turned about a skew axis and moved off the origin, so that a mix-up of world and local space
    // shows up as disagreement.
    const btTransform pose(btQuaternion(btVector3(1, 2, 3).normalized(), 0.7f), btVector3(0.3f, -0.2f, 0.1f));
    // The fixed seed repeats the same casts in the same build, so the cast number in a failure
    // message can be found again.
    std::mt19937 random(15);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto point = [&](float size) { return glm::vec3(unit(random), unit(random), unit(random)) * size; };

    for (Target& target : Targets()) {
        SCOPED_TRACE(target.name);
        btCollisionWorld world(&dispatcher, &broadphase, &config);
        btCollisionObject object;
        object.setCollisionShape(target.bullet.get());
        object.setWorldTransform(pose);
        // The broadphase takes the object's bounds at this moment, so its shape and pose have to
        // be set first.
        world.addCollisionObject(&object);
        int hits = 0, sphereMismatches = 0, rayMismatches = 0;
        constexpr int kCasts = 1500;
        for (int i = 0; i < kCasts; i++) {
            // From somewhere around the shape toward a point near it, so that many casts graze.
            const glm::vec3 from = point(4.0f);
            const glm::vec3 direction = glm::normalize(ToGlm(pose * ToBt(point(1.2f))) - from);
            // unit + 1 runs from 0 to 2, which makes lengths of 2 to 10 and, below, radii of 0.05
            // to 0.65.
            const float length = 2.0f + 4.0f * (unit(random) + 1.0f);
            const float radius = 0.05f + 0.3f * (unit(random) + 1.0f);
            const glm::vec3 localFrom = ToGlm(pose.invXform(ToBt(from)));
            // A direction is only rotated, never translated; the transpose of a rotation is its
            // inverse. The pose has no scale, so distances along the local cast equal those in the
            // world.
            const glm::vec3 localDirection = ToGlm(pose.getBasis().transpose() * ToBt(direction));
            const glm::vec3 to = from + direction * length;

            btSphereShape sphere(radius);
            Closest reference;
            world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                                  btTransform(btQuaternion::getIdentity(), ToBt(to)), reference);
            const std::optional<Hit> ours =
                engine::sweeps::SphereCast(localFrom, localDirection, length, radius, target.forSpheres);
            if (reference.hasHit() != ours.has_value()) {
                sphereMismatches++;
            } else if (ours) {
                hits++;
                EXPECT_NEAR(ours->distance, reference.m_closestHitFraction * length, 2e-3f) << "cast " << i;
                const glm::vec3 normal = ToGlm(pose.getBasis() * ToBt(ours->normal));
                // For unit vectors a distance of 0.02 is an angle of about 1.1 degrees.
                EXPECT_NEAR(glm::distance(normal, glm::normalize(ToGlm(reference.normal))), 0.0f, 0.02f)
                    << "cast " << i;
            }

            btCollisionWorld::ClosestRayResultCallback ray(ToBt(from), ToBt(to));
            world.rayTest(ToBt(from), ToBt(to), ray);
            const std::optional<Hit> ourRay =
                engine::sweeps::RayCast(localFrom, localDirection, length, target.forRays, 1e-4f);
            if (ray.hasHit() != ourRay.has_value()) {
                rayMismatches++;
            } else if (ourRay) {
                // Bullet's ray casts stop short, within about a centimetre of the surface: on a
                // glancing ray that is some way along it. Ours is on the surface itself.
                EXPECT_GE(ourRay->distance + 2e-3f, ray.m_closestHitFraction * length) << "ray " << i;
                EXPECT_NEAR(SurfaceDistance(target.forRays, localFrom + localDirection * ourRay->distance), 0.0f, 1e-4f)
                    << "ray " << i;
            }
        }
        // Without this bound the test would pass with nothing compared if both sides kept missing;
        // more than 375 of the 1500 casts must hit on both.
        EXPECT_GT(hits, kCasts / 4) << "the casts aim near the shape";
        // Sphere casts step as Bullet's do; rays differ only where Bullet's tolerance takes a graze.
        EXPECT_LE(sphereMismatches, kCasts / 500);
        // This allows 30 disagreements in 1500 casts, against 3 for the spheres.
        EXPECT_LE(rayMismatches, kCasts / 50);
        // The broadphase outlives this world, and the object is destroyed before the world is, so
        // the object must be taken out while all three still exist.
        world.removeCollisionObject(&object);
    }
}

}  // namespace
