/*
 * Builds unindexed triangle lists for the unit shapes, for a box cut into cells and for meshes
 * given by indices. Flat shapes go through Quad, while round ones are described as a profile of
 * rings that Revolve sweeps about +Y. Every path ends in Push, which fixes the vertex layout of
 * position followed by normal. The functions share no state, and each returns a mesh of its own.
 */
#include "engine/render/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/glm.hpp>

namespace engine {

namespace {

void Push(ShapeMesh& mesh, const glm::vec3& p, const glm::vec3& n) {
    mesh.vertices.insert(mesh.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

// The corners must follow the perimeter, because the quad is cut along the diagonal from a to c.
void Quad(ShapeMesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
          const glm::vec3& n) {
    for (const glm::vec3& p : {a, b, c, a, c, d}) Push(mesh, p, n);
}

ShapeMesh Box(const int cells[3] = nullptr) {
    ShapeMesh mesh;
    const float h = 0.5f;
    // Each face from its normal and two in-plane axes (by index), cut into cells along them.
    const glm::vec3 faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                   {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                   {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    // Turns an in-plane axis into its index in cells, so {0, 0, 1} picks the z count.
    auto axis = [](const glm::vec3& a) { return a.x != 0 ? 0 : a.y != 0 ? 1 : 2; };
    for (const auto& f : faces) {
        const glm::vec3 c = f[0] * h, u = f[1] * h, v = f[2] * h;
        // Without cells a face is one quad, and counts below 1 are raised to 1. Cells of 2, 1, 3
        // give 3 quads on each x face, 6 on each y face and 2 on each z face.
        const int nu = cells ? std::max(1, cells[axis(f[1])]) : 1, nv = cells ? std::max(1, cells[axis(f[2])]) : 1;
        for (int i = 0; i < nu; i++)
            for (int j = 0; j < nv; j++) {
                // Spans -1 to 1 across the face: with 4 cells, i = 1 covers -0.5 to 0.
                // Neighbouring cells work out their shared edge with the same expression, so no
                // crack opens between them.
                const float u0 = -1 + 2.0f * i / nu, u1 = -1 + 2.0f * (i + 1) / nu;
                const float v0 = -1 + 2.0f * j / nv, v1 = -1 + 2.0f * (j + 1) / nv;
                Quad(mesh, c + u * u0 + v * v0, c + u * u1 + v * v0, c + u * u1 + v * v1, c + u * u0 + v * v1, f[0]);
            }
    }
    return mesh;
}

ShapeMesh Plane() {
    ShapeMesh mesh;
    Quad(mesh, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return mesh;
}

// A surface of revolution about +Y: rings of (radius, y, normal's radial and vertical parts).
struct Ring {
    float radius, y, nr, ny;
};

// Joins each ring to the next with one quad per segment, giving (rings - 1) * segments * 6
// vertices. Where a ring has radius 0, one of the quad's two triangles has no area. A ring's
// normal parts must not both be 0, since they are normalized.
void Revolve(ShapeMesh& mesh, const std::vector<Ring>& rings, int segments) {
    const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(segments);
    for (size_t r = 0; r + 1 < rings.size(); r++) {
        const Ring& a = rings[r];
        const Ring& b = rings[r + 1];
        for (int s = 0; s < segments; s++) {
            const float c0 = std::cos(step * s), s0 = std::sin(step * s);
            const float c1 = std::cos(step * (s + 1)), s1 = std::sin(step * (s + 1));
            auto point = [](const Ring& ring, float c, float s) { return glm::vec3(ring.radius * c, ring.y, ring.radius * s); };
            auto normal = [](const Ring& ring, float c, float s) {
                return glm::normalize(glm::vec3(ring.nr * c, ring.ny, ring.nr * s));
            };
            const glm::vec3 p[4] = {point(a, c0, s0), point(a, c1, s1), point(b, c1, s1), point(b, c0, s0)};
            const glm::vec3 n[4] = {normal(a, c0, s0), normal(a, c1, s1), normal(b, c1, s1), normal(b, c0, s0)};
            for (int i : {0, 1, 2, 0, 2, 3}) Push(mesh, p[i], n[i]);
        }
    }
}

// A hemisphere's rings from its equator (at y0) toward its pole in direction sign.
void Cap(std::vector<Ring>& rings, float radius, float y0, float sign, int steps, bool fromPole) {
    std::vector<Ring> cap;
    for (int i = 0; i <= steps; i++) {
        const float a = std::numbers::pi_v<float> * 0.5f * static_cast<float>(i) / static_cast<float>(steps);
        cap.push_back({radius * std::cos(a), y0 + sign * radius * std::sin(a), std::cos(a), sign * std::sin(a)});
    }
    // The loop runs from equator to pole; reversing it lets a lower cap start at its pole and end
    // where the upper cap begins.
    if (fromPole) std::reverse(cap.begin(), cap.end());
    rings.insert(rings.end(), cap.begin(), cap.end());
}

ShapeMesh Sphere(bool coarse) {
    ShapeMesh mesh;
    std::vector<Ring> rings;
    const int steps = coarse ? 3 : 8;
    Cap(rings, 0.5f, 0, -1, steps, true);
    Cap(rings, 0.5f, 0, 1, steps, false);
    Revolve(mesh, rings, coarse ? 10 : 24);
    return mesh;
}

ShapeMesh Capsule(float heightOverDiameter, bool coarse) {
    ShapeMesh mesh;
    // A ratio of 2 gives 0.5, so the caps sit at y = -0.5 and 0.5 and the poles reach -1 and 1.
    // Ratios below 1 count as 1, which leaves a sphere.
    const float half = std::max(heightOverDiameter, 1.0f) * 0.5f - 0.5f;  // half the straight part
    std::vector<Ring> rings;
    const int steps = coarse ? 2 : 6;
    Cap(rings, 0.5f, -half, -1, steps, true);
    // The straight side needs no rings of its own: Revolve joins the lower cap's equator to the
    // upper cap's.
    Cap(rings, 0.5f, half, 1, steps, false);
    Revolve(mesh, rings, coarse ? 8 : 20);
    return mesh;
}

// Three separate sweeps, so that the rim has one normal for the side and another for the end,
// which keeps the edge sharp. In a single profile, Revolve would also add a band between the
// differing normals.
ShapeMesh Cylinder(bool coarse) {
    ShapeMesh mesh;
    const int segments = coarse ? 10 : 24;
    Revolve(mesh, {{0, -0.5f, 0, -1}, {0.5f, -0.5f, 0, -1}}, segments);  // bottom
    Revolve(mesh, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);  // side
    Revolve(mesh, {{0.5f, 0.5f, 0, 1}, {0, 0.5f, 0, 1}}, segments);      // top
    return mesh;
}

}  // namespace

// The height ratio affects capsules alone, and coarse makes no difference to Box and Plane.
ShapeMesh BuildPrimitiveMesh(PrimitiveShape shape, float heightOverDiameter, bool coarse) {
    switch (shape) {
        case PrimitiveShape::Box: return Box();
        case PrimitiveShape::Sphere: return Sphere(coarse);
        case PrimitiveShape::Capsule: return Capsule(heightOverDiameter, coarse);
        case PrimitiveShape::Cylinder: return Cylinder(coarse);
        case PrimitiveShape::Plane: return Plane();
        case PrimitiveShape::Mesh: break;
    }
    return {};
}

ShapeMesh BuildBoxMesh(int x, int y, int z) {
    const int cells[3] = {x, y, z};
    return Box(cells);
}

ShapeMesh BuildTriangleMesh(const std::vector<float>& positions, const std::vector<int>& indices, int* skipped) {
    ShapeMesh mesh;
    int left = 0;
    const long count = static_cast<long>(positions.size() / 3);
    auto at = [&](int i) { return glm::vec3(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]); };
    // Adding 2 to t, instead of subtracting it from the unsigned size, keeps an empty or very
    // short list from wrapping round.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        // Must come before at(), which reads the positions without a bounds check.
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) {
            left++;
            continue;
        }
        const glm::vec3 a = at(i0), b = at(i1), c = at(i2);
        const glm::vec3 cross = glm::cross(b - a, c - a);
        const float length = glm::length(cross);
        // The length is twice the triangle's area. Written as a negation, the test also rejects
        // NaN, which a plain "less or equal" would let through to the division.
        if (!(length > 1e-12f)) {
            left++;
            continue;
        }
        const glm::vec3 n = cross / length;
        for (const glm::vec3& p : {a, b, c}) Push(mesh, p, n);
    }
    if (skipped) *skipped = left;
    return mesh;
}

}  // namespace engine
