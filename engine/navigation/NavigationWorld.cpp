/*
 * Builds a Detour navigation mesh from level geometry and walks agents over it with Detour's
 * crowd. Build runs the Recast pipeline to a tile of bytes and gives it to Load, which checks and
 * copies it for Adopt; a tile made earlier enters at Load. Adopt swaps in a new mesh, query and
 * crowd together. Agents live in slots that outlast the crowd: Detach saves an agent's position,
 * and Attach puts it into the current crowd with its goal. Update steps the crowd, and
 * SettleAgents decides after each step who has arrived.
 */
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/NavTileCheck.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "DetourAlloc.h"
#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "DetourNavMeshQuery.h"
#include "Recast.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Also the longest route FindPath can return: one that needs more polygons is cut off before its
// end polygon, and FindPath reports failure.
constexpr int kMaxPathPolys = 256;
// A straight path has at most one corner per polygon crossed, plus both ends.
constexpr int kMaxStraightPath = kMaxPathPolys + 2;
// Size of the query's search node pool. A search that runs out of nodes ends with a partial path.
constexpr int kQueryNodes = 2048;
// Detour's default filter passes a polygon only if it has at least one flag set, so polygons left
// at 0 cannot be walked on.
constexpr unsigned short kWalkFlag = 0x01;
// Without it an agent with no stopping distance would creep towards its goal forever: the crowd
// slows agents in proportion to the distance left.
constexpr float kArrivalTolerance = 0.05f;
// 16,777,216 columns: with cells of 0.1 m, a square level of about 409 m a side.
constexpr int kMaxGridCells = 4096 * 4096;
// A destination set again within this many agent radii of where the agent's path was last planned
// to moves the end of that path instead of asking for a new one (see MoveTargetInPlace).
constexpr float kInPlaceReach = 8.0f;
// How close the moved path end must come to the new target, metres across.
constexpr float kInPlaceTolerance = 1e-3f;
// Left at its defaults: any non-zero flag passes and area types cost the same. The crowd's filter
// 0, which ToCrowdParams selects, is untouched as well, so queries here and the crowd's own agree
// on what can be walked.
const dtQueryFilter& Filter() {
    static const dtQueryFilter filter;
    return filter;
}

// Keeps the first error Recast reports, for the build's warning.
class BuildContext final : public rcContext {
public:
    // The true switches logging on; without it doLog would not be called.
    BuildContext() : rcContext(true) {}
    const std::string& FirstError() const { return firstError_; }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR && firstError_.empty()) firstError_.assign(message, length);
    }

private:
    std::string firstError_;
};

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// NaN and infinity count as not positive.
bool Positive(float value) { return std::isfinite(value) && value > 0.0f; }

// Returns null when the input can be built, else the first problem as a literal that needs no
// freeing. Non-finite values have to stop here, since the grid size is computed from the vertices'
// bounds.
const char* CheckInput(const NavBuildInput& input) {
    const NavBuildSettings& s = input.settings;
    // The slope tests are written as negated comparisons so that NaN, which compares false with
    // everything, is refused too.
    if (!Positive(s.agentRadius) || !Positive(s.agentHeight) || !Positive(s.cellSize) ||
        !Positive(s.cellHeight) || !std::isfinite(s.agentMaxClimb) || s.agentMaxClimb < 0.0f ||
        !std::isfinite(s.minRegionArea) || s.minRegionArea < 0.0f || !(s.agentMaxSlope > 0.0f) ||
        !(s.agentMaxSlope < 90.0f))
        return "build settings out of range";
    bool anyWalkable = false;
    for (NavArea area : input.TriangleAreas()) anyWalkable |= area == NavArea::Walkable;
    if (!anyWalkable) return "no walkable geometry";
    for (const glm::vec3& v : input.Vertices())
        if (!Finite(v)) return "geometry has a non-finite vertex";
    for (const auto& box : input.Obstacles())
        for (const glm::vec3& corner : box.Corners())
            if (!Finite(corner)) return "an obstacle box is not finite";
    return nullptr;
}

