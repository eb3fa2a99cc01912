#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Both callbacks write lastOther, so it holds the name from the latest contact of either kind. The
// counters are never reset; a test compares running totals.
struct ContactCounter : Component {
    int triggers = 0;
    int collisions = 0;
    std::string lastOther;
    void OnTriggerEnter(Collider& other) override {
        triggers++;
        lastOther = other.GetGameObject().Name();
    }
    void OnCollisionEnter(const Collision& c) override {
        collisions++;
        lastOther = c.gameObject->Name();
    }
};

struct PhysicsComponentsTest : ::testing::Test {
    // gtest constructs a new fixture for each test, so objects made through the static
    // GameObject::Create meet a new engine each time.
    Engine engine;

    GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, bool dynamic, bool trigger = false) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(pos);
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        // Without a Rigidbody the object is a bare collider, which the tests use as scenery that
        // stays put.
        if (dynamic) o->AddComponent<Rigidbody>();
        return o;
    }
    // A slab 1 thick centred at y = -0.5 has its top at y = 0, so a unit box resting on it has its
    // centre at 0.5.
    GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, false); }
};

TEST_F(PhysicsComponentsTest, BodyFallsAndRestsOnTheFloorMovingItsTransform) {
    Floor();
    GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1}, true);
    engine.Step(150);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);
    // Moving the transform by code moves the body.
    crate->GetTransform().SetPosition({4, 2, 0});
    engine.Step(100);
    EXPECT_NEAR(crate->GetTransform().Position().x, 4.0f, 0.05f);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsComponentsTest, CapsuleWalkingIntoTriggerEntersOnceAndAgainAfterReenable) {
    Floor();
    GameObject* zone = Box("Zone", {3, 1, 0}, {2, 2, 2}, false, true);
    auto* zoneCounter = zone->AddComponent<ContactCounter>();
    GameObject* player = GameObject::Create("trollerdyFPSController");
    player->GetTransform().SetPosition({0, 1, 0});
    player->AddComponent<CapsuleCollider>();
    auto* rb = player->AddComponent<Rigidbody>();
    // Frozen rotation keeps the capsule upright while the loop drives it by velocity.
    rb->constraints = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    auto* playerCounter = player->AddComponent<ContactCounter>();
    engine.Tick(0.02f);
    // 60 ticks of 0.02 s at speed 2 cover about 2.4, which leaves the player inside the zone,
    // whose box spans x from 2 to 4.
    for (int i = 0; i < 60; i++) {
        Vector3 v = rb->Velocity();
        // Keeps the current y velocity, so steering along x does not cancel what gravity and the
        // floor have done.
        rb->SetVelocity({2, v.y, 0});
        engine.Tick(0.02f);
        if (player->GetTransform().Position().x > 3) rb->SetVelocity({0, 0, 0});
    }
    rb->SetVelocity({0, 0, 0});
    engine.Step(20);
    EXPECT_EQ(zoneCounter->triggers, 1);
    EXPECT_EQ(playerCounter->triggers, 1);
    EXPECT_EQ(zoneCounter->lastOther, "trollerdyFPSController");
    // The player stands still inside the zone here, so a second entry can come only from switching
    // the collider off and on. The steps in between let the overlap end first.
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    engine.Step(2);
    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    engine.Step(2);
    EXPECT_EQ(zoneCounter->triggers, 2);
}

TEST_F(PhysicsComponentsTest, TwoSolidBodiesReportOneCollisionEach) {
    GameObject* a = Box("A", {0, 0, 0}, {1, 1, 1}, true);
    // Unit boxes 3 apart leave a gap of 2, closed in 0.4 s at speed 5.
    GameObject* b = Box("B", {3, 0, 0}, {1, 1, 1}, true);
    a->GetComponent<Rigidbody>()->useGravity = false;
    b->GetComponent<Rigidbody>()->useGravity = false;
    auto* ca = a->AddComponent<ContactCounter>();
    auto* cb = b->AddComponent<ContactCounter>();
    engine.Tick(0.02f);
    a->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    engine.Step(40);
    EXPECT_EQ(ca->collisions, 1);
    EXPECT_EQ(cb->collisions, 1);
    EXPECT_EQ(ca->lastOther, "B");
}

