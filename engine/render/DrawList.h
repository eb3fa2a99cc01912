#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/render/ResourceId.h"

namespace engine {

class GameObject;
class MeshFilter;
struct Particle;

// A point light of the frame: where it stands, colour times intensity, and its reach in metres.
struct PointLight {
    Vector3 position{0, 0, 0};
    Color color{1, 1, 1, 1};
    float range = 10;
};

// The camera and lights of one frame. Matrices map the engine's left-handed world (+Z forward) to
// OpenGL clip space; depth runs from -1 at the near plane to 1 at the far plane.
struct FrameView {
    bool hasCamera = false;  // false: no main camera, only the sky is drawn
    glm::mat4 view{1};
    glm::mat4 projection{1};
    Vector3 cameraPosition{0, 0, 0};
    Vector3 lightDirection{0, -1, 0};  // the direction the light travels, unit length
    Color lightColor{1, 1, 1, 1};      // colour times intensity
    bool hasSun = false;               // a directional light is on: it casts shadows
    // Ambient light from the sky above and bounced off the ground below; surfaces facing between
    // get a blend, so that nothing the lights miss goes black.
    Color ambientColor{0.55f, 0.55f, 0.6f, 1};
    Color groundAmbientColor{0.4f, 0.35f, 0.3f, 1};
    // The point lights that reach nearest the camera, at most kMaxPointLights.
    std::vector<PointLight> pointLights;
    Color skyColor{0.53f, 0.68f, 0.85f, 1};
    // Fog blends toward the sky colour from fogStart to fogEnd metres from the camera.
    float fogStart = 25;
    float fogEnd = 90;
};

// One shape to draw. model maps the shape's unit primitive (see BuildPrimitiveMesh) to the world,
// the MeshFilter's center and size included. A capsule's unit primitive depends on its
// proportions: heightOverDiameter. Mesh shapes point at their MeshFilter, valid until the next
// frame runs, and name it by meshId, the key a renderer keeps its uploaded mesh under.
struct DrawItem {
    glm::mat4 model{1};
    PrimitiveShape shape = PrimitiveShape::Box;
    float heightOverDiameter = 2;
    const MeshFilter* mesh = nullptr;
    ResourceId meshId;
    Color color{1, 1, 1, 1};
    // The renderer's material (see MeshRenderer); texture names the renderer's string, valid
    // until the next frame runs.
    std::string_view texture;
    Vector2 tiling{1, 1};
    float shininess = 0;
    Color emissive{0, 0, 0, 1};
    bool castShadows = true;
    const GameObject* object = nullptr;  // the renderer's, valid until the next frame runs
};

inline constexpr int kMaxPointLights = 8;

// A ParticleSystem's specks of the frame, in world metres (see ParticleSystem), valid until the
// next frame runs. Additive ones glow (their colour added to what lies behind), the rest are
// blended by their alpha.
struct ParticleBatch {
    const std::vector<Particle>* particles = nullptr;
    bool additive = true;
};

// Everything a frame draws in 3D: opaque items from the nearest to the farthest (by their centres),
// then translucent ones (alpha below 1) from the farthest to the nearest.
struct DrawList {
    FrameView view;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> translucent;
    std::vector<ParticleBatch> particles;  // drawn last, over both
};

// The current engine's frame for a window of width by height pixels: the main camera (Camera::Main)
// seen with the window's aspect, the first enabled directional Light on an active object (its
// forward is the light's direction), the enabled point lights whose reach comes nearest the camera
// (at most kMaxPointLights), every enabled MeshRenderer on an active object with a MeshFilter, and
// every enabled ParticleSystem off the canvases with specks alive.
// Renderers with alpha 0 or a mesh without triangles are left out. Main thread only.
DrawList BuildDrawList(int width, int height);

// Whether the item lies wholly outside the view of a view-projection (a camera's, or a light's
// orthographic box): its unit primitive's bounding sphere is behind one of the six planes. A mesh
// shape is never judged outside (its vertices may lie anywhere).
bool OutsideView(const DrawItem& item, const glm::mat4& viewProjection);

// The world matrix of an object's transform: position, rotation, then its lossy scale.
glm::mat4 WorldMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

}  // namespace engine
