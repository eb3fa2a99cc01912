#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Math.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Rotations from angles are compared with the plain product of three axis turns, bit for bit:
// signed zeros included, since saved poses and replays must not drift when the fast paths are used.
Quaternion PlainEuler(float x, float y, float z) {
    auto turn = [](float degrees, Vector3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); };
    return turn(y, {0, 1, 0}) * turn(x, {1, 0, 0}) * turn(z, {0, 0, 1});
}

bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(EulerTest, GivesTheBitsOfThePlainProductOfTurns) {
    const std::vector<float> tilts{0.0f, -0.0f, 1e-30f, -1e-30f, 30.0f, -45.0f, 90.0f, 180.0f, -180.0f, 270.0f, 720.0f};
    const std::vector<float> yaws{0.0f,   -0.0f,  1e-30f, -1e-30f, 1e-45f, 90.0f, -90.0f,  180.0f, -180.0f,
                                  359.5f, 360.0f, -360.0f, 540.0f, 720.0f, 1e5f, -3e7f, 1e38f};
    for (float x : tilts)
        for (float z : tilts) {
            for (float y : yaws)
                EXPECT_TRUE(SameBits(engine::math::Euler(x, y, z), PlainEuler(x, y, z))) << x << " " << y << " " << z;
            for (float y = -1000.0f; y < 1000.0f; y += 0.73f)
                if (!SameBits(engine::math::Euler(x, y, z), PlainEuler(x, y, z))) {
                    ADD_FAILURE() << x << " " << y << " " << z;
                    return;
                }
        }
}

// The yaw alone is the angle EulerAngles gives, to the bit, also at the poles (looking straight up
// or down), where the whole turn is put into the yaw.
TEST(EulerTest, YawIsTheYOfTheEulerAngles) {
    for (float x : {0.0f, 30.0f, -60.0f, 89.99f, 90.0f, -90.0f, 135.0f, 180.0f})
        for (float y : {0.0f, 45.0f, -100.0f, 180.0f, 270.0f, 359.9f})
            for (float z : {0.0f, 15.0f, -170.0f}) {
                const Quaternion q = engine::math::Euler(x, y, z);
                const float expected = engine::math::EulerAngles(q).y;
                const float yaw = engine::math::Yaw(q);
                EXPECT_EQ(std::memcmp(&yaw, &expected, sizeof yaw), 0) << x << " " << y << " " << z;
            }
}

}  // namespace

namespace {

// Turning toward a rotation within reach lands on it exactly; farther away, it turns by the reach.
TEST(RotateTowardsTest, LandsExactlyOnATargetWithinReachAndTurnsByTheReachOtherwise) {
    const Quaternion from = engine::math::Euler(0, 10, 0);
    const struct {
        Quaternion to;
        float reach;
        float expectedAngle;  // from the start, degrees
    } cases[] = {
        {engine::math::Euler(0, 13.7f, 0), 5, 3.7f},
        {engine::math::Euler(0, 15, 0), 5, 5},
        {engine::math::Euler(20, 40, 0), 360, -1},  // -1: the target itself
        {engine::math::Euler(0, 60, 0), 5, 5},
        {from, -3, 0},
    };
    for (const auto& c : cases) {
        const Quaternion turned = engine::math::RotateTowards(from, c.to, c.reach);
        const float angle = c.expectedAngle < 0 ? engine::math::Angle(from, c.to) : c.expectedAngle;
        EXPECT_NEAR(engine::math::Angle(from, turned), angle, 1e-3f) << c.reach;
        if (engine::math::Angle(from, c.to) <= c.reach || c.expectedAngle == 0)
            EXPECT_TRUE(SameBits(turned, c.to)) << "within reach: the target itself, " << c.reach;
    }
}

}  // namespace