TEST_F(PhysicsComponentsTest, QueriesHitNearestAndIgnoreTriggersWhenAsked) {
    Floor();
    Box("Near", {0, 1, 3}, {1, 2, 1}, false);
    Box("Far", {0, 1, 6}, {1, 2, 1}, false);
    Box("Mist", {0, 3, 0}, {4, 0.5f, 4}, false, true);
    // Near reaches from z = 2.5 to 3.5, so the ray meets its front face after 2.5, and a reach of
    // 2.4 falls just short.
    auto hit = Physics::Raycast({0, 1, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->Name(), "Near");
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 2.4f)) << "out of reach";

    // The sphere stops with its centre 0.4 above the floor: 5 - 0.4 = 4.6. Mist lies across the
    // path and must be passed through.
    auto down = Physics::SphereCast({0, 5, 0}, 0.4f, {0, -1, 0}, 10, false);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->gameObject->Name(), "Floor");
    EXPECT_NEAR(down->distance, 4.6f, 0.02f);
    auto withTriggers = Physics::SphereCast({0, 5, 0}, 0.4f, {0, -1, 0}, 10, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->gameObject->Name(), "Mist");
}

// A hit names the Rigidbody of the object hit, also once one is added to an object that had none
// or its Rigidbody is gone.
TEST_F(PhysicsComponentsTest, HitNamesTheRigidbodyOfTheObjectHit) {
    GameObject* floor = Floor();
    GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1}, true);
    auto* crateBody = crate->GetComponent<Rigidbody>();
    auto onCrate = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(onCrate);
    EXPECT_EQ(onCrate->gameObject, crate);
    EXPECT_EQ(onCrate->rigidbody, crateBody);
    auto onFloor = Physics::Raycast({5, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(onFloor);
    EXPECT_EQ(onFloor->gameObject, floor);
    EXPECT_EQ(onFloor->rigidbody, nullptr);

    auto* floorBody = floor->AddComponent<Rigidbody>();
    floorBody->SetKinematic(true);
    auto again = Physics::SphereCast({5, 10, 0}, 0.4f, {0, -1, 0}, 20, false);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rigidbody, floorBody);

    GameObject::Destroy(crateBody);
    engine.Step(1);
    auto gone = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->gameObject, crate);
    EXPECT_EQ(gone->rigidbody, nullptr);

    // Of an object's colliders, the one hit; one switched off is not hit.
    GameObject* pair = Box("Pair", {-5, 1, 0}, {1, 1, 1}, false);
    auto* second = pair->AddComponent<BoxCollider>();
    second->center = {0, 0, 3};
    auto* first = pair->GetComponent<BoxCollider>();
    for (int round = 0; round < 2; round++) {
        auto onFirst = Physics::Raycast({-5, 10, 0}, {0, -1, 0}, 20);
        auto onSecond = Physics::Raycast({-5, 10, 3}, {0, -1, 0}, 20);
        ASSERT_TRUE(onFirst && onSecond);
        EXPECT_EQ(onFirst->collider, first) << round;
        EXPECT_EQ(onSecond->collider, second) << round;
        EXPECT_EQ(onSecond->gameObject, pair) << round;
        // The object gains a Rigidbody: its body is built again, its colliders still named right.
        if (round == 0) pair->AddComponent<Rigidbody>()->SetKinematic(true);
    }
    first->SetEnabled(false);
    auto afterOff = Physics::Raycast({-5, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(afterOff);
    EXPECT_EQ(afterOff->gameObject, floor);
}

// Queries and steps see every change of a transform made since the last one, also when it is made
// on a parent, and also between two queries of the same frame.
TEST_F(PhysicsComponentsTest, BodiesFollowTransformChangesBetweenQueries) {
    struct Case {
        const char* what;
        void (*change)(GameObject& holder, GameObject& pillar);
        float expectedX;  // where a ray along +X meets the pillar; no hit for a negative value
    };
    const Case cases[] = {
        {"the pillar moved", [](GameObject&, GameObject& p) { p.GetTransform().SetPosition({6, 1, 0}); }, 5.5f},
        {"its parent moved", [](GameObject& h, GameObject&) { h.GetTransform().SetLocalPosition({2, 0, 0}); }, 4.5f},
        {"its parent turned", [](GameObject& h, GameObject&) { h.GetTransform().SetLocalRotation(math::Euler(0, 90, 0)); }, -1},
        {"its parent grew", [](GameObject& h, GameObject&) { h.GetTransform().SetLocalScale({2, 1, 2}); }, 5.0f},
        {"it left its parent", [](GameObject& h, GameObject& p) {
             h.GetTransform().SetLocalPosition({2, 0, 0});
             (void)Physics::Raycast({0, 1, 0}, {1, 0, 0}, 20);
             p.GetTransform().SetParent(nullptr, false);
         }, 2.5f},
        {"nothing", [](GameObject&, GameObject&) {}, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* holder = GameObject::Create("Holder");
        GameObject* pillar = Box("Pillar", {3, 1, 0}, {1, 2, 1}, false);
        pillar->GetTransform().SetParent(&holder->GetTransform(), true);
        engine.Step(1);
        auto before = Physics::Raycast({0, 1, 0}, {1, 0, 0}, 20);
        ASSERT_TRUE(before);
        EXPECT_NEAR(before->distance, 2.5f, 1e-3f);
        c.change(*holder, *pillar);
        auto after = Physics::Raycast({0, 1, 0}, {1, 0, 0}, 20);
        if (c.expectedX < 0) {
            EXPECT_FALSE(after);
        } else {
            ASSERT_TRUE(after);
            EXPECT_NEAR(after->distance, c.expectedX, 1e-3f);
        }
        GameObject::DestroyImmediate(holder);
        GameObject::DestroyImmediate(pillar);
        EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 20)) << "destroyed bodies are gone";
    }
}

