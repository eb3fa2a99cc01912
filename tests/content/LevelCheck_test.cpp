// Every product level checked as it ships, from its scene and its baked navigation mesh, for the
// ways a level can be broken before anyone plays it: a step the player cannot walk to, a floor
// that ends without a wall, a needed thing inside a wall, a start next to the king or nose to a
// wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavigationArea.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/King.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"
#include "tests/engine/storage/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector3;

const fs::path kContent = fs::path(THRONE_SOURCE_DIR) / "content";

// How near (horizontally) the walkable mesh must come to a thing the player uses with the look
// ray (3 m from the eyes), and to a zone he walks into (his capsule's radius), metres.
constexpr float kUseReach = 2.4f;
constexpr float kZoneReach = 0.5f;
// A border edge is probed this far beyond it (the mesh keeps the agent's 0.5 m from a wall or a
// ledge): a wall stands within it, or the ground goes on there.
constexpr float kProbe = 1.0f;
constexpr float kKingDistance = 6;
constexpr float kWallAhead = 2;

std::string Where(float x, float z) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", x, z);
    return text;
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// The closest point of a convex polygon (its corners, on the ground plane) to p.
glm::vec2 Closest(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool inside = true;
    float sign = 0;
    for (size_t i = 0; i < poly.size(); i++) {
        const float c = Cross(poly[(i + 1) % poly.size()] - poly[i], p - poly[i]);
        if (c != 0) {
            if (sign != 0 && (c > 0) != (sign > 0)) inside = false;
            sign = c;
        }
    }
    if (inside) return p;
    glm::vec2 best = poly[0];
    for (size_t i = 0; i < poly.size(); i++) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float t = std::clamp(glm::dot(p - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-9f), 0.0f, 1.0f);
        const glm::vec2 q = a + (b - a) * t;
        if (glm::distance(q, p) < glm::distance(best, p)) best = q;
    }
    return best;
}

struct Box {
    Vector3 min, max;
    bool Holds(const Vector3& p) const {
        return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y && p.z > min.z && p.z < max.z;
    }
};

Box WorldBox(const engine::BoxCollider& box) {
    const engine::Transform& t = box.GetTransform();
    Box out{Vector3(1e9f), Vector3(-1e9f)};
    for (int corner = 0; corner < 8; corner++) {
        const Vector3 local = box.center + box.size * 0.5f *
                                               Vector3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const Vector3 world = t.TransformPoint(local);
        out.min = glm::min(out.min, world);
        out.max = glm::max(out.max, world);
    }
    return out;
}

