/*
 * Turns navigation data into a flat triangle list and moves agents over it in straight lines. Load
 * and Build both end in Replace, which detaches the agents in use, swaps the list and attaches
 * them to the new one. NearestPoint then answers position questions by scanning that list. Update
 * steers each attached agent toward its destination, snaps it back onto the triangles and lets
 * SettleAgents end the trips that are close enough. The shared state is walkable_, three vertices
 * per triangle, and the agent slots, where a crowdIndex below 0 means the agent is not on the
 * mesh.
 */
#include "engine/navigation/NavigationWorld.h"

// Builds without Detour (see NavigationWorld.h): the walkable triangles are the mesh, agents walk
// the straight line to their destination and are kept on the triangles by snapping each step.
#if defined(THRONE_NO_DETOUR)

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/geometric.hpp>

#include "DetourNavMesh.h"  // the layout of baked tile data (declarations only)
#include "engine/core/Log.h"

namespace engine {
namespace {

// As the Detour back end.
constexpr float kArrivalTolerance = 0.05f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The point of triangle abc closest to p (Ericson, Real-Time Collision Detection, 5.1.5).
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                            const glm::vec3& c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // The corner and edge regions are tested before the interior, so the last lines run only when
    // p projects inside the triangle. Here p lies behind a along both edges.
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // vc is the unscaled weight of c; at or below zero, p lies beyond edge ab. With a (0,0,0), b
    // (4,0,0), c (0,0,4) and p (1,0,-2), d1 is 4 and d3 is -12, so the fraction is 4/16 and the
    // result (1,0,0).
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Scales the three weights to sum to 1. The weight of a is implied, so only vb and vc appear
    // below.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

bool NavigationWorld::BuildTile(const NavBuildInput&, std::vector<unsigned char>& tile) {
    // Emptied even though the call fails, so the caller cannot take bytes of an earlier bake for a
    // result.
    tile.clear();
    Log::Warning("navigation: build failed: this build has no Recast to bake a mesh with");
    return false;
}

// The ground polygons of Detour tile data (what a baked mesh file holds), as triangle fans.
bool NavigationWorld::Load(std::span<const unsigned char> tile, const NavBuildSettings&) {
    // Every rejection below returns before Replace, so a failed load leaves the current mesh and
    // its agents as they were.
    auto reject = [](const char* why) {
        Log::Warning(std::string("navigation: load failed: ") + why);
        return false;
    };
    dtMeshHeader header;
    if (tile.size() < sizeof header) return reject("no mesh data");
    // Copied out because a byte span promises no alignment for the struct; the polygons are read
    // the same way.
    std::memcpy(&header, tile.data(), sizeof header);
    // A negative count would turn into a huge size in the unsigned arithmetic below.
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION ||
        header.vertCount < 0 || header.polyCount < 0)
        return reject("the navigation mesh rejected its data");
    // Rounds up to a multiple of four, as the tile's sections are padded: 13 becomes 16, and 16
    // stays 16.
    auto align4 = [](std::size_t size) { return (size + 3) & ~std::size_t{3}; };
    const std::size_t vertsAt = align4(sizeof(dtMeshHeader));
    const std::size_t polysAt = vertsAt + align4(sizeof(float) * 3 * header.vertCount);
    if (tile.size() < polysAt + align4(sizeof(dtPoly) * header.polyCount))
        return reject("the navigation mesh rejected its data");
    // Does not check index; the polygon loop must have compared it with vertCount first.
    auto vertex = [&](unsigned short index) {
        glm::vec3 v;
        std::memcpy(&v.x, tile.data() + vertsAt + sizeof(float) * 3 * index, sizeof(float) * 3);
        return v;
    };
    std::vector<glm::vec3> walkable;
    for (int p = 0; p < header.polyCount; ++p) {
        dtPoly poly;
        std::memcpy(&poly, tile.data() + polysAt + sizeof(dtPoly) * p, sizeof poly);
        // Off-mesh connections are no ground to stand on. The count test keeps the loops below
        // within the fixed verts array.
        if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount > DT_VERTS_PER_POLYGON) continue;
        bool inRange = true;
        for (int i = 0; i < poly.vertCount; ++i) inRange &= poly.verts[i] < header.vertCount;
        if (!inRange) return reject("the navigation mesh rejected its data");
        // Detour's polygons are convex, so a fan from corner 0 covers them: four corners give
        // 0,1,2 and 0,2,3. Fewer than three corners give nothing.
        for (int i = 1; i + 1 < poly.vertCount; ++i)
            walkable.insert(walkable.end(),
                            {vertex(poly.verts[0]), vertex(poly.verts[i]), vertex(poly.verts[i + 1])});
    }
    if (walkable.empty()) return reject("no walkable polygon");
    Replace(std::move(walkable));
    return true;
}