// What the ray from (0, 1, 0) along +x finds: "Wall@25" (the object hit, 10 x the distance) or
// "nothing".
std::string RaySees() {
    auto hit = Physics::Raycast({0, 1, 0}, {1, 0, 0}, 20);
    return hit ? hit->gameObject->Name() + "@" + std::to_string(int(hit->distance * 10 + 0.5f)) : "nothing";
}

// Writes what the ray finds in its moments, while the colliders beside it may be going.
struct RayInTheMoments : Component {
    std::vector<std::string> seen;  // "<moment>:<what the ray found>"
    void OnDisable() override { seen.push_back("OnDisable:" + RaySees()); }
    void OnDestroy() override { seen.push_back("OnDestroy:" + RaySees()); }
};

// Colliders leave queries as soon as they are disabled or destroyed, alone or with their object,
// including queries made while their object's other components are told it is going.
TEST_F(PhysicsComponentsTest, DestroyedCollidersLeaveQueriesAtOnce) {
    struct Case {
        const char* what;
        std::function<void(GameObject& wall, BoxCollider& front, RayInTheMoments& probe)> change;
        const char* after;  // what the ray finds afterwards
        std::vector<std::string> seen;
    };
    const std::vector<Case> cases = {
        {"the object destroyed", [](GameObject& wall, BoxCollider&, RayInTheMoments&) { GameObject::DestroyImmediate(&wall); },
         "nothing", {"OnDisable:nothing", "OnDestroy:nothing"}},
        {"the front collider destroyed", [](GameObject&, BoxCollider& front, RayInTheMoments&) { GameObject::DestroyImmediate(&front); },
         "Wall@35", {}},
        {"the front collider disabled", [](GameObject&, BoxCollider& front, RayInTheMoments&) { front.SetEnabled(false); },
         "Wall@35", {}},
        {"a component beside them destroyed", [](GameObject&, BoxCollider&, RayInTheMoments& probe) { GameObject::DestroyImmediate(&probe); },
         "Wall@25", {"OnDisable:Wall@25", "OnDestroy:Wall@25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two boxes on one object: the front one's face at x = 2.5, the back one's at 3.5.
        GameObject* wall = GameObject::Create("Wall");
        wall->GetTransform().SetPosition({3, 1, 0});
        auto* front = wall->AddComponent<BoxCollider>();
        wall->AddComponent<BoxCollider>()->center = {1, 0, 0};
        auto* probe = wall->AddComponent<RayInTheMoments>();
        engine.Step(1);
        ASSERT_EQ(RaySees(), "Wall@25");

        c.change(*wall, *front, *probe);
        // (A destroyed object's memory lasts until the next step.)
        EXPECT_EQ(probe->seen, c.seen);
        const bool wallGone = wall->IsDestroyed();
        EXPECT_EQ(RaySees(), c.after);
        engine.Step(1);
        EXPECT_EQ(RaySees(), c.after) << "and after the next step";
        if (!wallGone) GameObject::DestroyImmediate(wall);
        engine.Step(1);
    }
}

// A body that the step moves carries its children's bodies along.
TEST_F(PhysicsComponentsTest, ChildBodiesFollowAFallingParent) {
    Floor();
    GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1}, true);
    GameObject* flag = Box("Flag", {0, 3, 0.8f}, {0.2f, 0.2f, 0.2f}, false, true);
    flag->GetTransform().SetParent(&crate->GetTransform(), true);
    engine.Step(150);
    ASSERT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.05f);
    auto hit = Physics::Raycast({0, 0.5f, 5}, {0, 0, -1}, 10, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, flag);
}

