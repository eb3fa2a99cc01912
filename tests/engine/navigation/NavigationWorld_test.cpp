/*
 * Builds small rooms from boxes and triangles, turns them into navigation meshes and checks paths
 * and agents on them against hand-computed geometry. Most tests follow one order: fill a
 * NavBuildInput, Build the world, AddAgent, SetDestination, then call Update in fixed steps, since
 * a new path and its length are known after the next Update. Helpers supply the shared walled
 * room, plane geometry for judging whether a move went through the wall, and a loop that steps a
 * world until an agent has no path. The remaining tests cover what outlasts a stop, a warp, a
 * deactivation, a rebuild or a failed build, and how stale handles behave.
 */
#include "engine/navigation/NavigationWorld.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::AgentId;
using engine::AgentParams;
using engine::NavArea;
using engine::NavBuildInput;
using engine::NavigationWorld;

namespace {

// Seconds per Update. Loop counts below convert through it: 25 updates are 0.5 s, 75 are 1.5 s.
constexpr float kStep = 0.02f;
// The room: a 20 x 20 m floor (top at y = 0) split by a 0.4 m thick, 3 m tall wall along x = 0
// that runs from z = -10 to z = kWallEndZ, leaving a 4 m gap at the +z end.
constexpr float kWallEndZ = 6.0f;
constexpr float kWallHalfThickness = 0.2f;
// Start and goal face each other across the wall: the straight line between them meets x = 0 at z
// = -4, well short of the wall's end, so a valid route has to detour.
const glm::vec3 kStart{-6.0f, 0.0f, -4.0f};
const glm::vec3 kGoal{6.0f, 0.0f, -4.0f};

// The centre is that of the walking surface, not of the box: the box is lowered by its 0.25 m half
// height so that its top lands on centre.y. half.y is ignored.
void AddFloor(NavBuildInput& input, glm::vec3 centre = {0, 0, 0}, glm::vec3 half = {10, 0, 10}) {
    input.AddBox(centre + glm::vec3{0.0f, -0.25f, 0.0f}, {half.x, 0.25f, half.z});
}

enum class WallShape { AxisAligned, YawedBox };

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of WallShape.
void PrintTo(WallShape shape, std::ostream* out) {
    *out << (shape == WallShape::AxisAligned ? "axis-aligned wall" : "yawed wall box");
}

NavBuildInput WallRoom(WallShape shape) {
    NavBuildInput input;
    AddFloor(input);
    // With the wall ending at z = 6 the centre is (6 - 10) / 2 = -2 and the half length (6 + 10) /
    // 2 = 8, which spans z = -10 to 6. Both shapes use these numbers, so they must yield the same
    // room.
    const glm::vec3 centre{0.0f, 1.5f, (kWallEndZ - 10.0f) / 2.0f};
    const float halfLength = (kWallEndZ + 10.0f) / 2.0f;
    if (shape == WallShape::AxisAligned) {
        input.AddBox(centre, {kWallHalfThickness, 1.5f, halfLength}, glm::identity<glm::quat>(),
                     NavArea::Obstacle);
    } else {
        // The same wall described along its own x axis, turned a quarter about +Y.
        input.AddBox(centre, {halfLength, 1.5f, kWallHalfThickness},
                     glm::angleAxis(glm::radians(90.0f), glm::vec3{0, 1, 0}), NavArea::Obstacle);
    }
    return input;
}

// True when the segment a-b passes through the wall's plane (x = 0) where the wall stands.
bool CrossesWall(glm::vec3 a, glm::vec3 b) {
    // Ends on the same side cannot cross; x = 0 itself counts as the positive side. Past this line
    // the two x values differ, so the division below is defined.
    if ((a.x < 0.0f) == (b.x < 0.0f) || a.x == b.x) return false;
    // Fraction of the segment at which x reaches 0. From (-6, -4) to (6, -4) in x and z, t = 6 /
    // 12 = 0.5 and z = -4, which is below 6 and so a crossing.
    const float t = -a.x / (b.x - a.x);
    const float z = a.z + (b.z - a.z) * t;
    return z < kWallEndZ;
}

// Tests the wall's footprint, grown by the margin at its sides and its free end. No lower z bound
// is needed because the wall runs to the floor's edge at z = -10.
bool InsideWall(glm::vec3 p, float margin) {
    return std::abs(p.x) < kWallHalfThickness + margin && p.z < kWallEndZ + margin;
}

// Leaves height out, so a point on the mesh can be compared with one given at y = 0 even if the
// mesh surface lies slightly above the floor.
float Distance2D(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2{a.x - b.x, a.z - b.z}); }