// The problems of the level now loaded, whose mesh is `bake`.
std::vector<std::string> CheckLevel(const std::vector<engine::NavPolygon>& mesh) {
    std::vector<std::string> problems;
    auto* controller = GameObject::FindObjectOfType<PlayerPosition>();
    if (!controller) return {"no player"};
    GameObject& player = controller->GetGameObject();
    const Vector3 start = player.GetTransform().Position();

    std::vector<std::vector<glm::vec2>> flat;
    for (const auto& poly : mesh) {
        flat.emplace_back();
        for (const auto& c : poly.corners) flat.back().emplace_back(c.x, c.z);
    }
    auto nearestPolygon = [&](glm::vec2 p, float& distance) {
        int best = -1;
        distance = 1e9f;
        for (size_t i = 0; i < flat.size(); i++) {
            if (flat[i].size() < 3) continue;
            const float d = glm::distance(Closest(flat[i], p), p);
            if (d < distance) distance = d, best = static_cast<int>(i);
        }
        return best;
    };

    // The walkable mesh the player can reach from where he starts.
    float off = 0;
    const int first = nearestPolygon({start.x, start.z}, off);
    std::set<int> reached;
    if (first < 0 || off > 0.6f) {
        problems.push_back("the player starts off the walkable mesh at " + Where(start.x, start.z));
    } else {
        std::vector<int> frontier{first};
        while (!frontier.empty()) {
            const int p = frontier.back();
            frontier.pop_back();
            if (!reached.insert(p).second) continue;
            for (int n : mesh[static_cast<size_t>(p)].across)
                if (n >= 0 && !reached.count(n)) frontier.push_back(n);
        }
    }
    auto reachDistance = [&](glm::vec2 p) {
        float best = 1e9f;
        for (int i : reached) best = std::min(best, glm::distance(Closest(flat[static_cast<size_t>(i)], p), p));
        return best;
    };

    // What the level's steps need: its objectives and everything the player can pick up or use.
    std::vector<GameObject*> needed;
    for (const auto& o : controller->allObjectives)
        if (o) needed.push_back(o.Get());
    for (GameObject* o : GameObject::AllObjects())
        if (o->CompareTag("PickUp") && std::find(needed.begin(), needed.end(), o) == needed.end()) needed.push_back(o);

    // Solid blocks: walls, pillars, furniture (colliders that are not triggers and not walkable).
    std::vector<std::pair<GameObject*, Box>> solids;
    for (GameObject* o : GameObject::AllObjects()) {
        auto* area = o->GetComponent<engine::NavigationArea>();
        auto* box = o->GetComponent<engine::BoxCollider>();
        if (box && !box->isTrigger && area && !area->walkable) solids.emplace_back(o, WorldBox(*box));
    }

    for (GameObject* o : needed) {
        const Vector3 p = o->GetTransform().Position();
        auto* box = o->GetComponent<engine::BoxCollider>();
        const bool zone = box && box->isTrigger;
        const float reach = zone ? kZoneReach + std::min(box->size.x, box->size.z) * 0.5f : kUseReach;
        if (reachDistance({p.x, p.z}) > reach)
            problems.push_back("'" + o->Name() + "' at " + Where(p.x, p.z) +
                               " cannot be reached on the walkable mesh from the player's start");
        for (const auto& [solid, extent] : solids)
            if (solid != o && extent.Holds(p))
                problems.push_back("'" + o->Name() + "' at " + Where(p.x, p.z) + " starts inside '" + solid->Name() +
                                   "'");
    }

    // Every border of the walkable mesh stands before a wall, or the ground goes on beyond it (an
    // obstacle's edge); otherwise it is a drop with nothing to stop a fall. Sampled every 0.5 m.
    std::set<std::string> drops;
    for (size_t i = 0; i < mesh.size(); i++) {
        const auto& poly = mesh[i];
        if (poly.corners.size() < 3) continue;
        Vector3 centre(0);
        for (const auto& c : poly.corners) centre += c;
        centre /= static_cast<float>(poly.corners.size());
        for (size_t e = 0; e < poly.corners.size(); e++) {
            if (poly.across[e] >= 0) continue;
            const Vector3 a = poly.corners[e], b = poly.corners[(e + 1) % poly.corners.size()];
            Vector3 out = glm::normalize(Vector3(b.z - a.z, 0, a.x - b.x));
            if (glm::dot(out, (a + b) * 0.5f - centre) < 0) out = -out;
            const int samples = std::max(1, static_cast<int>(glm::distance(a, b) / 0.5f));
            int firstDrop = -1, lastDrop = -1;
            for (int s = 0; s < samples; s++) {
                const Vector3 m = a + (b - a) * ((s + 0.5f) / static_cast<float>(samples));
                const Vector3 knee = m + Vector3(0, 0.5f, 0);
                if (engine::Physics::Raycast(knee, out, kProbe, false, &player)) continue;
                if (engine::Physics::Raycast(knee + out * kProbe, Vector3(0, -1, 0), 1.5f, false, &player)) continue;
                if (firstDrop < 0) firstDrop = s;
                lastDrop = s;
            }
            if (firstDrop < 0) continue;
            const Vector3 from = a + (b - a) * (firstDrop / static_cast<float>(samples));
            const Vector3 to = a + (b - a) * ((lastDrop + 1) / static_cast<float>(samples));
            drops.insert(std::string(reached.count(static_cast<int>(i)) ? "where the player walks"
                                                                        : "off the player's way") +
                         ", from " + Where(from.x, from.z) + " to " + Where(to.x, to.z));
        }
    }
    for (const std::string& d : drops) problems.push_back("the walkable floor ends without a wall " + d);

    // The start: no king near, no wall before the eyes.
    for (King* king : GameObject::FindObjectsOfType<King>()) {
        const Vector3 k = king->GetTransform().Position();
        const float d = glm::distance(glm::vec2(k.x, k.z), glm::vec2(start.x, start.z));
        if (d < kKingDistance)
            problems.push_back("the player starts " + std::to_string(d).substr(0, 4) + " m from the king '" +
                               king->GetGameObject().Name() + "'");
    }
    const engine::Transform& eyes = player.GetTransform().GetChild(0);
    Vector3 ahead = eyes.Forward();
    ahead.y = 0;
    if (glm::length(ahead) > 1e-3f) {
        if (auto wall = engine::Physics::Raycast(eyes.Position(), glm::normalize(ahead), kWallAhead, false, &player))
            problems.push_back("the player starts facing '" + wall->gameObject->Name() + "' " +
                               std::to_string(wall->distance).substr(0, 4) + " m ahead");
    }
    return problems;
}

TEST(LevelCheck, EveryLevelCanBeWalkedThroughAndHasNoWayToFallOrBeStuckAtTheStart) {
    std::vector<std::string> names;
    for (const auto& name : engine::JsonFile::Read(kContent / "BuildList.json")) names.push_back(name);
    engine::Resources::AddSearchFolder(kContent);
    for (int level = 1; level <= 6; level++) {
        const std::string scene = "Level " + std::to_string(level);
        SCOPED_TRACE(scene);
        std::string error;
        const auto bake = engine::NavMeshBake::Read(kContent / (scene + ".navmesh"), error);
        ASSERT_TRUE(bake) << error;
        const std::vector<engine::NavPolygon> mesh = engine::NavMeshBake::Polygons(bake->tile);
        ASSERT_FALSE(mesh.empty());
        engine::TempDataFolder data;
        {
            engine::Engine engine;
            engine::SceneFiles::LoadBuildList(kContent, names);
            engine.Boot(level + 2);
            engine.Tick(0.02f);
            ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
            std::string all;
            for (const std::string& p : CheckLevel(mesh)) all += "\n  " + p;
            EXPECT_TRUE(all.empty()) << scene << ":" << all;
        }
        RigidbodyFirstPersonController::PlayerContOff = 0;
    }
}

}  // namespace