// Moves its object in Update, after the frame's last sync, then destroys it (or another object).
struct MoveThenDestroy : Component {
    GameObject* doomed = nullptr;
    void Update() override {
        GetTransform().SetPosition(GetTransform().Position() + Vector3(1, 0, 0));
        if (doomed) GameObject::Destroy(doomed);
        doomed = nullptr;
    }
};

// Objects moved and destroyed before the next sync leave nothing behind for it, and the others
// moved meanwhile are followed.
TEST_F(PhysicsComponentsTest, ObjectsMovedThenDestroyedBeforeTheNextSyncAreForgotten) {
    Floor();
    GameObject* doomed = Box("Doomed", {0, 1, 0}, {1, 1, 1}, false);
    GameObject* mover = Box("Mover", {0, 1, 5}, {1, 1, 1}, false);
    engine.Step(2);
    doomed->AddComponent<MoveThenDestroy>()->doomed = doomed;
    mover->AddComponent<MoveThenDestroy>();
    engine.Step(3);  // both move in the first of these frames; the doomed one is then freed
    EXPECT_FALSE(Physics::Raycast({1, 1, -5}, {0, 0, 1}, 10)) << "the destroyed box is not hit";
    auto hit = Physics::Raycast({3, 1, 10}, {0, 0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, mover) << "the box moved in Update is where it went";
}

TEST_F(PhysicsComponentsTest, TimeScaleZeroFreezesBodies) {
    Floor();
    GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1}, true);
    engine.Step(5);
    // Taken in mid-fall, so any movement during the 50 steps at time scale zero would break the
    // exact comparison.
    float y = crate->GetTransform().Position().y;
    Time::SetTimeScale(0);
    engine.Step(50);
    EXPECT_EQ(crate->GetTransform().Position().y, y);
}

}  // namespace