// Convex hull of the corners' (x, z) footprint, counter-clockwise, as Recast's (x, y, z) floats.
int FootprintHull(const std::array<glm::vec3, 8>& corners, float* out) {
    // A monotone chain: sorted by x then z, the points are walked once left to right and once
    // back, dropping any that do not turn left. Equal and collinear points give a turn of 0 and go
    // as well, so the eight corners of an upright box, which coincide in pairs seen from above,
    // come out as 4 points.
    std::array<glm::vec3, 8> points = corners;
    std::sort(points.begin(), points.end(), [](const glm::vec3& a, const glm::vec3& b) {
        return a.x < b.x || (a.x == b.x && a.z < b.z);
    });
    auto turn = [](const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // Sixteen places are enough for both passes: eight points pushed on the way out and at most
    // seven on the way back.
    std::array<glm::vec3, 16> hull;
    int count = 0;
    for (int i = 0; i < 8; ++i) {
        while (count >= 2 && turn(hull[count - 2], hull[count - 1], points[i]) <= 0.0f) --count;
        hull[count++] = points[i];
    }
    // lower keeps the way back from popping the chain already found. If the first pass ends with 3
    // points, it is 4, so the third point stays as the start of the second chain.
    for (int i = 6, lower = count + 1; i >= 0; --i) {
        while (count >= lower && turn(hull[count - 2], hull[count - 1], points[i]) <= 0.0f) --count;
        hull[count++] = points[i];
    }
    --count;  // the last point repeats the first
    for (int i = 0; i < count; ++i) {
        out[i * 3 + 0] = hull[i].x;
        out[i * 3 + 1] = 0.0f;
        out[i * 3 + 2] = hull[i].z;
    }
    return count;
}

// The free function is part of the type, so the pointers below need no deleter passed in, and each
// early return of the build releases what was made so far.
template <typename T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr =
    std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield,
                                   RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Runs the Recast pipeline and returns Detour tile data (dtAlloc'd), or null with error set.
unsigned char* BuildTileData(const NavBuildInput& input, int& dataSize, std::string& error) {
    // Checked before anything is allocated; the divisions by cell size below rely on it.
    if (const char* problem = CheckInput(input)) {
        error = problem;
        return nullptr;
    }
    const NavBuildSettings& s = input.settings;
    // Float division can land a hair off a whole number of cells.
    constexpr float kSlack = 1e-3f;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes become whole cells, rounded to the cautious side: height and radius up, climb down.
    // With cells 0.2 high, a height of 1.9 is 9.5 and becomes 10, while a climb of 0.5 is 2.5 and
    // becomes 2. The slack keeps a quotient such as 10.0001 from becoming 11.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch - kSlack));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch + kSlack));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - kSlack));
    // Recast takes edge lengths in cells: 12 m is 48 cells of 0.25 m.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are counted in cells, hence the division by the cell's area: 4 square metres at 0.25 m
    // are 4 / 0.0625 = 64 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(4.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Heights are sampled every six cells, and the detail mesh may stray from the surface by one
    // cell height.
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    // One vertex array for everything: the mesh, then each obstacle box's corners.
    const auto& inputVerts = input.Vertices();
    const auto& obstacles = input.Obstacles();
    std::vector<float> verts;
    verts.reserve((inputVerts.size() + obstacles.size() * 8) * 3);
    for (const glm::vec3& v : inputVerts) verts.insert(verts.end(), {v.x, v.y, v.z});
    for (const auto& box : obstacles)
        for (const glm::vec3& c : box.Corners()) verts.insert(verts.end(), {c.x, c.y, c.z});
    const int vertCount = static_cast<int>(verts.size() / 3);

    // Walkable triangles first: where a later span overlaps an earlier one Recast keeps the
    // higher area id if their tops are close, so an obstacle rasterised before the floor would
    // hand its top the floor's walkable flag.
    std::vector<int> walkTris;
    std::vector<int> solidTris;
    const auto& indices = input.Indices();
    const auto& areas = input.TriangleAreas();
    for (std::size_t t = 0; t < areas.size(); ++t) {
        auto& target = areas[t] == NavArea::Walkable ? walkTris : solidTris;
        for (int k = 0; k < 3; ++k) target.push_back(static_cast<int>(indices[t * 3 + k]));
    }
    for (std::size_t b = 0; b < obstacles.size(); ++b) {
        // Index of this box's first corner in verts. After 100 mesh vertices, box 2 starts at 100
        // + 2 * 8 = 116. The corners were appended in the same box order above, which must stay
        // so.
        const int first = static_cast<int>(inputVerts.size() + b * 8);
        // Corner bit 0/1/2 = +x/+y/+z; every face as two triangles (winding does not matter for
        // solid, non-walkable triangles).
        static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
        for (const auto& f : kFaces)
            for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) solidTris.push_back(first + k);
    }
    const int walkCount = static_cast<int>(walkTris.size() / 3);
    const int solidCount = static_cast<int>(solidTris.size() / 3);

    // The bounds are taken over the obstacles' corners too, so a box reaching past the floor
    // enlarges the grid.
    rcCalcBounds(verts.data(), vertCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as 64-bit, since width times height can overflow an int: 70,000 by 70,000 is 4.9
    // billion.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
        error = "level too large for one tile at this cell size";
        return nullptr;
    }

    BuildContext ctx;
    // Puts Recast's own first error, when it logged one, behind the name of the step that failed.
    auto fail = [&](const char* step) -> unsigned char* {
        error = step;
        if (!ctx.FirstError().empty()) error += ": " + ctx.FirstError();
        return nullptr;
    };

    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return fail("out of memory for the heightfield");
    std::vector<unsigned char> walkAreas(walkCount, RC_NULL_AREA);
    // Marks the triangles whose upward normal is within the slope limit. Steeper ones, and those
    // wound to face down, keep the null area and are rasterised as solid.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), vertCount,
                            walkTris.data(), walkCount, walkAreas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), vertCount, walkTris.data(), walkAreas.data(),
                              walkCount, *solid, cfg.walkableClimb))
        return fail("rasterising the walkable geometry failed");
    std::vector<unsigned char> solidAreas(solidCount, RC_NULL_AREA);
    // Skipped for a level without obstacles, where the arrays are empty.
    if (solidCount > 0 &&
        !rcRasterizeTriangles(&ctx, verts.data(), vertCount, solidTris.data(), solidAreas.data(),
                              solidCount, *solid, cfg.walkableClimb))
        return fail("rasterising the obstacles failed");

    // The order matters: the first filter can turn a low solid span beside a floor into a walkable
    // one, and the other two then take away ledges and places without headroom, including any it
    // has just added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb,
                                               *solid, *compact))
        return fail("building the compact heightfield failed");
    // The compact heightfield replaces the spans, so their memory is given back before the later
    // steps allocate theirs.
    solid.reset();

    // Carve the boxes' volumes before eroding, so the radius margin is taken around them too.
    // Rasterising already blocks them; this also clears floors enclosed by a box (its inside) and
    // low boxes that the climb filter would have made walkable steps. The top gets one cell of
    // slack because span heights are rounded up.
    for (const auto& box : obstacles) {
        const std::array<glm::vec3, 8> corners = box.Corners();
        // A box may be tilted, so its lowest and highest points are looked for among all eight
        // corners.
        float bottom = corners[0].y, top = corners[0].y;
        for (const glm::vec3& c : corners) {
            bottom = std::min(bottom, c.y);
            top = std::max(top, c.y);
        }
        float hull[16 * 3];
        const int hullCount = FootprintHull(corners, hull);
        // Starting one agent height below the box also removes floor the agent could not stand on
        // beneath it: with the underside 1.5 above the floor and an agent 2 high, the cut begins
        // 0.5 under that floor. A footprint of fewer than 3 points has no area to cut.
        if (hullCount >= 3)
            rcMarkConvexPolyArea(&ctx, hull, hullCount, bottom - s.agentHeight, top + cfg.ch,
                                 RC_NULL_AREA, *compact);
    }

    // Pulls the edges back by the agent's radius, so that later the agent can be treated as a
    // point that may stand anywhere on the mesh.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact))
        return fail("eroding the walkable area failed");
    // The regions are grown from this distance field, so it has to be there first. The border size
    // of 0 fits a mesh made as one tile with no neighbours.
    if (!rcBuildDistanceField(&ctx, *compact)) return fail("building the distance field failed");
    if (!rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("building regions failed");

    ContoursPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                                      *contours))
        return fail("building contours failed");
    // Not an error to Recast: the geometry was valid, but filters, carving and erosion left no
    // floor.
    if (contours->nconts == 0) return fail("nowhere to walk");

    PolyMeshPtr polyMesh(rcAllocPolyMesh());
    if (!polyMesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polyMesh))
        return fail("building polygons failed");
    if (polyMesh->npolys == 0) return fail("nowhere to walk");
    DetailPtr detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polyMesh, *compact, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return fail("building the detail mesh failed");

    // Recast leaves the flags to its caller. Without this step the filter would turn away every
    // polygon and no query would find ground.
    for (int i = 0; i < polyMesh->npolys; ++i)
        polyMesh->flags[i] = polyMesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = polyMesh->verts;
    params.vertCount = polyMesh->nverts;
    params.polys = polyMesh->polys;
    params.polyAreas = polyMesh->areas;
    params.polyFlags = polyMesh->flags;
    params.polyCount = polyMesh->npolys;
    params.nvp = polyMesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, polyMesh->bmin);
    rcVcopy(params.bmax, polyMesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return fail("creating the navigation mesh data failed (too many vertices for one tile?)");
    return data;
}

