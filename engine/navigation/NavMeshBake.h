#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/navigation/NavBuildInput.h"

namespace engine {

// A navigation mesh built ahead of time for one scene, kept in a file beside the scene file
// ("Level 1.scene.json" -> "Level 1.navmesh"): Detour's own serialised tile data, with a hash of
// the level geometry and build settings it was made from. A scene whose geometry still has that
// hash loads the tile instead of building it.
//
// File layout, integers little-endian: the 8 bytes "TTNAVBK1", the geometry hash (8 bytes), a
// checksum of the tile data (8 bytes), the tile's size (4 bytes), the tile data.
// A ground polygon of a navigation mesh tile: its corners in order (metres, on the mesh surface)
// and, for each edge (corner i to corner i + 1, the last back to the first), the index of the
// polygon across it, or -1 where nothing walkable lies across: the mesh's border, before a wall,
// an obstacle or a ledge.
struct NavPolygon {
    std::vector<glm::vec3> corners;
    std::vector<int> across;
};

struct NavMeshBake {
    std::uint64_t geometryHash = 0;
    std::vector<unsigned char> tile;

    // Hash of everything a build depends on: vertices and obstacle boxes (to a tenth of a
    // millimetre, so float noise in the last bit does not count as a change), triangles, areas,
    // build settings, and the versions of this format and of Detour's data.
    static std::uint64_t HashOf(const NavBuildInput& input);

    // The bake file of a scene file.
    static std::filesystem::path PathFor(const std::filesystem::path& sceneFile);

    // Builds the tile from input. none (and the build's warning) when nothing can be built.
    static std::optional<NavMeshBake> Make(const NavBuildInput& input);

    // Reads a bake file. none, with why in error, when it is missing, unreadable or damaged.
    static std::optional<NavMeshBake> Read(const std::filesystem::path& file, std::string& error);
    // The ground polygons of Detour tile data such as `tile`; empty for data it cannot read.
    static std::vector<NavPolygon> Polygons(std::span<const unsigned char> tile);
    // Writes the file whole (to a temporary file renamed over it). false, with why in error.
    bool Write(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace engine
