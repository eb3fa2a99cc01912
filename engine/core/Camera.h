#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A perspective camera looking along its object's +Z (left-handed, +Y up), over the whole screen
// of Screen::Width() by Screen::Height() pixels. Headless nothing is drawn; projections serve
// on-screen pointers and the desktop player. Main thread only.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // When above 0: on a screen narrower than this aspect (width / height), the vertical field
    // grows so that the view is as wide as it is at this aspect; what stands at the sides of a
    // wide screen stays in sight on an upright phone.
    float horizontalFitAspect = 0;

    // The vertical field of view in degrees on a screen of that aspect.
    float VerticalFieldOfView(float aspect) const;

    // A world point in pixels: x right from the left edge, y up from the bottom edge, z its
    // distance in front of the camera along the forward axis (negative behind it). Points behind
    // the camera come out mirrored through the screen's centre, as a perspective divide gives
    // them; callers test z. A point in the camera's own plane (z = 0) is taken as just in front.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The same as fractions of the screen: (0, 0) lower left, (1, 1) upper right.
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    // The first enabled camera on an active object tagged "MainCamera", in creation order of the
    // objects; nullptr when there is none.
    static Camera* Main();
};

}  // namespace engine