// Steps until the agent loses its path or the time runs out; returns the seconds taken (or
// infinity), calling check(previous, current) after every step.
template <typename Check>
float WalkUntilStopped(NavigationWorld& world, AgentId id, float maxSeconds, Check check) {
    // The path is tested after the step, so an agent that has none on entry still gets one Update
    // and the result is 0.02 rather than 0. A timeout gives infinity, which fails a caller's "less
    // than maxSeconds" check.
    for (float t = 0.0f; t < maxSeconds; t += kStep) {
        const glm::vec3 before = world.GetPosition(id);
        world.Update(kStep);
        check(before, world.GetPosition(id));
        if (!world.HasPath(id)) return t + kStep;
    }
    return std::numeric_limits<float>::infinity();
}

float WalkUntilStopped(NavigationWorld& world, AgentId id, float maxSeconds) {
    return WalkUntilStopped(world, id, maxSeconds, [](glm::vec3, glm::vec3) {});
}

class NavigationWallRoom : public ::testing::TestWithParam<WallShape> {
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can rely
    // on a built mesh.
    void SetUp() override { ASSERT_TRUE(world_.Build(WallRoom(GetParam()))); }
    NavigationWorld world_;
};

TEST_P(NavigationWallRoom, PathTurnsBeyondTheWallEnd) {
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(world_.FindPath(kStart, kGoal, corners));
    // Start, at least one bend and goal: two corners would mean a straight line through the wall.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(Distance2D(corners.front(), kStart), 0.01f);
    EXPECT_LT(Distance2D(corners.back(), kGoal), 0.01f);
    bool turnsBeyondEnd = false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The bend must clear the end of the wall at z = 6 by more than 0.3 m, because the mesh
        // edge is held off the wall by the agent radius. A corner at the bare wall end would not
        // count.
        turnsBeyondEnd |= corners[i].z > kWallEndZ + 0.3f;
        if (i > 0) {
            EXPECT_FALSE(CrossesWall(corners[i - 1], corners[i])) << "segment " << i;
        }
    }
    EXPECT_TRUE(turnsBeyondEnd);
}

TEST_P(NavigationWallRoom, AgentGoesAroundTheWallAndStopsWithinItsStoppingDistance) {
    AgentParams params;
    params.stoppingDistance = 0.5f;
    const AgentId agent = world_.AddAgent(kStart, params);
    ASSERT_TRUE(world_.IsOnMesh(agent));
    ASSERT_TRUE(world_.SetDestination(agent, kGoal));
    EXPECT_TRUE(world_.HasPath(agent));
    // The destination is accepted and HasPath is already true, but the length stays infinite until
    // an Update has planned the route.
    EXPECT_EQ(world_.RemainingDistance(agent), std::numeric_limits<float>::infinity());

    // Plans the route. Rounding the wall end at (0, 6) takes at least 2 x sqrt(6² + 10²), about
    // 23.3 m, hence the bound of 20 below.
    world_.Update(kStep);
    // Around the wall end and back: well over the 12 m straight line.
    EXPECT_GT(world_.RemainingDistance(agent), 20.0f);

    float fastest = 0.0f;
    // Checks each step rather than the end state, so a shortcut through the wall is caught where
    // it happens. The position may come as near as half a radius to the wall before the check
    // fails, which leaves slack for the rounding of the mesh edge.
    const float took = WalkUntilStopped(world_, agent, 30.0f, [&](glm::vec3 from, glm::vec3 to) {
        EXPECT_FALSE(CrossesWall(from, to)) << "from " << from.x << "," << from.z;
        EXPECT_FALSE(InsideWall(to, params.radius * 0.5f)) << "at " << to.x << "," << to.z;
        fastest = std::max(fastest, glm::length(world_.GetVelocity(agent)));
    });
    ASSERT_LT(took, 30.0f) << "never arrived";
    EXPECT_LE(fastest, params.speed + 1e-3f);

    const glm::vec3 stoppedAt = world_.GetPosition(agent);
    // Stopped as soon as it came within the distance, not at the goal itself.
    EXPECT_LE(Distance2D(stoppedAt, kGoal), params.stoppingDistance + 1e-3f);
    // With a stopping distance of 0.5 the agent must rest between about 0.4 and 0.5 m from the
    // goal. The lower bound fails if it coasts on after its path has ended.
    EXPECT_GT(Distance2D(stoppedAt, kGoal), params.stoppingDistance - 0.1f);
    EXPECT_GE(stoppedAt.y, 0.0f);
    // The mesh is built from voxels, so its surface may sit up to one cell height above the real
    // floor.
    EXPECT_LE(stoppedAt.y, engine::NavBuildSettings{}.cellHeight + 1e-3f);
    EXPECT_EQ(world_.GetVelocity(agent), glm::vec3(0.0f));
    EXPECT_EQ(world_.RemainingDistance(agent), 0.0f);
    // Asking again every frame, as a chasing component would, must not start it creeping.
    for (int i = 0; i < 100; ++i) {
        // A request already satisfied succeeds without creating a path: true here and false from
        // HasPath belong together.
        EXPECT_TRUE(world_.SetDestination(agent, kGoal));
        EXPECT_FALSE(world_.HasPath(agent));
        world_.Update(kStep);
    }
    EXPECT_LT(glm::distance(world_.GetPosition(agent), stoppedAt), 1e-4f) << "drifted";
}