// Near its goal, with nobody close, an agent drops the crowd's velocity sampling: that treats the
// mesh edge ahead as a wall although the mesh is already cut back by the radius, so a destination
// on an edge (beside a wall, or the closest point to an unreachable target) would keep the agent
// hovering short of it. With others close it keeps sampling, or agents sharing a goal jam.
dtCrowdAgentParams ToCrowdParams(const AgentParams& p, bool finalApproach) {
    dtCrowdAgentParams c{};
    c.radius = p.radius;
    c.height = p.height;
    c.maxAcceleration = p.acceleration;
    c.maxSpeed = p.speed;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 m around for neighbours and walls,
    // and shortens its path over up to 15 m.
    c.collisionQueryRange = p.radius * 12.0f;
    c.pathOptimizationRange = p.radius * 30.0f;
    c.separationWeight = 2.0f;
    c.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION;
    if (!finalApproach) c.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // Names the avoidance settings that Adopt tunes; the two must use the same number.
    c.obstacleAvoidanceType = 0;
    c.queryFilterType = 0;
    return c;
}

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

// A destination set again close to where the agent's path was planned to, while the agent follows
// a path that reaches its current target: the path's end slides over the mesh to the new target
// (on targetRef), keeping the path and the local boundary the crowd gathered along it. false
// when there is no such path, or the surface between the old and the new target is not open (a
// wall or an edge stops the slide short): the request then needs a new path.
bool MoveTargetInPlace(dtCrowdAgent& agent, dtPolyRef targetRef, const float* targetPos, dtNavMeshQuery& query) {
    // A last polygon other than the target's means the path is partial, ending at the closest
    // place it could reach. Sliding that end would not lead to the goal.
    if (agent.targetState != DT_CROWDAGENT_TARGET_VALID || agent.corridor.getLastPoly() != agent.targetRef)
        return false;
    // The same goal again, as from code that sets it every frame: nothing to do.
    if (agent.targetRef == targetRef && dtVequal(agent.targetPos, targetPos)) return true;
    // The slide stops at the first wall or edge, so its end is compared with what was asked. It
    // may have moved the corridor's end by then, which is why the caller must request a new path
    // after false.
    if (!agent.corridor.moveTargetPosition(targetPos, &query, &Filter()) ||
        agent.corridor.getLastPoly() != targetRef ||
        dtVdist2DSqr(agent.corridor.getTarget(), targetPos) > kInPlaceTolerance * kInPlaceTolerance)
        return false;
    agent.targetRef = targetRef;
    dtVcopy(agent.targetPos, targetPos);
    return true;
}

}  // namespace

