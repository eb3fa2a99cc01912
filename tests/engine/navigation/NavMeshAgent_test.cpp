/*
 * Runs a NavMeshAgent component inside a whole engine and checks how it moves its object. The
 * fixture builds a floor and a wall from box colliders marked as navigation areas, puts an agent
 * south of the wall and plays one frame before each test. The tests then set destinations and step
 * frames, watching the transform for the route, the stop, pausing and re-enabling, and the log for
 * the warnings that refused requests write.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationArea.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

// A 20 x 20 room whose middle is cut by a wall from x = -10 to x = 6, so the way from the south
// half to the north half goes round the wall's east end.
struct NavFixture : ::testing::Test {
    Engine engine;
    GameObject* agentObject = nullptr;
    NavMeshAgent* agent = nullptr;

    void SetUp() override {
        // The floor is 1 thick and centred at y = -0.5, so its top is at y = 0, the height at
        // which the agent is placed.
        Area("Floor", {0, -0.5f, 0}, {20, 1, 20}, true);
        // The depth of 0.5 around z = 0 gives the band from z = -0.25 to 0.25 that the walking
        // test checks against.
        Area("Wall", {-2, 1.5f, 0}, {16, 3, 0.5f}, false);
        agentObject = GameObject::Create("King");
        agentObject->GetTransform().SetPosition({-5, 0, -5});
        agent = agentObject->AddComponent<NavMeshAgent>();
        agent->stoppingDistance = 0.5f;
        // Played only once both areas and the agent exist, so every test starts with them already
        // taken in.
        engine.Tick(0.02f);
    }
    void Area(const std::string& name, Vector3 pos, Vector3 size, bool walkable) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(pos);
        o->AddComponent<BoxCollider>()->size = size;
        o->AddComponent<NavigationArea>()->walkable = walkable;
    }
};

TEST_F(NavFixture, AgentWalksAroundTheWallAndStopsWithinStoppingDistance) {
    const Vector3 goal{-5, 0, 5};
    ASSERT_TRUE(agent->SetDestination(goal));
    float maxX = -100;
    // 1500 frames of 0.02 s give the agent 30 seconds of game time.
    for (int i = 0; i < 1500; i++) {
        engine.Tick(0.02f);
        Vector3 p = agentObject->GetTransform().Position();
        maxX = std::max(maxX, p.x);
        // Checked after each frame, because the end position alone would not show a walk through
        // the wall.
        ASSERT_FALSE(p.x < 6 && std::fabs(p.z) < 0.25f) << "walked through the wall at frame " << i;
    }
    EXPECT_GT(maxX, 6.0f) << "the path goes round the wall's end";
    Vector3 end = agentObject->GetTransform().Position();
    // Only x and z count; 0.05 is slack on top of the stopping distance of 0.5.
    EXPECT_LE(glm::length(Vector3(end.x - goal.x, 0, end.z - goal.z)), 0.5f + 0.05f);
    engine.Step(50);
    EXPECT_NEAR(glm::length(agentObject->GetTransform().Position() - end), 0.0f, 1e-3f) << "it stays stopped";
}

TEST_F(NavFixture, DisabledAgentAndTimeScaleZeroLeaveTheObjectWhereItIs) {
    LogCapture capture;
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    const Vector3 start = agentObject->GetTransform().Position();
    // The destination is set before time stops, so the object stays put because of the scale and
    // not for want of a request.
    Time::SetTimeScale(0);
    engine.Step(50);
    EXPECT_EQ(agentObject->GetTransform().Position(), start);
    Time::SetTimeScale(1);
    agent->SetEnabled(false);
    engine.Step(50);
    EXPECT_EQ(agentObject->GetTransform().Position(), start);
    // A refusal while disabled leaves the earlier destination in place: after re-enabling no new
    // request is made, yet x grows from -5 towards 8.
    EXPECT_FALSE(agent->SetDestination({8, 0, -5}));
    EXPECT_TRUE(capture.HasFragment(LogLevel::Warning, "SetDestination"));
    agent->SetEnabled(true);
    engine.Step(50);
    EXPECT_GT(agentObject->GetTransform().Position().x, -5.0f) << "re-enabled, it resumes";
}

}  // namespace

namespace {

// A request refused every frame (a king chasing a player lifted off the mesh) is written once per
// agent, and again once the agent has been switched off and on or a request has gone through.
TEST_F(NavFixture, ARepeatedRefusalWarnsOnceUntilTheAgentsStateChanges) {
    LogCapture capture;
    // 30 above the floor and 30 beyond its edge at z = 10, far from any point of the mesh.
    const Vector3 offMesh{0, 30, 40};
    const auto refusals = [&] { return capture.Count(LogLevel::Warning); };
    for (int i = 0; i < 50; i++) {
        EXPECT_FALSE(agent->SetDestination(offMesh));
        engine.Tick(0.02f);
    }
    EXPECT_EQ(refusals(), 1);
    agent->SetEnabled(false);
    agent->SetEnabled(true);
    EXPECT_FALSE(agent->SetDestination(offMesh));
    EXPECT_FALSE(agent->SetDestination(offMesh));
    EXPECT_EQ(refusals(), 2) << "switched off and on: reported again";
    ASSERT_TRUE(agent->SetDestination({-5, 0, 5}));
    EXPECT_FALSE(agent->SetDestination(offMesh));
    EXPECT_EQ(refusals(), 3) << "after a request that went through";
}

TEST_F(NavFixture, ReenabledAgentStartsFromWhereCodeMovedItsObject) {
    agent->SetEnabled(false);
    agentObject->GetTransform().SetPosition({5, 0, -5});
    agent->SetEnabled(true);
    ASSERT_TRUE(agent->SetDestination({5, 0, -8}));
    engine.Step(100);
    const Vector3 end = agentObject->GetTransform().Position();
    // The goal is at z = -8, hence end.z + 8; 0.55 is the stopping distance plus 0.05 of slack.
    EXPECT_LE(glm::length(Vector3(end.x - 5, 0, end.z + 8)), 0.55f) << "it does not snap back first";
}

}  // namespace
