/*
 * Projects world points onto the screen and finds the main camera. WorldToScreenPoint scales the
 * result of WorldToViewportPoint, which takes its vertical angle from VerticalFieldOfView, so the
 * widening for narrow screens reaches both projections.
 */
#include "engine/core/Camera.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Register.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("horizontalFitAspect", &Camera::horizontalFitAspect);
    return true;
}();

// Depth below which a point counts as lying in the camera's plane.
constexpr float kMinDepth = 1e-6f;
}  // namespace

float Camera::VerticalFieldOfView(float aspect) const {
    // The negated tests also send a NaN to the plain field of view.
    if (!(horizontalFitAspect > 0) || !(aspect > 0) || aspect >= horizontalFitAspect) return fieldOfView;
    // Widens the tangent, not the angle: 60 degrees fitted to aspect 1 on a screen of aspect 0.5
    // doubles 0.577 to 1.155, which gives about 98 degrees.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f) * horizontalFitAspect / aspect;
    return glm::degrees(2 * std::atan(tanHalf));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = GetTransform();
    const Vector3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    float depth = local.z;
    // A tiny negative depth becomes positive too, so the divisions below stay finite; the returned
    // z is still the unchanged local.z.
    if (std::fabs(depth) < kMinDepth) depth = kMinDepth;
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    const float tanHalf = std::tan(glm::radians(VerticalFieldOfView(aspect)) * 0.5f);
    // At the right edge local.x equals depth * tanHalf * aspect, which gives 1; on the axis it
    // gives 0.5.
    const float x = 0.5f + 0.5f * local.x / (depth * tanHalf * aspect);
    const float y = 0.5f + 0.5f * local.y / (depth * tanHalf);
    return {x, y, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

Camera* Camera::Main() {
    for (const auto& object : Engine::Current().Objects()) {
        // Destroyed objects can still be in the engine's list, so they are passed over first.
        if (object->IsDestroyed() || !object->CompareTag("MainCamera") || !object->ActiveInHierarchy()) continue;
        for (Camera* camera : object->GetComponents<Camera>())
            if (camera->Enabled()) return camera;
    }
    return nullptr;
}

}  // namespace engine