void NavigationWorld::DetourDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavigationWorld::DetourDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}
void NavigationWorld::DetourDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

// Leaves tile empty on failure. The bytes are copied out of Detour's allocation, so the caller
// owns a plain vector that can be stored and given to Load later.
bool NavigationWorld::BuildTile(const NavBuildInput& input, std::vector<unsigned char>& tile) {
    tile.clear();
    std::string error;
    int dataSize = 0;
    unsigned char* data = BuildTileData(input, dataSize, error);
    if (!data) {
        Log::Warning("navigation: build failed: " + error);
        return false;
    }
    tile.assign(data, data + dataSize);
    dtFree(data);
    return true;
}

// A freshly built tile takes the same way through Load, and its checks, as one that was stored.
bool NavigationWorld::Build(const NavBuildInput& input) {
    std::vector<unsigned char> tile;
    return BuildTile(input, tile) && Load(tile, input.settings);
}

// Detour takes sizes as int, hence the upper limit. The current mesh, query and crowd are left as
// they are when this fails, because Adopt replaces them only after its last step that can fail.
bool NavigationWorld::Load(std::span<const unsigned char> tile, const NavBuildSettings& settings) {
    if (tile.empty() || tile.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Log::Warning("navigation: load failed: no mesh data");
        return false;
    }
    if (const std::string fault = CheckNavTile(tile); !fault.empty()) {
        Log::Warning("navigation: load failed: " + fault);
        return false;
    }
    // The mesh will release this block with dtFree, so it must come from dtAlloc; the caller's
    // bytes may go away after the call.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) {
        Log::Warning("navigation: load failed: out of memory");
        return false;
    }
    std::copy(tile.begin(), tile.end(), data);
    return Adopt(data, static_cast<int>(tile.size()), settings);
}

