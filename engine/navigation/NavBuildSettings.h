#pragma once

namespace engine {

// The agent a navigation mesh is cut for, and how finely the level is voxelised. Metres, degrees.
// The defaults fit a person: 0.5 m radius, 2 m tall, 0.4 m steps, 45° slopes.
struct NavBuildSettings {
    // Clearance kept from walls, obstacles and ledges.
    float agentRadius = 0.5f;
    // Headroom a walkable surface needs.
    float agentHeight = 2.0f;
    // Tallest step walked up or down.
    float agentMaxClimb = 0.4f;
    // Steepest walkable incline, degrees (0 to 90, exclusive).
    float agentMaxSlope = 45.0f;
    // Horizontal voxel size. Smaller follows the geometry more closely and builds slower; the
    // radius clearance is rounded up to a whole number of cells.
    float cellSize = 0.125f;
    // Vertical voxel size; the climb is rounded down and the height up to whole cells. The mesh
    // surface (and so every agent position) lies up to one cell height above the real floor.
    float cellHeight = 0.05f;
    // Walkable patches smaller than this are dropped (tops of props, slivers), m².
    float minRegionArea = 0.5f;
};

}  // namespace engine
