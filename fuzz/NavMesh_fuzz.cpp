// Baked navigation mesh files: the input read as a level's ".navmesh" file, as a scene load reads
// it, and then its tile again under a sound header (a fresh checksum and size), so that damage
// the checksum would catch still reaches the tile's own checks. A tile those checks pass goes to
// Detour, which then answers queries and walks an agent across it.
#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/navigation/NavBuildSettings.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavigationWorld.h"
#include "fuzz/FuzzInput.h"

namespace {

// "TTNAVBK1", the geometry hash, the checksum and the tile's size come before the tile.
constexpr size_t kHeaderBytes = 8 + 8 + 8 + 4;

void Walk(const engine::NavMeshBake& bake) {
    engine::NavigationWorld world;
    if (!world.Load(bake.tile, engine::NavBuildSettings{})) return;
    const std::vector<engine::NavPolygon> polygons = engine::NavMeshBake::Polygons(bake.tile);
    if (polygons.empty() || polygons.front().corners.empty() || polygons.back().corners.empty()) return;
    const glm::vec3 from = polygons.front().corners.front();
    const glm::vec3 to = polygons.back().corners.front();
    std::vector<glm::vec3> corners;
    world.FindPath(from, to, corners);
    world.NearestPoint(to, glm::vec3(2.0f));
    const engine::AgentId agent = world.AddAgent(from, engine::AgentParams{});
    world.SetDestination(agent, to);
    for (int i = 0; i < 4; i++) world.Update(0.25f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto file = fuzz::FuzzInput::Write("Level.navmesh", data, size);
    if (auto bake = engine::NavMeshBake::Read(file, error)) Walk(*bake);

    // The same tile with its header made sound.
    if (size <= kHeaderBytes) return 0;
    engine::NavMeshBake repaired;
    repaired.tile.assign(data + kHeaderBytes, data + size);
    if (!repaired.Write(file, error)) return 0;
    if (auto bake = engine::NavMeshBake::Read(file, error)) Walk(*bake);
    return 0;
}