// Takes ownership of data whatever the result: it is freed here if the mesh does not accept it,
// and by the mesh afterwards.
bool NavigationWorld::Adopt(unsigned char* data, int dataSize, const NavBuildSettings& settings) {
    auto reject = [&](const std::string& why) {
        Log::Warning("navigation: build failed: " + why);
        return false;
    };
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return reject("out of memory");
    }
    // DT_TILE_FREE_DATA hands the block to the mesh once init succeeds. After a failed init it is
    // still ours, so it is freed here, while the later rejections must not free it again.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return reject("the navigation mesh rejected its data");
    }
    // Declared after the mesh so that a rejection destroys it first; the crowd comes last for the
    // same reason, since both hold pointers to the mesh.
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes)))
        return reject("could not set up mesh queries");
    std::unique_ptr<dtCrowd, DetourDeleter> crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(options_.maxAgents, settings.agentRadius, mesh.get()))
        return reject("could not set up the crowd");
    // Cheaper sampling than the default; plenty for a handful of agents in rooms.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoidance);

    // The agents leave while the old crowd still exists, because their positions are read from it.
    // Their goals stay in the slots, and Attach plans them anew on the new mesh.
    for (AgentSlot& slot : slots_)
        if (slot.used) Detach(slot);
    // Users go before what they use. Assigning navMesh_ first would free the old mesh under the
    // old query and crowd.
    crowd_.reset();
    navQuery_.reset();
    navMesh_ = std::move(mesh);
    navQuery_ = std::move(query);
    crowd_ = std::move(crowd);
    for (AgentSlot& slot : slots_)
        if (slot.used) Attach(slot);
    return true;
}

bool NavigationWorld::HasMesh() const { return navMesh_ != nullptr; }

// The slots stay in use with their last positions, so the ids remain valid and the agents join the
// crowd of the next mesh.
void NavigationWorld::Clear() {
    for (AgentSlot& slot : slots_)
        if (slot.used) Detach(slot);
    crowd_.reset();
    navQuery_.reset();
    navMesh_.reset();
}

std::optional<glm::vec3> NavigationWorld::NearestPoint(const glm::vec3& position,
                                                       const glm::vec3& searchExtents) const {
    if (!navQuery_) return std::nullopt;
    dtPolyRef ref = 0;
    float nearest[3];
    // Finding nothing within the extents is a success with a polygon of 0, so both are tested.
    if (dtStatusFailed(navQuery_->findNearestPoly(&position.x, &searchExtents.x, &Filter(), &ref,
                                                  nearest)) ||
        ref == 0)
        return std::nullopt;
    return ToVec(nearest);
}

