/*
 * Checks how a camera maps world points to screen pixels, how its field of view adapts to an
 * upright screen, and which camera counts as the main one. The fixture sets a 1080 by 1920 screen
 * and creates one tagged camera before each test. Expected points are written as multiples of the
 * half extents of the view, so they land on edges and quarter lines of the screen.
 */
#include "engine/core/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

struct CameraTest : ::testing::Test {
    Engine engine;
    Camera* camera = nullptr;
    // Half the visible height and width at one unit in front, for a 60 degree view on 1080x1920.
    const float halfHeight = std::tan(glm::radians(30.0f));
    // The width follows from the height by the screen's aspect: about 0.577 * 0.5625 = 0.325.
    const float halfWidth = halfHeight * 1080.0f / 1920.0f;

    void SetUp() override {
        Application::Settings().screenWidth = 1080;
        Application::Settings().screenHeight = 1920;
        GameObject* o = GameObject::Create("cam");
        o->SetTag("MainCamera");
        camera = o->AddComponent<Camera>();
    }
};

// The depth has a much tighter tolerance because it is a distance in world units, while x and y
// are pixels, where a hundredth cannot be seen.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.z, expected.z, 0.0001f) << what;
}

TEST_F(CameraTest, WorldToScreenPointProjectsInPixelsFromTheLowerLeft) {
    // At depth 2 the view reaches twice the half extents, so the "left and down" point is half way
    // to both edges: 540 - 270 = 270 and 960 - 480 = 480. Behind the camera, dividing by the
    // negative depth flips the sign, so a point to the right lands at 270, and its depth stays
    // negative.
    const struct {
        const char* what;
        Vector3 cameraPosition;
        Vector3 cameraEuler;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {"ahead: the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {540, 960, 10}},
        {"on the right edge", {0, 0, 0}, {0, 0, 0}, {10 * halfWidth, 0, 10}, {1080, 960, 10}},
        {"half way up", {0, 0, 0}, {0, 0, 0}, {0, 5 * halfHeight, 10}, {540, 1440, 10}},
        {"left and down, nearer", {0, 0, 0}, {0, 0, 0}, {-halfWidth, -halfHeight, 2}, {270, 480, 2}},
        {"camera moved", {5, 1, -3}, {0, 0, 0}, {5, 1, 7}, {540, 960, 10}},
        {"camera turned right looks along +X", {0, 0, 0}, {0, 90, 0}, {4, 0, 0}, {540, 960, 4}},
        {"turned right: +Z lies to the left", {0, 0, 0}, {0, 90, 0}, {10, 0, 10 * halfWidth}, {0, 960, 10}},
        {"behind: mirrored through the centre", {0, 0, 0}, {0, 0, 0}, {5 * halfWidth, 0, -10}, {270, 960, -10}},
    };
    for (const auto& c : cases) {
        // Position and rotation are both set for every case, so nothing carries over from the one
        // before.
        camera->GetTransform().SetPosition(c.cameraPosition);
        camera->GetTransform().SetEulerAngles(c.cameraEuler);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, c.what);
    }
}

TEST_F(CameraTest, FittedToAWideAspectAnUprightScreenSeesAsFarToTheSidesAsAWideOne) {
    camera->horizontalFitAspect = 16.0f / 9;
    // A point on the right edge of a 16:9 screen is on the right edge of this upright one too.
    const float wideHalfWidth = halfHeight * 16 / 9;
    ExpectNear(camera->WorldToScreenPoint({10 * wideHalfWidth, 0, 10}), {1080, 960, 10}, "the wide view's edge");
    // Keeping the wide half width on a 9:16 screen needs a half height of 16/9 times 16/9, or
    // 256/81, of the original. That turns 60 degrees into about 122.5.
    EXPECT_NEAR(camera->VerticalFieldOfView(9.0f / 16), 2 * glm::degrees(std::atan(halfHeight * 256 / 81)), 1e-3f);
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(2.0f), 60) << "a screen as wide or wider keeps its field";
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    GameObject* untagged = GameObject::Create("other");
    // This camera is enabled and its object active, so only the missing tag keeps it from being
    // chosen.
    untagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetEnabled(false);
    // With the tagged camera off, the result is null and not the untagged camera, so callers must
    // be ready for no main camera.
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* second = GameObject::Create("second");
    second->SetTag("MainCamera");
    Camera* secondCamera = second->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), secondCamera);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), camera) << "the earlier object comes first";
    // The camera's own flag stays on here; the inactive object alone takes it out of the choice.
    camera->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), secondCamera);
}

}  // namespace