// Attach searches walkable_, so it must run after the swap. Destinations survive the detaching and
// are snapped to the new triangles.
void NavigationWorld::Replace(std::vector<glm::vec3> walkable) {
    for (AgentSlot& slot : slots_)
        if (slot.used) Detach(slot);
    walkable_ = std::move(walkable);
    for (AgentSlot& slot : slots_)
        if (slot.used) Attach(slot);
}

bool NavigationWorld::Build(const NavBuildInput& input) {
    auto reject = [](const char* why) {
        Log::Warning(std::string("navigation: build failed: ") + why);
        return false;
    };
    const NavBuildSettings& s = input.settings;
    // Written as negated comparisons so that a NaN slope is rejected too.
    if (!(s.agentMaxSlope > 0.0f) || !(s.agentMaxSlope < 90.0f))
        return reject("build settings out of range");
    for (const glm::vec3& v : input.Vertices())
        if (!Finite(v)) return reject("geometry has a non-finite vertex");
    // A unit normal's y is the cosine of its slope, and it falls as the slope grows. A limit of 60
    // degrees gives 0.5: a face at 45 (0.71) is kept, one at 70 (0.34) is dropped.
    const float minUp = std::cos(glm::radians(s.agentMaxSlope));
    std::vector<glm::vec3> walkable;
    const auto& vertices = input.Vertices();
    const auto& indices = input.Indices();
    for (std::size_t t = 0; t < input.TriangleAreas().size(); ++t) {
        if (input.TriangleAreas()[t] != NavArea::Walkable) continue;
        const glm::vec3& a = vertices[indices[t * 3]];
        const glm::vec3& b = vertices[indices[t * 3 + 1]];
        const glm::vec3& c = vertices[indices[t * 3 + 2]];
        // The direction follows the winding, so a triangle wound to face downward has a negative y
        // and is dropped as well.
        const glm::vec3 normal = glm::cross(b - a, c - a);
        const float length = glm::length(normal);
        // Zero length means a triangle without area; testing it first avoids dividing by zero.
        if (length <= 0.0f || normal.y / length < minUp) continue;
        walkable.insert(walkable.end(), {a, b, c});
    }
    if (walkable.empty()) return reject("no walkable geometry");
    Replace(std::move(walkable));
    return true;
}

bool NavigationWorld::HasMesh() const { return !walkable_.empty(); }

void NavigationWorld::Clear() {
    // Agents keep their position and destination, so a later Replace can put them back on a mesh.
    for (AgentSlot& slot : slots_)
        if (slot.used) Detach(slot);
    walkable_.clear();
}

std::optional<glm::vec3> NavigationWorld::NearestPoint(const glm::vec3& position,
                                                       const glm::vec3& searchExtents) const {
    std::optional<glm::vec3> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 2 < walkable_.size(); i += 3) {
        const glm::vec3 point =
            ClosestOnTriangle(position, walkable_[i], walkable_[i + 1], walkable_[i + 2]);
        const glm::vec3 offset = glm::abs(point - position);
        // The extents are half sizes and each axis is tested separately: with (2, 4, 2), a point 3
        // above passes but one 3 to the side does not.
        if (offset.x > searchExtents.x || offset.y > searchExtents.y ||
            offset.z > searchExtents.z)
            continue;
        const float distance = glm::dot(point - position, point - position);
        // Squared distances order the same as real ones. On a tie the earlier triangle wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = point;
        }
    }
    return best;
}

bool NavigationWorld::FindPath(const glm::vec3& from, const glm::vec3& to,
                               std::vector<glm::vec3>& corners) const {
    // Cleared first, so a failed search leaves no old corners. A successful one holds just the two
    // snapped ends, with nothing between them examined.
    corners.clear();
    const auto start = NearestPoint(from, options_.agentSearchExtents);
    const auto end = NearestPoint(to, options_.agentSearchExtents);
    if (!start || !end) return false;
    corners = {*start, *end};
    return true;
}

bool NavigationWorld::SetDestination(AgentId id, const glm::vec3& target) {
    AgentSlot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0) return false;
    const auto point = NearestPoint(target, options_.agentSearchExtents);
    // Without ground near the target, any earlier destination stays in force.
    if (!point) return false;
    slot->destination = *point;
    // The floor lets an agent with a stopping distance of 0 still count as arrived.
    const float threshold = std::max(slot->params.stoppingDistance, kArrivalTolerance);
    if (glm::distance(slot->position, *point) <= threshold) {
        Arrive(*slot);
        return true;
    }
    slot->hasDestination = true;
    // Stays set until the next Update step; meanwhile RemainingDistance reports infinity, so a
    // caller does not read the trip as nearly done.
    slot->planning = true;
    return true;
}