// Both ends are first moved to the nearest ground within the search extents, so the corners start
// and end there and not exactly at from and to. corners is empty on failure.
bool NavigationWorld::FindPath(const glm::vec3& from, const glm::vec3& to,
                               std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (!navQuery_) return false;
    const float* extents = &options_.agentSearchExtents.x;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(navQuery_->findNearestPoly(&from.x, extents, &Filter(), &startRef, start)) ||
        dtStatusFailed(navQuery_->findNearestPoly(&to.x, extents, &Filter(), &endRef, end)) ||
        startRef == 0 || endRef == 0)
        return false;
    std::array<dtPolyRef, kMaxPathPolys> polys;
    int polyCount = 0;
    // For a goal that cannot be reached Detour succeeds with a path to the closest polygon.
    // Comparing the last polygon turns that into a failure.
    if (dtStatusFailed(navQuery_->findPath(startRef, endRef, start, end, &Filter(), polys.data(),
                                           &polyCount, kMaxPathPolys)) ||
        polyCount == 0 || polys[polyCount - 1] != endRef)
        return false;
    std::array<float, kMaxStraightPath * 3> points;
    int pointCount = 0;
    if (dtStatusFailed(navQuery_->findStraightPath(start, end, polys.data(), polyCount,
                                                   points.data(), nullptr, nullptr, &pointCount,
                                                   kMaxStraightPath)))
        return false;
    corners.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i) corners.push_back(ToVec(&points[i * 3]));
    return true;
}

void NavigationWorld::ApplyParams(AgentSlot& slot) {
    if (slot.crowdIndex < 0) return;
    const dtCrowdAgentParams crowdParams = ToCrowdParams(slot.params, slot.finalApproach);
    crowd_->updateAgentParameters(slot.crowdIndex, &crowdParams);
}

// Ends in one of three ways: the agent is already there and arrives at once, the end of its
// present path is moved, or a new path is requested. False leaves the slot's goal as it was. A new
// path is worked out over later updates, so true does not promise that the goal can be reached.
bool NavigationWorld::SetDestination(AgentId id, const glm::vec3& target) {
    AgentSlot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0) return false;
    dtPolyRef targetRef = 0;
    float targetPos[3];
    if (dtStatusFailed(navQuery_->findNearestPoly(&target.x, &options_.agentSearchExtents.x,
                                                  &Filter(), &targetRef, targetPos)) ||
        targetRef == 0)
        return false;

    const dtCrowdAgent* agent = crowd_->getAgent(slot->crowdIndex);
    // With a stopping distance of 0 the tolerance of 0.05 applies, and the squared distance is
    // compared with 0.0025.
    const float threshold = std::max(slot->params.stoppingDistance, kArrivalTolerance);
    if (dtVdistSqr(agent->npos, targetPos) <= threshold * threshold) {
        // In plain sight the path is the straight line, so the agent is already there.
        float hitTime = 0.0f;
        float hitNormal[3];
        std::array<dtPolyRef, 8> visited;
        int visitedCount = 0;
        // FLT_MAX is how raycast says that it met no wall. With a thin wall between agent and goal
        // the test fails, and the agent walks round instead of arriving through it.
        if (dtStatusSucceed(navQuery_->raycast(agent->corridor.getFirstPoly(), agent->npos,
                                               targetPos, &Filter(), &hitTime, hitNormal,
                                               visited.data(), &visitedCount,
                                               static_cast<int>(visited.size()))) &&
            hitTime == FLT_MAX) {
            slot->destination = ToVec(targetPos);
            Arrive(*slot);
            return true;
        }
    }
    // With a radius of 0.5 the reach is 4 m. It is measured from plannedTo, which in-place moves
    // leave alone, so small steps add up: a goal moving on 1 m at a time gets a new path at 5 m.
    const float reach = kInPlaceReach * slot->params.radius;
    if (!slot->hasDestination || dtVdistSqr(&slot->plannedTo.x, targetPos) > reach * reach ||
        !MoveTargetInPlace(*crowd_->getEditableAgent(slot->crowdIndex), targetRef, targetPos, *navQuery_)) {
        if (!crowd_->requestMoveTarget(slot->crowdIndex, targetRef, targetPos)) return false;
        slot->plannedTo = ToVec(targetPos);
    }
    slot->hasDestination = true;
    slot->destination = ToVec(targetPos);
    return true;
}

