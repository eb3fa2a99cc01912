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
    const std::vector<float> yaws{0.0f, -0.0f, 1e-30f, 90.0f, -90.0f, 180.0f, -180.0f, 359.5f, 360.0f, -360.0f, 1e5f};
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

}  // namespace