void NavigationWorld::Stop(AgentId id) {
    AgentSlot* slot = Find(id);
    // The velocity is left alone: Update then aims for zero speed and the agent slows down within
    // its acceleration.
    if (slot) slot->hasDestination = false;
}

glm::vec3 NavigationWorld::GetPosition(AgentId id) const {
    const AgentSlot* slot = Find(id);
    return slot ? slot->position : glm::vec3{0.0f};
}

glm::vec3 NavigationWorld::GetVelocity(AgentId id) const {
    const AgentSlot* slot = Find(id);
    return slot && slot->crowdIndex >= 0 ? slot->velocity : glm::vec3{0.0f};
}

float NavigationWorld::RemainingDistance(AgentId id) const {
    const AgentSlot* slot = Find(id);
    // Zero also stands for an unknown agent, one off the mesh and one with no destination, not
    // just for arrival.
    if (!slot || slot->crowdIndex < 0 || !slot->hasDestination) return 0.0f;
    if (slot->planning) return std::numeric_limits<float>::infinity();
    return glm::distance(slot->position, slot->destination);
}

void NavigationWorld::Update(float dt) {
    if (walkable_.empty() || !std::isfinite(dt) || dt <= 0.0f) return;
    float step = 0.0f;
    const int steps = SubSteps(dt, step);
    for (int i = 0; i < steps; ++i) {
        for (AgentSlot& slot : slots_) {
            if (!slot.used || slot.crowdIndex < 0) continue;
            slot.planning = false;
            glm::vec3 desired{0.0f};
            if (slot.hasDestination) {
                const glm::vec3 toGoal = slot.destination - slot.position;
                const float distance = glm::length(toGoal);
                // Brake in time to stop at the goal: v² = 2 a d.
                const float speed = std::min(
                    slot.params.speed, std::sqrt(2.0f * slot.params.acceleration * distance));
                // The guard avoids dividing by zero on the goal itself. With speed 3 and
                // acceleration 8, the agent still runs at 3 with 1 left to go, but at 0.25 the
                // limit is sqrt(4) = 2.
                if (distance > 0.0f) desired = toGoal * (speed / distance);
            }
            glm::vec3 change = desired - slot.velocity;
            const float most = slot.params.acceleration * step;
            const float length = glm::length(change);
            // Limits the change of velocity, not the speed: acceleration 8 over a step of 0.05
            // allows a change of 0.4.
            if (length > most) change *= most / length;
            slot.velocity += change;
            const glm::vec3 moved = slot.position + slot.velocity * step;
            // Off the triangles the agent stays where it was, as at a wall.
            if (const auto onMesh = NearestPoint(moved, options_.agentSearchExtents))
                slot.position = *onMesh;
            else
                slot.velocity = glm::vec3{0.0f};
        }
        // Checked after every sub-step, so a long frame does not carry an agent past its goal
        // unnoticed.
        SettleAgents();
    }
}

void NavigationWorld::Attach(AgentSlot& slot) {
    slot.crowdIndex = -1;
    slot.velocity = glm::vec3{0.0f};
    if (walkable_.empty() || !slot.active) return;
    const auto placed = NearestPoint(slot.position, options_.agentSearchExtents);
    // With no ground in reach the agent stays detached but keeps its position and destination for
    // the next mesh.
    if (!placed) return;
    slot.crowdIndex = 0;  // here: on the mesh
    slot.position = *placed;
    if (!slot.hasDestination) return;
    if (const auto target = NearestPoint(slot.destination, options_.agentSearchExtents)) {
        slot.destination = *target;
        slot.planning = true;
    } else {
        slot.hasDestination = false;
    }
}

void NavigationWorld::Detach(AgentSlot& slot) {
    slot.crowdIndex = -1;
    slot.velocity = glm::vec3{0.0f};
}

void NavigationWorld::SettleAgents() {
    for (AgentSlot& slot : slots_) {
        if (!slot.used || slot.crowdIndex < 0 || !slot.hasDestination) continue;
        const float threshold = std::max(slot.params.stoppingDistance, kArrivalTolerance);
        if (glm::distance(slot.position, slot.destination) <= threshold) Arrive(slot);
    }
}

// The position is not moved onto the destination, so the agent rests wherever it came within the
// threshold.
void NavigationWorld::Arrive(AgentSlot& slot) {
    slot.hasDestination = false;
    slot.planning = false;
    slot.velocity = glm::vec3{0.0f};
}

void NavigationWorld::ApplyParams(AgentSlot&) {}  // parameters are read at every step

}  // namespace engine

#endif  // defined(THRONE_NO_DETOUR)