void NavigationWorld::Stop(AgentId id) {
    AgentSlot* slot = Find(id);
    if (!slot) return;
    // Cleared even for an agent outside the crowd, or Attach would set it walking again later.
    slot->hasDestination = false;
    if (slot->crowdIndex < 0) return;
    crowd_->resetMoveTarget(slot->crowdIndex);
    SetFinalApproach(*slot, false);
}

// For an agent outside the crowd this is the position saved by Detach or waiting to be placed; an
// unknown id gives the origin.
glm::vec3 NavigationWorld::GetPosition(AgentId id) const {
    const AgentSlot* slot = Find(id);
    if (!slot) return glm::vec3{0.0f};
    if (slot->crowdIndex < 0) return slot->position;
    return ToVec(crowd_->getAgent(slot->crowdIndex)->npos);
}

glm::vec3 NavigationWorld::GetVelocity(AgentId id) const {
    const AgentSlot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0) return glm::vec3{0.0f};
    return ToVec(crowd_->getAgent(slot->crowdIndex)->vel);
}

// Infinity while the path is still being planned, so that a caller comparing with a stopping
// distance does not take 0 for an arrival. Without a goal, and so after arriving, it is 0.
float NavigationWorld::RemainingDistance(AgentId id) const {
    const AgentSlot* slot = Find(id);
    if (!slot || slot->crowdIndex < 0 || !slot->hasDestination) return 0.0f;
    if (crowd_->getAgent(slot->crowdIndex)->targetState != DT_CROWDAGENT_TARGET_VALID)
        return std::numeric_limits<float>::infinity();
    return PathLengthLeft(slot->crowdIndex);
}

void NavigationWorld::Update(float dt) {
    if (!crowd_ || !std::isfinite(dt) || dt <= 0.0f) return;
    float step = 0.0f;
    const int steps = SubSteps(dt, step);
    // Settling after each step stops an agent that arrives partway through a long frame, before
    // the remaining steps carry it past its goal.
    for (int i = 0; i < steps; ++i) {
        crowd_->update(step, nullptr);
        SettleAgents();
    }
}

void NavigationWorld::Attach(AgentSlot& slot) {
    // Set first, so that each early return leaves the slot plainly outside the crowd; a later mesh
    // gives it another chance.
    slot.crowdIndex = -1;
    if (!crowd_ || !slot.active) return;
    const float* extents = &options_.agentSearchExtents.x;
    dtPolyRef ref = 0;
    float placed[3];
    if (dtStatusFailed(
            navQuery_->findNearestPoly(&slot.position.x, extents, &Filter(), &ref, placed)) ||
        ref == 0)
        return;
    slot.finalApproach = false;
    const dtCrowdAgentParams params = ToCrowdParams(slot.params, false);
    const int index = crowd_->addAgent(placed, &params);
    if (index < 0) return;
    // The crowd looks for ground again with its own search extents and accepts the agent even if
    // it finds none. Such an agent would not move, so it is taken out.
    if (crowd_->getAgent(index)->state != DT_CROWDAGENT_STATE_WALKING) {
        crowd_->removeAgent(index);
        return;
    }
    slot.crowdIndex = index;
    slot.position = ToVec(placed);
    // Takes up the goal kept from before the mesh changed or the agent was off. It is snapped to
    // the present mesh, and dropped when there is no ground near it.
    if (!slot.hasDestination) return;
    dtPolyRef targetRef = 0;
    float targetPos[3];
    if (dtStatusSucceed(navQuery_->findNearestPoly(&slot.destination.x, extents, &Filter(),
                                                   &targetRef, targetPos)) &&
        targetRef != 0 && crowd_->requestMoveTarget(index, targetRef, targetPos)) {
        slot.destination = ToVec(targetPos);
        slot.plannedTo = slot.destination;
    } else {
        slot.hasDestination = false;
    }
}

void NavigationWorld::Detach(AgentSlot& slot) {
    if (slot.crowdIndex < 0) return;
    // Must be read before removeAgent, after which the crowd may give the index to another agent.
    slot.position = ToVec(crowd_->getAgent(slot.crowdIndex)->npos);
    crowd_->removeAgent(slot.crowdIndex);
    slot.crowdIndex = -1;
}

