/*
 * Gathers what one frame shows in 3D from the scene's components and tests items against a view.
 * The camera goes first, because the distances that rank lights and sort shapes are measured from
 * the position it leaves in the frame's view. Lights are then reduced to one directional light and
 * a few point lights, and each drawable renderer becomes an item with a single model matrix.
 * OutsideView relies on that matrix's layout: its first three columns carry the scale and its
 * fourth the centre.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

// Applied right to left: a point is scaled along the object's own axes, then rotated, then moved.
glm::mat4 WorldMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1), scale);
}

namespace {

// The unit primitive's scale for the filter's size (see MeshFilter for what size means per shape).
Vector3 ShapeScale(const MeshFilter& filter) {
    // A capsule scales evenly by its diameter so that its round ends stay round; its height
    // travels in heightOverDiameter instead. Size x 0.5 and y 2 give scale 0.5 and ratio 4, so a
    // height of 0.5 * 4 = 2.
    const Vector3 s = filter.size;
    switch (filter.shape) {
        case PrimitiveShape::Sphere: return {s.x, s.x, s.x};
        case PrimitiveShape::Capsule: return {s.x, s.x, s.x};
        case PrimitiveShape::Cylinder: return {s.x, s.y, s.x};
        case PrimitiveShape::Plane: return {s.x, 1, s.z};
        case PrimitiveShape::Box:
        case PrimitiveShape::Mesh: break;
    }
    return s;
}

void ViewFromCamera(FrameView& view, const Camera& camera, int width, int height) {
    const Transform& t = camera.GetTransform();
    view.hasCamera = true;
    view.cameraPosition = t.Position();
    // Unit scale here keeps a scaled camera object from stretching the view.
    view.view = glm::inverse(WorldMatrix(t.Position(), t.Rotation(), {1, 1, 1}));
    // The floors keep the projection finite: a window of zero height can't divide by zero, and the
    // far plane stays at least twice as far as the near one.
    const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    const float nearPlane = std::max(camera.nearClipPlane, 0.001f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane * 2);
    view.projection = glm::perspectiveLH_NO(glm::radians(camera.VerticalFieldOfView(aspect)), aspect, nearPlane, farPlane);
    // The end must be clamped before the start, which depends on it. With the default fog of 25 to
    // 90 and a far plane at 40, the end becomes 40 and the start 20, so distant shapes fade out
    // before they are clipped.
    view.fogEnd = std::min(view.fogEnd, farPlane);
    view.fogStart = std::min(view.fogStart, view.fogEnd * 0.5f);
}

}  // namespace

bool OutsideView(const DrawItem& item, const glm::mat4& viewProjection) {
    if (item.shape == PrimitiveShape::Mesh) return false;
    // The unit primitive lies within half a unit of its centre, but a capsule is longer.
    const float half = item.shape == PrimitiveShape::Capsule ? std::max(0.5f, item.heightOverDiameter * 0.5f) : 0.5f;
    // Distance from the centre to the farthest corner: 0.5 squared twice for the two horizontal
    // axes, plus the half height squared. A box gives sqrt(0.75), about 0.87; a capsule of ratio 4
    // gives sqrt(4.5), about 2.12.
    const float reach = std::sqrt(0.5f + half * half);
    const glm::mat4& m = item.model;
    // The longest axis sets the radius, so an unevenly scaled shape still fits inside its sphere.
    const float scale =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    const glm::vec4 centre = m[3];
    const float radius = reach * scale;
    // The frustum's planes are sums and differences of the matrix's rows (each facing inward).
    const glm::mat4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; axis++)
        for (float side : {1.0f, -1.0f}) {
            const glm::vec4 plane = rows[3] + side * rows[axis];
            // The planes aren't normalized, so the radius is multiplied by the normal's length
            // rather than dividing the plane by it.
            const float length = glm::length(glm::vec3(plane));
            if (length > 0 && glm::dot(plane, centre) < -radius * length) return true;
        }
    // Not proof that the item is visible: a sphere near a corner of the frustum can pass all six
    // tests from outside.
    return false;
}

DrawList BuildDrawList(int width, int height) {
    DrawList list;
    if (const Camera* camera = Camera::Main()) ViewFromCamera(list.view, *camera, width, height);
    std::vector<std::pair<float, PointLight>> points;
    for (const Light* light : GameObject::FindObjectsOfType<Light>()) {
        if (!light->Enabled()) continue;
        const float k = light->intensity;
        const Color color{light->color.r * k, light->color.g * k, light->color.b * k, 1};
        if (light->type == LightType::Point) {
            if (light->range <= 0) continue;
            const Vector3 at = light->GetTransform().Position();
            // Distance from the camera to the edge of the light's sphere, 0 inside it. A light 12
            // m away with range 10 scores 2 and goes ahead of one 5 m away with range 1, which
            // scores 4.
            const float reach = std::max(glm::length(at - list.view.cameraPosition) - light->range, 0.0f);
            points.push_back({reach, PointLight{at, color, light->range}});
            continue;
        }
        // Disabled lights were skipped above, so they can't take this single place.
        if (list.view.hasSun) continue;
        list.view.hasSun = true;
        list.view.lightDirection = glm::normalize(light->GetTransform().Forward());
        list.view.lightColor = color;
    }
    std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < points.size() && i < static_cast<size_t>(kMaxPointLights); i++)
        list.view.pointLights.push_back(points[i].second);
    std::vector<std::pair<float, DrawItem>> opaque;
    std::vector<std::pair<float, DrawItem>> translucent;
    for (const MeshRenderer* renderer : GameObject::FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->Enabled() || renderer->color.a <= 0) continue;
        const MeshFilter* filter = renderer->GetGameObject().GetComponent<MeshFilter>();
        if (!filter) continue;
        // One triangle needs three indices and three vertices of three floats.
        if (filter->shape == PrimitiveShape::Mesh && (filter->indices.size() < 3 || filter->vertices.size() < 9)) continue;
        const Transform& t = renderer->GetTransform();
        DrawItem item;
        item.shape = filter->shape;
        item.color = renderer->color;
        item.texture = renderer->texture;
        item.tiling = renderer->tiling;
        item.shininess = renderer->shininess;
        item.emissive = renderer->emissive;
        item.castShadows = renderer->castShadows;
        item.object = &renderer->GetGameObject();
        if (filter->shape == PrimitiveShape::Mesh) {
            item.mesh = filter;
            item.meshId = filter->MeshId();
        }
        if (filter->shape == PrimitiveShape::Capsule)
            item.heightOverDiameter = filter->size.x > 0 ? std::max(filter->size.y / filter->size.x, 1.0f) : 1.0f;
        // The centre offset is applied after the size, so size doesn't move it but the object's
        // scale does: centre y 1 under scale 3 lands 3 m up, whatever the size.
        item.model = WorldMatrix(t.Position(), t.Rotation(), t.LossyScale()) *
                     glm::translate(glm::mat4(1), filter->center) * glm::scale(glm::mat4(1), ShapeScale(*filter));
        const float distance = glm::length(glm::vec3(item.model[3]) - list.view.cameraPosition);
        (item.color.a >= 1 ? opaque : translucent).emplace_back(distance, item);
    }
    // Near opaque shapes first, so that the depth test spares the shading of what they hide.
    std::stable_sort(opaque.begin(), opaque.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [distance, item] : opaque) list.opaque.push_back(item);
    // Blending depends on order: each layer mixes with what is already drawn behind it, so the
    // farthest goes first.
    std::stable_sort(translucent.begin(), translucent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [distance, item] : translucent) list.translucent.push_back(item);
    for (const ParticleSystem* specks : GameObject::FindObjectsOfType<ParticleSystem>())
        if (specks->Enabled() && !specks->OnCanvas() && !specks->Particles().empty())
            list.particles.push_back({&specks->Particles(), specks->additive});
    return list;
}

}  // namespace engine