INSTANTIATE_TEST_SUITE_P(Walls, NavigationWallRoom,
                         ::testing::Values(WallShape::AxisAligned, WallShape::YawedBox),
                         [](const auto& info) {
                             // Becomes part of the test name, where GoogleTest accepts only
                             // letters, digits and underscores, so the spaced wording of PrintTo
                             // cannot be reused.
                             return info.param == WallShape::AxisAligned ? "AxisAligned"
                                                                         : "YawedBox";
                         });

TEST(NavigationWorld, ObstacleBoxesAreCarvedWithTheAgentRadius) {
    struct Case {
        const char* name;
        float height;
        NavArea area;
        bool topWalkable;
    };
    // A 4 x 4 m block in the middle of the floor, its side at x = 2.
    const Case cases[] = {
        {"tall obstacle", 1.0f, NavArea::Obstacle, false},
        {"obstacle low enough to step on", 0.3f, NavArea::Obstacle, false},
        {"walkable block of the same height", 0.3f, NavArea::Walkable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavBuildInput input;
        AddFloor(input);
        input.AddBox({0.0f, c.height / 2.0f, 0.0f}, {2.0f, c.height / 2.0f, 2.0f},
                     glm::identity<glm::quat>(), c.area);
        NavigationWorld world;
        ASSERT_TRUE(world.Build(input));

        // The search reaches 0.15 m up and down. For the 0.3 m block that is y = 0.15 to 0.45,
        // which leaves out the floor at y = 0, so a hit can only come from the block's top.
        const auto onTop = world.NearestPoint({0.0f, c.height, 0.0f}, {0.2f, 0.15f, 0.2f});
        EXPECT_EQ(onTop.has_value(), c.topWalkable);
        if (c.area == NavArea::Obstacle) {
            // From inside the block the nearest floor is past its side plus the radius, less the
            // voxel and outline rounding.
            const auto beside = world.NearestPoint({1.5f, 0.0f, 0.0f}, {1.5f, 1.0f, 0.2f});
            ASSERT_TRUE(beside.has_value());
            // The search covers x = 0 to 3 and the threshold is 2.3. Floor carved only to the
            // block's side would answer with about 2.0 and fail.
            EXPECT_GT(beside->x, 2.0f + 0.5f - 0.2f);
        }
    }
}

TEST(NavigationWorld, SetDestinationRefusesWhatIsNotOnTheMesh) {
    NavigationWorld world;
    ASSERT_TRUE(world.Build(WallRoom(WallShape::AxisAligned)));
    const AgentId onMesh = world.AddAgent(kStart, {});
    // Far outside the floor, which ends at 10 in x and z. The agent still gets a handle; it is
    // merely not on the mesh.
    const AgentId offMesh = world.AddAgent({40.0f, 0.0f, 40.0f}, {});
    // Stands on valid floor, so its refusal below can only come from being inactive.
    const AgentId inactive = world.AddAgent(kGoal, {});
    world.SetAgentActive(inactive, false);
    ASSERT_TRUE(world.IsOnMesh(onMesh));
    EXPECT_FALSE(world.IsOnMesh(offMesh));

    struct Case {
        const char* name;
        AgentId agent;
        glm::vec3 target;
    };
    const Case cases[] = {
        {"target beyond the floor", onMesh, {30.0f, 0.0f, 0.0f}},
        {"target far above the floor", onMesh, {-6.0f, 8.0f, 0.0f}},
        {"agent off the mesh", offMesh, kGoal},
        {"inactive agent", inactive, kStart},
        {"empty id", AgentId{}, kGoal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also runs for the empty id, so GetPosition has to accept a handle that names no agent
        // and give the same answer before and after the Update.
        const glm::vec3 before = world.GetPosition(c.agent);
        EXPECT_FALSE(world.SetDestination(c.agent, c.target));
        EXPECT_FALSE(world.HasPath(c.agent));
        world.Update(0.5f);
        EXPECT_EQ(world.GetPosition(c.agent), before);
    }
}

TEST(NavigationWorld, UnreachableTargetsHaveNoPathButAgentsGetAsCloseAsTheyCan) {
    // Two floors with a 3 m gap between them.
    NavBuildInput input;
    // This floor spans x = -11.5 to -1.5 and the next one 1.5 to 11.5.
    AddFloor(input, {-6.5f, 0.0f, 0.0f}, {5.0f, 0.0f, 5.0f});
    AddFloor(input, {6.5f, 0.0f, 0.0f}, {5.0f, 0.0f, 5.0f});
    NavigationWorld world;
    ASSERT_TRUE(world.Build(input));
    const glm::vec3 west{-6.0f, 0.0f, 0.0f};
    const glm::vec3 east{6.0f, 0.0f, 0.0f};
    std::vector<glm::vec3> corners;
    // FindPath is strict: an end that cannot be reached yields false and no corners, not a partial
    // route. SetDestination below is lenient and accepts the same target, because it lies on the
    // mesh.
    EXPECT_FALSE(world.FindPath(west, east, corners));
    EXPECT_TRUE(corners.empty());

    const AgentId agent = world.AddAgent(west, {});
    ASSERT_TRUE(world.SetDestination(agent, east));
    // Keeps the maximum over the whole walk, so stepping out over the gap and back would be
    // noticed even if the final position is right. The initial value lies below any x on either
    // floor.
    float furthestEast = -100.0f;
    const float took = WalkUntilStopped(world, agent, 30.0f, [&](glm::vec3, glm::vec3 to) {
        furthestEast = std::max(furthestEast, to.x);
    });
    ASSERT_LT(took, 30.0f);
    // The west floor ends at x = -1.5, less the radius margin.
    EXPECT_NEAR(world.GetPosition(agent).x, -2.0f, 0.2f);
    EXPECT_LT(furthestEast, -1.5f);
}

TEST(NavigationWorld, ZeroDeltaAndInactiveAgentsMoveNothing) {
    NavigationWorld world;
    ASSERT_TRUE(world.Build(WallRoom(WallShape::AxisAligned)));
    const AgentId walker = world.AddAgent(kStart, {});
    const AgentId paused = world.AddAgent({-6.0f, 0.0f, 4.0f}, {});
    const glm::vec3 pausedGoal{6.0f, 0.0f, 4.0f};
    ASSERT_TRUE(world.SetDestination(walker, kGoal));
    ASSERT_TRUE(world.SetDestination(paused, pausedGoal));
    for (int i = 0; i < 25; ++i) world.Update(kStep);
    const glm::vec3 walkerAt = world.GetPosition(walker);
    const glm::vec3 walkerVelocity = world.GetVelocity(walker);
    // Makes sure the walker is really moving; with a standing agent the unchanged position and
    // velocity below would prove nothing.
    ASSERT_GT(glm::length(walkerVelocity), 1.0f);

    // Zero and negative time must both be ignored completely: the velocity is kept, not reset, and
    // the comparisons are exact.
    world.Update(0.0f);
    world.Update(-0.1f);
    EXPECT_EQ(world.GetPosition(walker), walkerAt);
    EXPECT_EQ(world.GetVelocity(walker), walkerVelocity);

    world.SetAgentActive(paused, false);
    const glm::vec3 pausedAt = world.GetPosition(paused);
    for (int i = 0; i < 50; ++i) world.Update(kStep);
    EXPECT_EQ(world.GetPosition(paused), pausedAt);
    // Deactivation clears the velocity outright instead of braking, unlike Stop.
    EXPECT_EQ(world.GetVelocity(paused), glm::vec3(0.0f));
    // Shows that the world kept running during this second, so the paused agent stood still
    // because of its own state.
    EXPECT_GT(glm::distance(world.GetPosition(walker), walkerAt), 1.0f);

    // Re-activated, it carries on to the destination it had.
    world.SetAgentActive(paused, true);
    EXPECT_TRUE(world.HasPath(paused));
    EXPECT_LT(WalkUntilStopped(world, paused, 30.0f), 30.0f);
    EXPECT_LT(Distance2D(world.GetPosition(paused), pausedGoal), 0.1f);
}

TEST(NavigationWorld, StopBrakesAtTheAgentsAcceleration) {
    NavigationWorld world;
    ASSERT_TRUE(world.Build(WallRoom(WallShape::AxisAligned)));
    AgentParams params;
    // One step then takes off 5 x 0.02 = 0.1 m/s. The 0.02 tolerance below tells that apart from
    // both an instant halt and no braking at all.
    params.acceleration = 5.0f;
    const AgentId agent = world.AddAgent({-8.0f, 0.0f, -8.0f}, params);
    ASSERT_TRUE(world.SetDestination(agent, {-8.0f, 0.0f, 8.0f}));
    for (int i = 0; i < 75; ++i) world.Update(kStep);
    const float cruising = glm::length(world.GetVelocity(agent));
    ASSERT_NEAR(cruising, params.speed, 0.1f);

    // Drops the path and its length at once, while the velocity is left for the following updates
    // to reduce.
    world.Stop(agent);
    EXPECT_FALSE(world.HasPath(agent));
    EXPECT_EQ(world.RemainingDistance(agent), 0.0f);
    world.Update(kStep);
    float speed = glm::length(world.GetVelocity(agent));
    EXPECT_NEAR(speed, cruising - params.acceleration * kStep, 0.02f) << "should brake, not halt";
    // 100 updates are 2 s, enough to shed 10 m/s at this acceleration. The speed may not rise on
    // the way and has to end at exactly zero.
    for (int i = 0; i < 100; ++i) {
        world.Update(kStep);
        const float now = glm::length(world.GetVelocity(agent));
        EXPECT_LE(now, speed + 1e-4f);
        speed = now;
    }
    EXPECT_EQ(speed, 0.0f);
    const glm::vec3 haltedAt = world.GetPosition(agent);
    // One long step magnifies any leftover velocity into a visible move.
    world.Update(1.0f);
    EXPECT_EQ(world.GetPosition(agent), haltedAt);
}

TEST(NavigationWorld, WarpTeleportsAndReplans) {
    NavigationWorld world;
    ASSERT_TRUE(world.Build(WallRoom(WallShape::AxisAligned)));
    const AgentId agent = world.AddAgent(kStart, {});
    ASSERT_TRUE(world.SetDestination(agent, kGoal));
    world.Update(kStep);

    // Onto the goal's side of the wall: the path left is now short and straight.
    ASSERT_TRUE(world.Warp(agent, {4.0f, 0.5f, -4.0f}));
    // The agent was warped to 0.5 m above the floor, so x and z alone are compared; they must not
    // shift when it is placed on the mesh.
    EXPECT_LT(Distance2D(world.GetPosition(agent), {4.0f, 0.0f, -4.0f}), 0.01f);
    EXPECT_TRUE(world.HasPath(agent));
    const float took = WalkUntilStopped(world, agent, 30.0f, [](glm::vec3 from, glm::vec3 to) {
        EXPECT_FALSE(CrossesWall(from, to));
    });
    // 2 m are left after the warp. Following the old route of more than 20 m would take far longer
    // than this.
    EXPECT_LT(took, 2.0f);
    EXPECT_LT(Distance2D(world.GetPosition(agent), kGoal), 0.1f);

    // Returning false does not mean that nothing happened: the agent is moved to the exact point
    // asked for and is then off the mesh.
    EXPECT_FALSE(world.Warp(agent, {50.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(world.IsOnMesh(agent));
    EXPECT_EQ(world.GetPosition(agent), glm::vec3(50.0f, 0.0f, 0.0f));
}

// A chase: the target walks on from the goal's side, around the wall end, and the agent is sent
// after it every frame. The path's end follows a target that moved a little (a finite distance
// left at once, no new path); the chase is the one a new path every frame gives.
TEST(NavigationWorld, AChasedTargetMovesThePathEndAndTheChaseStaysTheSame) {
    // Separate worlds keep the two agents from influencing each other.
    NavigationWorld moved, replanned;
    ASSERT_TRUE(moved.Build(WallRoom(WallShape::AxisAligned)));
    ASSERT_TRUE(replanned.Build(WallRoom(WallShape::AxisAligned)));
    AgentParams params;
    params.speed = 1.5f;
    const AgentId chaser = moved.AddAgent(kStart, params);
    const AgentId reference = replanned.AddAgent(kStart, params);
    // 2 m/s up the goal's side, then across beyond the wall end towards the start's side.
    auto targetAt = [](int frame) {
        const float along = 0.04f * static_cast<float>(frame);
        // Frame 100 gives along = 4 and the target (6, 0, 0). Near frame 300 along reaches 12 and
        // both branches meet at (6, 0, 8), so the target does not jump. The last frame, 449, gives
        // 17.96 and x = 0.04.
        return along < 12.0f ? kGoal + glm::vec3{0.0f, 0.0f, along} : glm::vec3{6.0f - (along - 12.0f), 0.0f, 8.0f};
    };
    float walked = 0.0f, walkedReference = 0.0f, farthest = 0.0f;
    int kept = 0;
    constexpr int kFrames = 450;
    for (int frame = 0; frame < kFrames; ++frame) {
        const glm::vec3 target = targetAt(frame);
        ASSERT_TRUE(moved.SetDestination(chaser, target));
        // Has to be read before Update: a finite length here means the existing path was kept,
        // while a new request would still show infinity.
        if (moved.RemainingDistance(chaser) < std::numeric_limits<float>::infinity()) ++kept;
        // The same request as a new path: the destination forgotten first.
        replanned.Stop(reference);
        ASSERT_TRUE(replanned.SetDestination(reference, target));
        const glm::vec3 a = moved.GetPosition(chaser), b = replanned.GetPosition(reference);
        moved.Update(kStep);
        replanned.Update(kStep);
        walked += Distance2D(a, moved.GetPosition(chaser));
        walkedReference += Distance2D(b, replanned.GetPosition(reference));
        EXPECT_FALSE(CrossesWall(a, moved.GetPosition(chaser))) << "frame " << frame;
        farthest = std::max(farthest, Distance2D(moved.GetPosition(chaser), replanned.GetPosition(reference)));
    }
    // Integer arithmetic: 450 * 3 / 4 is 337, so at least 338 frames must have kept their path.
    EXPECT_GT(kept, kFrames * 3 / 4) << "most requests keep the path";
    EXPECT_LE(farthest, params.radius) << "the same path";
    // 450 frames are 9 s, at most 13.5 m at 1.5 m/s; the bound rules out a chase that mostly stood
    // still.
    EXPECT_GT(walked, 10.0f);
    // Comparing the ground covered reveals an agent that loses speed whenever its path end is
    // moved, even if its route is right.
    EXPECT_NEAR(walked, walkedReference, 0.02f * walkedReference) << "the same speed";
}

// A target that moved far from where the path was planned to, or a little but across the wall,
// needs a new path (the distance left is unknown until the next Update); one moved a little over
// open floor does not.
TEST(NavigationWorld, ATargetMovedFarOrAcrossAWallAsksForANewPath) {
    NavigationWorld world;
    ASSERT_TRUE(world.Build(WallRoom(WallShape::AxisAligned)));
    const AgentId agent = world.AddAgent(kStart, {});
    const float unknown = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        glm::vec3 from, to;
        bool newPath;
    };
    // The targets shift by 0.8 m, 5 m and 1.6 m. In the last case x = -0.8 and 0.8 lie just
    // outside the wall's 0.2 m half thickness plus a 0.5 m radius, so both ends are on the mesh
    // and only the wall between them forces the new path.
    const Case cases[] = {
        {"a little over open floor", {-3.0f, 0.0f, -4.0f}, {-3.0f, 0.0f, -3.2f}, false},
        {"far over open floor", {-3.0f, 0.0f, -4.0f}, {-3.0f, 0.0f, 1.0f}, true},
        {"a little, but across the wall", {-0.8f, 0.0f, -4.0f}, {0.8f, 0.0f, -4.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the agent back at the start so that the cases do not depend on their order.
        ASSERT_TRUE(world.Warp(agent, kStart));
        ASSERT_TRUE(world.SetDestination(agent, c.from));
        world.Update(kStep);
        ASSERT_LT(world.RemainingDistance(agent), unknown);
        ASSERT_TRUE(world.SetDestination(agent, c.to));
        // Checked before the next Update, which would plan the new path and make the distance
        // finite again.
        EXPECT_EQ(world.RemainingDistance(agent) == unknown, c.newPath);
        world.Update(kStep);
        // Either way the path now leads to the new target.
        std::vector<glm::vec3> corners;
        // Plans afresh from where the agent now stands and adds up the segments, giving a length
        // independent of the one the agent keeps. An end point left at the old target would show
        // as a difference.
        ASSERT_TRUE(world.FindPath(world.GetPosition(agent), c.to, corners));
        float length = 0.0f;
        for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
        EXPECT_NEAR(world.RemainingDistance(agent), length, 0.05f);
    }
}

TEST(NavigationWorld, RebuildReattachesAgentsOrReportsThemOffTheMesh) {
    NavigationWorld world;
    NavBuildInput full;
    AddFloor(full);
    NavBuildInput westHalf;
    // Covers x = -10 to 0. The agent starts at x = 6 and walks for just 0.2 s, so it is still well
    // outside when this mesh replaces the full one.
    AddFloor(westHalf, {-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 10.0f});
    ASSERT_TRUE(world.Build(full));
    const AgentId agent = world.AddAgent({6.0f, 0.0f, 6.0f}, {});
    const glm::vec3 goal{-6.0f, 0.0f, -6.0f};
    ASSERT_TRUE(world.SetDestination(agent, goal));
    for (int i = 0; i < 10; ++i) world.Update(kStep);
    const glm::vec3 lastOnMesh = world.GetPosition(agent);

    ASSERT_TRUE(world.Build(westHalf));
    EXPECT_FALSE(world.IsOnMesh(agent));
    // HasPath is false while the agent is off the mesh, yet the destination is remembered: the
    // rebuild with the full floor below brings the path back without another SetDestination.
    EXPECT_FALSE(world.HasPath(agent));
    EXPECT_EQ(world.GetPosition(agent), lastOnMesh);
    world.Update(1.0f);
    EXPECT_EQ(world.GetPosition(agent), lastOnMesh);

    ASSERT_TRUE(world.Build(full));
    EXPECT_TRUE(world.IsOnMesh(agent));
    EXPECT_TRUE(world.HasPath(agent)) << "the destination should survive the rebuild";
    EXPECT_LT(WalkUntilStopped(world, agent, 30.0f), 30.0f);
    EXPECT_LT(Distance2D(world.GetPosition(agent), goal), 0.1f);

    // Removes the mesh but not the agents, whose handles remain valid.
    world.Clear();
    EXPECT_FALSE(world.HasMesh());
    EXPECT_FALSE(world.IsOnMesh(agent));
    EXPECT_TRUE(world.IsValid(agent));
}

TEST(NavigationWorld, FailedBuildLeavesTheWorldAsItWas) {
    struct Case {
        const char* name;
        NavBuildInput input;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    {
        NavBuildInput onlyObstacles;
        // A solid box with a flat top, but marked as an obstacle it offers no surface to walk on.
        onlyObstacles.AddBox({0, 1, 0}, {1, 1, 1}, glm::identity<glm::quat>(), NavArea::Obstacle);
        cases.push_back({"only obstacles", onlyObstacles});
    }
    {
        NavBuildInput tooSteep;
        // The two triangles form one upright rectangle in the plane x = z. They are marked
        // walkable, so it is their slope that must rule them out.
        tooSteep.AddTriangle({0, 0, 0}, {0, 4, 0}, {4, 0, 4}, NavArea::Walkable);
        tooSteep.AddTriangle({0, 4, 0}, {4, 4, 4}, {4, 0, 4}, NavArea::Walkable);
        cases.push_back({"only a vertical wall", tooSteep});
    }
    {
        NavBuildInput tiny;
        // 0.6 m wide: taking a 0.5 m radius off each side leaves nothing.
        AddFloor(tiny, {0, 0, 0}, {0.3f, 0, 0.3f});
        cases.push_back({"floor narrower than the agent", tiny});
    }
    {
        NavBuildInput nan;
        AddFloor(nan);
        // The floor alone would build. One non-finite vertex must reject the whole input rather
        // than just its triangle.
        nan.AddTriangle({0, 0, 0}, {1, std::nanf(""), 0}, {0, 0, 1}, NavArea::Walkable);
        cases.push_back({"non-finite vertex", nan});
    }
    {
        NavBuildInput badSettings;
        AddFloor(badSettings);
        badSettings.settings.cellSize = 0.0f;
        cases.push_back({"zero cell size", badSettings});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before Build runs in order to catch its warning.
        engine::LogCapture log;
        NavigationWorld fresh;
        EXPECT_FALSE(fresh.Build(c.input));
        EXPECT_TRUE(log.HasFragment(engine::LogLevel::Warning, "navigation: build failed"));
        EXPECT_FALSE(fresh.HasMesh());
        EXPECT_FALSE(fresh.NearestPoint({0, 0, 0}, {10, 10, 10}).has_value());
        // Starts with an entry so that the check below proves a failed FindPath empties the
        // vector.
        std::vector<glm::vec3> corners{glm::vec3(1.0f)};
        EXPECT_FALSE(fresh.FindPath({-1, 0, 0}, {1, 0, 0}, corners));
        EXPECT_TRUE(corners.empty());
        const AgentId loose = fresh.AddAgent({0, 0, 0}, {});
        EXPECT_TRUE(fresh.IsValid(loose));
        EXPECT_FALSE(fresh.IsOnMesh(loose));

        NavigationWorld built;
        ASSERT_TRUE(built.Build(WallRoom(WallShape::AxisAligned)));
        const AgentId walker = built.AddAgent(kStart, {});
        ASSERT_TRUE(built.SetDestination(walker, kGoal));
        built.Update(kStep);
        // The same bad input given to a world in use: the previous mesh, the agent's path and path
        // queries must all still work afterwards.
        EXPECT_FALSE(built.Build(c.input));
        EXPECT_TRUE(built.HasMesh());
        EXPECT_TRUE(built.HasPath(walker));
        EXPECT_TRUE(built.FindPath(kStart, kGoal, corners));
    }
}

TEST(NavigationWorld, RemovedAgentsHandlesGoStale) {
    NavigationWorld world({.maxAgents = 2});
    ASSERT_TRUE(world.Build(WallRoom(WallShape::AxisAligned)));
    const AgentId first = world.AddAgent(kStart, {});
    world.RemoveAgent(first);
    const AgentId second = world.AddAgent(kGoal, {});
    const AgentId third = world.AddAgent(kGoal, {});
    // The second agent takes over the slot the first one freed, so a handle must carry more than
    // the slot to tell them apart.
    EXPECT_NE(first, second);
    EXPECT_FALSE(world.IsValid(first));
    EXPECT_TRUE(world.IsValid(second));
    // A full world answers with an id that converts to false, and the count stays at two.
    EXPECT_FALSE(world.AddAgent(kGoal, {})) << "the world holds two";
    EXPECT_EQ(world.AgentCount(), 2);

    // Calls through the old handle must not reach the agent now in its slot.
    EXPECT_FALSE(world.SetDestination(first, kStart));
    EXPECT_FALSE(world.Warp(first, kStart));
    // Removing through a stale handle must do nothing; otherwise it would delete the second agent.
    world.RemoveAgent(first);
    EXPECT_TRUE(world.IsValid(second));
    // A path here would mean that the SetDestination through the old handle had reached this
    // agent; likewise a changed position below would betray the Warp.
    EXPECT_FALSE(world.HasPath(second));
    EXPECT_LT(Distance2D(world.GetPosition(second), kGoal), 0.01f);
    EXPECT_TRUE(world.IsValid(third));
}

}  // namespace