void NavigationWorld::SettleAgents() {
    for (AgentSlot& slot : slots_) {
        if (!slot.used || slot.crowdIndex < 0 || !slot.hasDestination) continue;
        const dtCrowdAgent* agent = crowd_->getAgent(slot.crowdIndex);
        // The crowd has given up on the target or has none, so the slot must not go on reporting a
        // goal.
        if (agent->targetState == DT_CROWDAGENT_TARGET_FAILED ||
            agent->targetState == DT_CROWDAGENT_TARGET_NONE) {
            slot.hasDestination = false;
            continue;
        }
        // The path is still being planned; the corridor does not lead to the new target yet.
        if (agent->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        // The straight line is never longer than the path: a cheap test that skips most agents.
        const float lineSqr = dtVdistSqr(agent->npos, agent->corridor.getTarget());
        // Where the crowd starts slowing agents down for the goal.
        const float approach = 2.0f * slot.params.radius;
        // For a radius of 0.5, approach is 1 m and this is 2 m. An agent 0.8 m from its goal whose
        // nearest neighbour is 3 m off (0.64 < 1, 9 >= 4) goes into its final approach; with one
        // at 1.5 m (2.25 < 4) it does not.
        const float personalSpace = 4.0f * slot.params.radius;
        // Neighbours come sorted by squared distance.
        const bool crowded =
            agent->nneis > 0 && agent->neis[0].dist < personalSpace * personalSpace;
        SetFinalApproach(slot, lineSqr < approach * approach && !crowded);
        const float threshold = std::max(slot.params.stoppingDistance, kArrivalTolerance);
        if (lineSqr > threshold * threshold) continue;
        // Being near in a straight line is not enough, as the goal may lie behind a wall; the
        // length along the path decides.
        if (PathLengthLeft(slot.crowdIndex) <= threshold) Arrive(slot);
    }
}

// Changes the crowd's copy of the parameters only when the state changes, as SettleAgents asks for
// it at every step. The agent must be in the crowd.
void NavigationWorld::SetFinalApproach(AgentSlot& slot, bool on) {
    if (slot.finalApproach == on) return;
    slot.finalApproach = on;
    const dtCrowdAgentParams params = ToCrowdParams(slot.params, on);
    crowd_->updateAgentParameters(slot.crowdIndex, &params);
}

// The goal is gone from the slot and the crowd afterwards, so the agent stands free until the next
// SetDestination. Avoidance goes back on, so it can still make room for others.
void NavigationWorld::Arrive(AgentSlot& slot) {
    slot.hasDestination = false;
    crowd_->resetMoveTarget(slot.crowdIndex);
    SetFinalApproach(slot, false);
    dtCrowdAgent* agent = crowd_->getEditableAgent(slot.crowdIndex);
    // resetMoveTarget alone lets the agent coast to a halt at its acceleration, past the goal.
    dtVset(agent->vel, 0.0f, 0.0f, 0.0f);
    dtVset(agent->nvel, 0.0f, 0.0f, 0.0f);
    dtVset(agent->dvel, 0.0f, 0.0f, 0.0f);
    agent->desiredSpeed = 0.0f;
}

// Pulls the corridor into a straight path with corners and adds up its pieces: 3 m to a corner and
// 4 m beyond it are 7, where the straight line might be 5. If that fails, the straight line is the
// answer, which can be too short but not too long.
float NavigationWorld::PathLengthLeft(int crowdIndex) const {
    const dtCrowdAgent* agent = crowd_->getAgent(crowdIndex);
    const dtPathCorridor& corridor = agent->corridor;
    std::array<float, kMaxStraightPath * 3> points;
    int pointCount = 0;
    if (dtStatusFailed(navQuery_->findStraightPath(agent->npos, corridor.getTarget(),
                                                   corridor.getPath(), corridor.getPathCount(),
                                                   points.data(), nullptr, nullptr, &pointCount,
                                                   kMaxStraightPath)) ||
        pointCount == 0)
        return dtVdist(agent->npos, corridor.getTarget());
    float length = 0.0f;
    for (int i = 1; i < pointCount; ++i) length += dtVdist(&points[(i - 1) * 3], &points[i * 3]);
    return length;
}

}  // namespace engine
