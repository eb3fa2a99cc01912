/*
 * Exercises PhysicsWorld through its public interface with small scenes stepped at a fixed 0.02 s.
 * Small builders turn shapes into collider and body descriptions, a test creates bodies from them
 * and steps the world, and the contact events gathered after each step are compared with the
 * expected ones by user data. Table-driven suites cover resting shapes, collider toggling, pair
 * rules, lost supports, axis freezes and ray and sphere casts; single tests cover handles,
 * sleeping, motion properties and queries after moves. Each test case builds its own world, so
 * nothing carries over between them. Most expected numbers follow from the scene geometry and from
 * 50 steps making one second.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Step counts and distances in the tests are worked out from this value: 50 steps are one second,
// and a body at 5 m/s moves 0.1 m per step. Changing it means working out the step budgets and
// expected positions again.
constexpr float kDt = 0.02f;
constexpr uint64_t kFloorData = 100;

// isTrigger keeps the ColliderDesc default. The user data is what the event and ray checks use to
// recognise a collider, so tests that look at it pass a non-zero value.
ColliderDesc Solid(ColliderShape shape, uint64_t userData = 0) {
    ColliderDesc c;
    c.shape = std::move(shape);
    c.userData = userData;
    return c;
}

ColliderDesc Trigger(ColliderShape shape, uint64_t userData = 0) {
    ColliderDesc c = Solid(std::move(shape), userData);
    c.isTrigger = true;
    return c;
}

// Takes full edge lengths, not half extents, and swaps the order: BoxShape wants the centre first,
// while callers here nearly always give only the size. A size of {1, 1, 1} reaches 0.5 m to each
// side of the centre.
BoxShape Box(glm::vec3 size, glm::vec3 centre = glm::vec3(0.0f)) { return {centre, size}; }

// Mass, rotation, damping and freeze stay at their BodyDesc defaults; a test that needs other
// values changes the returned description before CreateBody. Gravity is on unless the last
// argument turns it off.
BodyDesc Body(MotionType motion, glm::vec3 position, std::vector<ColliderDesc> colliders,
              bool useGravity = true) {
    BodyDesc d;
    d.motion = motion;
    d.position = position;
    d.colliders = std::move(colliders);
    d.useGravity = useGravity;
    return d;
}

// A 20 m square slab whose top is at y = 0.
BodyId AddFloor(PhysicsWorld& world) {
    // The slab is 1 m thick and centred at y = -0.5, which puts its top face at y = 0, so the rest
    // height of a body equals the distance from its origin down to its lowest point.
    return world.CreateBody(Body(MotionType::Static, {0.0f, -0.5f, 0.0f},
                                 {Solid(Box({20.0f, 1.0f, 20.0f}), kFloorData)}));
}

// A horizontal square of two triangles at y = 0, in its own frame.
MeshShape Quad(float size) {
    float h = size * 0.5f;
    // Both triangles are wound so that the cross product of their edges points along +Y. For 0, 2,
    // 1 the edges (2h, 0, 2h) and (2h, 0, 0) give (0, 4h², 0). The last member is the mesh centre,
    // which a test may change to shift the quad.
    return {{{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}}, {0, 2, 1, 0, 3, 2}, glm::vec3(0.0f)};
}

// Eight shared corners and 36 indices, two triangles for each of the six faces. The first
// triangle, 0, 2, 1, faces -z, away from the middle.
MeshShape Cube(float size) {
    float h = size * 0.5f;
    MeshShape m;
    m.vertices = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                  {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    m.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                 3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    return m;
}

// Steps n times and returns every event reported on the way.
std::vector<ContactEvent> StepN(PhysicsWorld& world, int steps) {
    std::vector<ContactEvent> all;
    for (int i = 0; i < steps; ++i) {
        world.Step(kDt);
        // Events() is read after each step because it describes the latest step only; reading it
        // once after the loop would lose the contacts of the earlier steps.
        all.insert(all.end(), world.Events().begin(), world.Events().end());
    }
    return all;
}

// Steps until done() or the step budget runs out; returns the events on the way.
std::vector<ContactEvent> RunUntil(PhysicsWorld& world, const std::function<bool()>& done,
                                   int maxSteps = 500) {
    std::vector<ContactEvent> all;
    // done() is tested before the first step, so a condition that already holds takes no steps and
    // returns no events. The default budget of 500 steps is 10 s of simulated time.
    for (int i = 0; i < maxSteps && !done(); ++i) {
        world.Step(kDt);
        all.insert(all.end(), world.Events().begin(), world.Events().end());
    }
    // A non-fatal check: when the budget runs out the test is marked as failed, but the caller
    // still goes on with the events gathered so far.
    EXPECT_TRUE(done()) << "condition not reached in " << maxSteps << " steps";
    return all;
}

// Trigger events must name the trigger as A; collision events may come in either order.
int Count(const std::vector<ContactEvent>& events, ContactKind kind, uint64_t a, uint64_t b) {
    int n = 0;
    for (const ContactEvent& e : events) {
        if (e.kind != kind) continue;
        // Both orders are worked out, but the swapped one counts for collisions only. A trigger
        // event with A = 8 and B = 7 is therefore not counted by a search for 7 and 8, and a
        // wrongly ordered trigger event shows up as a missing one.
        bool forward = e.userDataA == a && e.userDataB == b;
        bool backward = e.userDataA == b && e.userDataB == a;
        if (forward || (kind == ContactKind::CollisionEnter && backward)) ++n;
    }
    return n;
}

// Returns the smallest rotation, in radians, that takes one orientation to the other. The dot
// product of two unit quaternions is the cosine of half that angle: 20° apart gives cos 10° ≈
// 0.985, and twice its arc cosine is 20° again.
float AngleBetween(glm::quat a, glm::quat b) {
    // q and -q are the same rotation, hence the absolute value. The cap at 1 matters because
    // rounding can push the dot product slightly above it, and acos would then return NaN.
    float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2.0f * std::acos(d);
}

// Compares component by component, so the tolerance applies to each axis and not to the distance.
// With a tolerance of 0 the values have to be equal.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// --- Falling and resting -------------------------------------------------------------------

struct RestCase {
    // Becomes the gtest parameter name, so it has to be unique within the suite and hold only
    // letters, digits and underscores. The same goes for the name fields of the other case tables.
    std::string name;
    ColliderShape shape;
    bool meshFloor;  // a static triangle mesh instead of the floor box
    float restY;     // expected body height when at rest
};

// Carries only the parameter. The world is built inside the test body, because the kind of floor
// depends on the case.
class RestOnFloor : public testing::TestWithParam<RestCase> {};

// Drops one shape, waits until the world reports it asleep, then checks where it lies and that the
// whole fall gave a single event.
TEST_P(RestOnFloor, FallsSettlesAtContactHeightAndSleepsWithOneCollision) {
    const RestCase& c = GetParam();
    PhysicsWorld world;
    if (c.meshFloor) {
        world.CreateBody(Body(MotionType::Static, {}, {Solid(Quad(20.0f), kFloorData)}));
    } else {
        AddFloor(world);
    }
    // Starting 3 m above the expected rest height gives each shape the same fall whatever its size
    // or offset. The fall takes about 0.8 s, some 40 steps, which leaves most of the 400 for
    // settling and falling asleep.
    BodyDesc desc = Body(MotionType::Dynamic, {0.0f, c.restY + 3.0f, 0.0f}, {Solid(c.shape, 1)});
    BodyId body = world.CreateBody(desc);
    // Fatal on purpose: with a refused body the wait below would run through its whole budget and
    // the later checks would mean nothing.
    ASSERT_TRUE(world.IsValid(body));

    std::vector<ContactEvent> events =
        RunUntil(world, [&] { return world.IsSleeping(body); }, 400);

    glm::vec3 at = world.GetPosition(body);
    EXPECT_NEAR(at.y, c.restY, 0.02f);
    // Settling may shuffle a body sideways a little, never throw it.
    EXPECT_LT(glm::length(glm::vec2(at.x, at.z)), 0.5f);
    EXPECT_LT(glm::length(world.GetLinearVelocity(body)), 1e-3f);
    // Landing, resting and falling asleep are one contact, reported once.
    EXPECT_EQ(Count(events, ContactKind::CollisionEnter, 1, kFloorData), 1);
    // The count above looks only for the expected pair. The total also rules out events of another
    // kind or pair, and a second landing after a bounce.
    EXPECT_EQ(events.size(), 1u);
}

// restY is the height of the body's origin, not of its shape. The offset box has its centre 1 m
// above the origin and its underside 0.5 m above it, so the origin rests at -0.5, below the floor
// top. The capsule lies along X, so only its radius of 0.3 counts.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RestOnFloor,
    testing::Values(RestCase{"Box", Box({1, 1, 1}), false, 0.5f},
                    RestCase{"Sphere", SphereShape{{}, 0.5f}, false, 0.5f},
                    RestCase{"BoxWithOffsetCentre", Box({1, 1, 1}, {0, 1, 0}), false, -0.5f},
                    RestCase{"LyingCapsule", CapsuleShape{{}, 0.3f, 2.0f, ShapeAxis::X}, false,
                             0.3f},
                    // A mesh on a dynamic body is its hull, whose margin adds 1 cm.
                    RestCase{"MeshHull", Cube(1.0f), false, 0.51f},
                    RestCase{"BoxOnTriangleMesh", Box({1, 1, 1}), true, 0.5f}),
    [](const auto& info) { return info.param.name; });

// --- Triggers --------------------------------------------------------------------------------

constexpr uint64_t kTriggerData = 7;
constexpr uint64_t kCapsuleData = 8;

// A static 2 m trigger cube at the origin and a floating upright capsule to the left of it.
struct TriggerScene {
    // The trigger spans -1 to 1 on x and the capsule has a radius of 0.3, so they overlap while
    // the capsule's centre is within 1.3 m of the origin. The default start at -3 leaves a gap of
    // 1.7 m.
    PhysicsWorld world;
    BodyId trigger;
    BodyId capsule;

    // Passing 0 puts the capsule inside the trigger from the beginning, so the first step already
    // reports an entry.
    explicit TriggerScene(float capsuleX = -3.0f) {
        trigger = world.CreateBody(
            Body(MotionType::Static, {}, {Trigger(Box({2, 2, 2}), kTriggerData)}));
        // Gravity is off for the capsule, so it stays level with the trigger and moves only with
        // the velocity a test gives it.
        capsule = world.CreateBody(Body(MotionType::Dynamic, {capsuleX, 0, 0},
                                        {Solid(CapsuleShape{{}, 0.3f, 1.6f}, kCapsuleData)},
                                        false));
    }

    // Counts entries with the trigger as A; an event that names the capsule first is not counted.
    int Entries(const std::vector<ContactEvent>& events) const {
        return Count(events, ContactKind::TriggerEnter, kTriggerData, kCapsuleData);
    }

    // Moves the capsule at `speed` along x until its centre passes `x`, then stops it.
    std::vector<ContactEvent> GlideTo(float x, float speed) {
        // The sign of speed has to lead towards x. From -3 to 0 at 3 m/s the capsule covers 0.06 m
        // per step and needs about 50 of the 200 allowed steps. Setting the velocity also has to
        // get a sleeping capsule moving, as the glide out of the trigger starts from sleep.
        world.SetLinearVelocity(capsule, {speed, 0, 0});
        auto passed = [&] {
            float px = world.GetPosition(capsule).x;
            // The position only changes in whole steps, so the target is compared by side and not
            // for equality; the capsule may stop up to one step beyond it.
            return speed > 0 ? px >= x : px <= x;
        };
        std::vector<ContactEvent> events = RunUntil(world, passed, 200);
        // Not pushed: a trigger has no collision response.
        EXPECT_FLOAT_EQ(world.GetLinearVelocity(capsule).x, speed);
        world.SetLinearVelocity(capsule, {0, 0, 0});
        return events;
    }
};

// Follows one capsule in, asleep, out and in again. Only the two ways in may report anything:
// leaving the trigger gives no event of its own.
TEST(PhysicsWorldTrigger, EntryIsReportedOncePerOverlapAndAgainAfterReentering) {
    TriggerScene scene;
    std::vector<ContactEvent> in = scene.GlideTo(0.0f, 3.0f);
    // Fatal, because the next lines index the first event.
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(scene.Entries(in), 1);
    EXPECT_EQ(in[0].bodyA, scene.trigger);
    EXPECT_EQ(in[0].bodyB, scene.capsule);
    EXPECT_EQ(in[0].colliderA, 0u);

    // Staying inside long enough to fall asleep keeps the same overlap.
    EXPECT_TRUE(
        RunUntil(scene.world, [&] { return scene.world.IsSleeping(scene.capsule); }).empty());
    // These steps run with the capsule already asleep, so they check that sleep neither drops the
    // overlap nor reports it afresh.
    EXPECT_TRUE(StepN(scene.world, 20).empty());

    // At -2.5 the capsule's right edge is at -2.2, well clear of the trigger's face at -1. The
    // overlap has to be over by then, or the second way in would count as the old one.
    EXPECT_TRUE(scene.GlideTo(-2.5f, -3.0f).empty());
    EXPECT_TRUE(StepN(scene.world, 5).empty());
    std::vector<ContactEvent> again = scene.GlideTo(0.0f, 3.0f);
    EXPECT_EQ(scene.Entries(again), 1);
    EXPECT_EQ(again.size(), 1u);
}

struct ToggleCase {
    std::string name;
    bool toggleTrigger;     // otherwise the capsule's collider is toggled
    bool stepWhileOff;      // otherwise re-enabled before the next step
    bool viaTriggerFlag;    // make solid and back instead of disable and enable
};

class TriggerToggle : public testing::TestWithParam<ToggleCase> {};

// Switches one of the two overlapping colliders off and on again, by its enabled state or by its
// trigger flag, and expects exactly one new entry.
TEST_P(TriggerToggle, SwitchingAColliderOffEndsTheOverlapSoItIsReportedAgain) {
    const ToggleCase& c = GetParam();
    TriggerScene scene(0.0f);  // starts inside
    // The overlap present at the start is reported here and out of the way, so an entry seen later
    // can only come from the switching.
    ASSERT_EQ(scene.Entries(StepN(scene.world, 1)), 1);
    ASSERT_TRUE(StepN(scene.world, 3).empty());

    BodyId body = c.toggleTrigger ? scene.trigger : scene.capsule;
    auto set = [&](bool on) {
        if (c.viaTriggerFlag) {
            // On means the flag the collider started with. For the trigger body, off passes false
            // and makes it solid, and on passes true again; for the capsule the comparison turns
            // both values round.
            scene.world.SetTrigger(body, 0, on == c.toggleTrigger);
        } else {
            scene.world.SetColliderEnabled(body, 0, on);
        }
    };
    set(false);
    // Without steps in between, the world never steps with the collider off. The switching itself
    // then has to end the overlap, as no step could notice that it was gone.
    if (c.stepWhileOff) {
        std::vector<ContactEvent> off = StepN(scene.world, 3);
        // Skipped for the flag case: a trigger made solid inside a dynamic body can report a
        // collision, and it is still enabled, so a ray may stop at it.
        if (!c.viaTriggerFlag) {
            EXPECT_TRUE(off.empty());
            // The ray goes through both; it must not stop at the disabled one.
            uint64_t disabled = c.toggleTrigger ? kTriggerData : kCapsuleData;
            // The call relies on triggers being hit by default: with the capsule disabled, the
            // trigger is the only collider left on the ray.
            std::optional<RayHit> hit = scene.world.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f);
            ASSERT_TRUE(hit.has_value());
            EXPECT_NE(hit->userData, disabled);
        }
    }
    set(true);
    std::vector<ContactEvent> events = StepN(scene.world, 5);
    EXPECT_EQ(scene.Entries(events), 1);
    // Rules out any other event beside the new entry, such as a second report in one of the later
    // steps.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(scene.world.IsColliderEnabled(body, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerToggle,
    testing::Values(ToggleCase{"TriggerOffStepOn", true, true, false},
                    ToggleCase{"TriggerOffOnBetweenSteps", true, false, false},
                    ToggleCase{"OtherColliderOffStepOn", false, true, false},
                    ToggleCase{"OtherColliderOffOnBetweenSteps", false, false, false},
                    ToggleCase{"TriggerMadeSolidAndBack", true, false, true}),
    [](const auto& info) { return info.param.name; });

// The floor turns into a trigger before the first step, so the box never rests on it and has to
// pass through with one trigger entry and no collision.
TEST(PhysicsWorldTrigger, SolidMadeTriggerLetsABodyFallThroughIt) {
    PhysicsWorld world;
    BodyId floor = AddFloor(world);
    BodyId box = world.CreateBody(Body(MotionType::Dynamic, {0, 2, 0}, {Solid(Box({1, 1, 1}), 1)}));
    world.SetTrigger(floor, 0, true);
    EXPECT_TRUE(world.IsTrigger(floor, 0));

    // 75 steps are 1.5 s, in which a free fall covers about 11 m. From y = 2 the box ends near -9,
    // far below the slab's underside at -1, so the limit of -2 leaves plenty of room.
    std::vector<ContactEvent> events = StepN(world, 75);
    EXPECT_LT(world.GetPosition(box).y, -2.0f);
    EXPECT_EQ(Count(events, ContactKind::TriggerEnter, kFloorData, 1), 1);
    EXPECT_EQ(Count(events, ContactKind::CollisionEnter, kFloorData, 1), 0);
}

// --- Which pairs report what -----------------------------------------------------------------

struct PairCase {
    std::string name;
    MotionType motionA;
    bool triggerA;
    MotionType motionB;
    bool triggerB;
    // Empty means that the pair overlaps without any event.
    std::optional<ContactKind> expected;
};

class PairRules : public testing::TestWithParam<PairCase> {};

// Overlaps two cubes with the given motion types and trigger flags, expects the event in the very
// first step and nothing in the ten after it.
TEST_P(PairRules, OverlappingCollidersReportByMotionAndTriggerFlags) {
    const PairCase& c = GetParam();
    PhysicsWorld world;
    // Gravity is off for both bodies, so a dynamic one does not drop out of the overlap and what
    // is reported depends on the types and flags alone.
    auto make = [&](MotionType motion, bool trigger, glm::vec3 at, uint64_t data) {
        ColliderDesc collider = Solid(Box({1, 1, 1}), data);
        collider.isTrigger = trigger;
        return world.CreateBody(Body(motion, at, {collider}, false));
    };
    BodyId a = make(c.motionA, c.triggerA, {0, 0, 0}, 1);
    // Cubes 1 m wide with centres 0.5 m apart overlap by half their width without lying exactly on
    // top of each other.
    BodyId b = make(c.motionB, c.triggerB, {0.5f, 0, 0}, 2);

    world.Step(kDt);
    // Kept as a copy, because the steps that follow replace what Events() returns.
    std::vector<ContactEvent> first = world.Events();
    std::vector<ContactEvent> later = StepN(world, 10);
    EXPECT_TRUE(later.empty());
    if (!c.expected) {
        EXPECT_TRUE(first.empty());
        return;
    }
    ASSERT_EQ(first.size(), 1u);
    const ContactEvent& e = first[0];
    EXPECT_EQ(e.kind, *c.expected);
    // Which body is named A is fixed only when exactly one of them is a trigger. Otherwise either
    // order is accepted, and the checks below are turned to match the order that came.
    bool aFirst = e.bodyA == a;
    if (c.triggerA != c.triggerB) {
        EXPECT_EQ(aFirst, c.triggerA) << "A must be the trigger";
    }
    EXPECT_EQ(aFirst ? e.bodyB : e.bodyA, b);
    // The user data has to follow the bodies: if A is the second body, its data has to be 2 and
    // not the value of the first.
    EXPECT_EQ(e.userDataA, aFirst ? 1u : 2u);
    EXPECT_EQ(e.userDataB, aFirst ? 2u : 1u);
}

constexpr auto S = MotionType::Static;
constexpr auto D = MotionType::Dynamic;
constexpr auto K = MotionType::Kinematic;
constexpr auto kTrig = ContactKind::TriggerEnter;
constexpr auto kColl = ContactKind::CollisionEnter;

// Two rules can be read from the table. Two solids collide if at least one is dynamic, so
// kinematic against static or kinematic reports nothing. A pair with a trigger reports if at least
// one body is not static, also when both are triggers.
INSTANTIATE_TEST_SUITE_P(
    Table, PairRules,
    testing::Values(PairCase{"StaticSolid_DynamicSolid", S, false, D, false, kColl},
                    PairCase{"DynamicSolid_DynamicSolid", D, false, D, false, kColl},
                    PairCase{"KinematicSolid_DynamicSolid", K, false, D, false, kColl},
                    PairCase{"StaticSolid_KinematicSolid", S, false, K, false, std::nullopt},
                    PairCase{"KinematicSolid_KinematicSolid", K, false, K, false, std::nullopt},
                    PairCase{"StaticSolid_StaticSolid", S, false, S, false, std::nullopt},
                    PairCase{"StaticTrigger_DynamicSolid", S, true, D, false, kTrig},
                    PairCase{"StaticTrigger_KinematicSolid", S, true, K, false, kTrig},
                    PairCase{"StaticSolid_DynamicTrigger", S, false, D, true, kTrig},
                    PairCase{"StaticSolid_KinematicTrigger", S, false, K, true, kTrig},
                    PairCase{"StaticTrigger_KinematicTrigger", S, true, K, true, kTrig},
                    PairCase{"StaticTrigger_StaticSolid", S, true, S, false, std::nullopt},
                    PairCase{"StaticTrigger_StaticTrigger", S, true, S, true, std::nullopt}),
    [](const auto& info) { return info.param.name; });

// Lets two balls meet, pulls them apart and lets them meet again; each meeting has to give one
// event, however long the balls stay in touch.
TEST(PhysicsWorldCollision, TwoDynamicBodiesReportOneEntryPerImpact) {
    PhysicsWorld world;
    BodyId left = world.CreateBody(
        Body(MotionType::Dynamic, {-2, 0, 0}, {Solid(SphereShape{{}, 0.5f}, 1)}, false));
    BodyId right = world.CreateBody(
        Body(MotionType::Dynamic, {2, 0, 0}, {Solid(SphereShape{{}, 0.5f}, 2)}, false));
    // The surfaces start 3 m apart and close at 4 m/s, so the balls meet after 0.75 s, about step
    // 38 of 100. The remaining steps cover the lasting contact.
    world.SetLinearVelocity(left, {2, 0, 0});
    world.SetLinearVelocity(right, {-2, 0, 0});

    // They meet, stop against each other and stay touching.
    std::vector<ContactEvent> events = StepN(world, 100);
    EXPECT_EQ(Count(events, ContactKind::CollisionEnter, 1, 2), 1);
    EXPECT_EQ(events.size(), 1u);
    // Touching balls have their centres about 1 m apart, so anything below 2 shows that they did
    // not bounce far away or pass through each other and drift off.
    EXPECT_LT(world.GetPosition(right).x - world.GetPosition(left).x, 2.0f);

    world.SetLinearVelocity(left, {-2, 0, 0});
    world.SetLinearVelocity(right, {2, 0, 0});
    // 20 steps at a separating speed of 4 m/s open a gap of about 1.6 m and report nothing.
    // Closing it again takes another 20 steps, half of the 40 given below.
    EXPECT_TRUE(StepN(world, 20).empty());
    world.SetLinearVelocity(left, {2, 0, 0});
    world.SetLinearVelocity(right, {-2, 0, 0});
    EXPECT_EQ(Count(StepN(world, 40), ContactKind::CollisionEnter, 1, 2), 1);
}

TEST(PhysicsWorldCollision, ContactsNameTheCollidersThatTouchOnMultiColliderBodies) {
    PhysicsWorld world;
    // Two pads, 6 m apart, on one static body.
    BodyId pads = world.CreateBody(Body(MotionType::Static, {0, -0.5f, 0},
                                        {Solid(Box({2, 1, 2}, {-3, 0, 0}), 10),
                                         Solid(Box({2, 1, 2}, {3, 0, 0}), 11)}));
    // A ball on a stem, kept upright, dropped onto the second pad: the stem lands first.
    BodyDesc desc = Body(MotionType::Dynamic, {3, 2, 0},
                         {Solid(SphereShape{{0, 1, 0}, 0.5f}, 20), Solid(Box({0.3f, 1, 0.3f}), 21)});
    // The order is position x, y, z, then rotation x, y, z, so this leaves the body free to move
    // but not to turn. The narrow stem would otherwise tip over and bring the ball into contact
    // too.
    desc.freeze = {false, false, false, true, true, true};
    BodyId dropped = world.CreateBody(desc);

    std::vector<ContactEvent> events = StepN(world, 100);
    ASSERT_EQ(events.size(), 1u);
    const ContactEvent& e = events[0];
    EXPECT_EQ(Count(events, ContactKind::CollisionEnter, 21, 11), 1);
    bool padFirst = e.bodyA == pads;
    // Collider numbers follow the order of the description: the second pad and the stem are both
    // number 1 on their bodies. Number 0 on either side would mean the first pad or the ball.
    EXPECT_EQ(padFirst ? e.colliderA : e.colliderB, 1u);
    EXPECT_EQ(padFirst ? e.colliderB : e.colliderA, 1u);
    EXPECT_EQ(padFirst ? e.bodyB : e.bodyA, dropped);
    // The stem box is 1 m high and centred on the body's origin, so the origin comes to rest 0.5 m
    // above the pad's top at y = 0.
    EXPECT_NEAR(world.GetPosition(dropped).y, 0.5f, 0.02f);
}

// Drives a kinematic box by SetPosition alone, first against a dynamic crate and then through a
// trigger.
TEST(PhysicsWorldKinematic, MovedByPositionItPushesDynamicBodiesAndEntersTriggers) {
    PhysicsWorld world;
    BodyId mover = world.CreateBody(Body(MotionType::Kinematic, {-3, 0, 0}, {Solid(Box({1, 1, 1}), 1)}));
    BodyId crate = world.CreateBody(
        Body(MotionType::Dynamic, {0, 0, 0}, {Solid(Box({1, 1, 1}), 2)}, false));
    world.CreateBody(Body(MotionType::Static, {0, 3, 0}, {Trigger(Box({1, 1, 1}), 3)}));

    std::vector<ContactEvent> events;
    glm::vec3 at{-3, 0, 0};
    // The facing sides start 2 m apart, so the mover reaches the crate after about 20 steps and
    // pushes it for the other 40, ending at x = 3.
    for (int i = 0; i < 60; ++i) {  // 5 m/s along +x
        at.x += 0.1f;
        world.SetPosition(mover, at);
        world.Step(kDt);
        events.insert(events.end(), world.Events().begin(), world.Events().end());
        // Touching cubes have centres 1 m apart, so this allows the mover to sink at most 0.1 m
        // into the crate, the length of one step. A crate left behind would fail at once, and the
        // message names the step.
        EXPECT_GE(world.GetPosition(crate).x - at.x, 0.9f) << "step " << i;
    }
    // The kinematic body has to end exactly where it was put; the crate must not push it back.
    ExpectNear(world.GetPosition(mover), at, 1e-5f);
    EXPECT_GT(world.GetPosition(crate).x, 3.0f);
    EXPECT_EQ(Count(events, ContactKind::CollisionEnter, 1, 2), 1);

    // Then up through the trigger above.
    for (int i = 0; i < 40; ++i) {
        at.y += 0.1f;
        // x is set to 0 here, so the first step also jumps the mover back from x = 3 to below the
        // trigger. It then climbs 0.1 m per step, and its top meets the trigger's underside at 2.5
        // when at.y is 2, after 20 steps.
        world.SetPosition(mover, {0, at.y, 0});
        world.Step(kDt);
        events.insert(events.end(), world.Events().begin(), world.Events().end());
    }
    EXPECT_EQ(Count(events, ContactKind::TriggerEnter, 3, 1), 1);
}

// --- Handles and removal ---------------------------------------------------------------------

TEST(PhysicsWorldBodies, StaleHandlesStayInvalidWhenTheSlotIsReused) {
    PhysicsWorld world;
    BodyId first = world.CreateBody(Body(MotionType::Static, {1, 2, 3}, {Solid(Box({1, 1, 1}))}));
    ASSERT_TRUE(world.IsValid(first));
    // A default-made handle stands for no body, which other tests use to pass nothing to ignore.
    EXPECT_FALSE(world.IsValid(BodyId{}));
    world.DestroyBody(first);
    EXPECT_FALSE(world.IsValid(first));

    BodyId second = world.CreateBody(Body(MotionType::Static, {4, 5, 6}, {Solid(Box({1, 1, 1}))}));
    // Makes sure that the slot really was used again. The two handles then share their index and
    // have to differ in something else, or the old handle would reach the new body.
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    EXPECT_FALSE(world.IsValid(first));
    // Calls through a dead handle have to do nothing. If only the index were looked at, the first
    // would move the new body and the second would destroy it.
    world.SetPosition(first, {0, 0, 0});
    world.DestroyBody(first);
    EXPECT_TRUE(world.IsValid(second));
    ExpectNear(world.GetPosition(second), {4, 5, 6}, 0.0f);
}

// Bodies apart in the air, taken out in an awkward order (the last made first, then from the
// middle) and one made static and moving again: every moving body left still falls in the next
// steps, the one made static stays, and the ones taken out are gone.
TEST(PhysicsWorldBodies, MovingBodiesLeftAfterOthersAreTakenOutAllStillFall) {
    // The boxes stand 3 m apart and never touch, so each one falls only if the world itself still
    // keeps it among its moving bodies.
    PhysicsWorld world;
    std::vector<BodyId> bodies;
    for (int i = 0; i < 12; ++i)
        bodies.push_back(world.CreateBody(Body(MotionType::Dynamic, {3.0f * i, 10, 0}, {Solid(Box({1, 1, 1}))})));
    const std::vector<int> removed = {11, 4, 0, 7};
    for (int i : removed) world.DestroyBody(bodies[size_t(i)]);
    // Box 5 goes static and back and has to fall like the others, while box 8 stays static. Box 6
    // is then destroyed, so a removal also comes after changes of type.
    world.SetMotionType(bodies[5], MotionType::Static);
    world.SetMotionType(bodies[5], MotionType::Dynamic);
    world.SetMotionType(bodies[8], MotionType::Static);
    world.DestroyBody(bodies[6]);
    for (int step = 0; step < 30; ++step) world.Step(kDt);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const bool gone = i == 6 || std::find(removed.begin(), removed.end(), i) != removed.end();
        EXPECT_EQ(world.IsValid(bodies[size_t(i)]), !gone);
        if (gone) continue;
        // 30 steps are 0.6 s, a fall of about 1.8 m from y = 10, so a falling box is well below
        // 9.5. The static one is compared for equality, as it must not move at all.
        const float y = world.GetPosition(bodies[size_t(i)]).y;
        if (i == 8) EXPECT_EQ(y, 10.0f) << "made static";
        else EXPECT_LT(y, 9.5f) << "still falling";
    }
}

TEST(PhysicsWorldBodies, DestroyingAnOverlappingBodyEndsItsOverlapSilently) {
    // The replacement takes the same slot, so it must not inherit the old overlap either.
    for (bool stepBetween : {true, false}) {
        SCOPED_TRACE(stepBetween ? "step between" : "replaced at once");
        TriggerScene scene(0.0f);
        ASSERT_EQ(scene.Entries(StepN(scene.world, 1)), 1);
        scene.world.DestroyBody(scene.capsule);
        if (stepBetween) {
            EXPECT_TRUE(StepN(scene.world, 3).empty());
        }

        BodyId again = scene.world.CreateBody(
            Body(MotionType::Dynamic, {0, 0, 0},
                 {Solid(CapsuleShape{{}, 0.3f, 1.6f}, kCapsuleData)}, false));
        // The test depends on the slot being reused: with another index, an overlap left behind by
        // the old capsule could not be mistaken for that of the new one.
        ASSERT_EQ(again.index, scene.capsule.index);
        std::vector<ContactEvent> events = StepN(scene.world, 3);
        ASSERT_EQ(events.size(), 1u);
        // The new capsule has the same pose and user data as the old one, so only the handle shows
        // that the event belongs to the new body.
        EXPECT_EQ(events[0].bodyB, again);
    }
}

struct SupportCase {
    std::string name;
    // Receives the world and the floor's handle, and takes the support away from the sleeping box
    // in its own way.
    std::function<void(PhysicsWorld&, BodyId)> remove;
};

class SupportRemoved : public testing::TestWithParam<SupportCase> {};

// The box starts at its rest height and is left to fall asleep. Asleep, it would hang in the air
// if taking the floor away did not wake it.
TEST_P(SupportRemoved, ASleepingBodyOnItWakesAndFalls) {
    PhysicsWorld world;
    BodyId floor = AddFloor(world);
    BodyId box = world.CreateBody(Body(MotionType::Dynamic, {0, 0.5f, 0}, {Solid(Box({1, 1, 1}))}));
    RunUntil(world, [&] { return world.IsSleeping(box); });

    GetParam().remove(world, floor);
    StepN(world, 50);
    // One second of free fall is about 5 m, so the box goes from 0.5 to about -4.5. A box still
    // asleep would stay at 0.5.
    EXPECT_LT(world.GetPosition(box).y, -3.0f);
}

// The floor is 20 m wide, so once moved to x = 100 it covers 90 to 110 and has nothing left under
// the box at the origin.
INSTANTIATE_TEST_SUITE_P(
    Ways, SupportRemoved,
    testing::Values(
        SupportCase{"Destroyed", [](PhysicsWorld& w, BodyId f) { w.DestroyBody(f); }},
        SupportCase{"Disabled", [](PhysicsWorld& w, BodyId f) { w.SetColliderEnabled(f, 0, false); }},
        SupportCase{"MovedAway", [](PhysicsWorld& w, BodyId f) { w.SetPosition(f, {100, 0, 0}); }},
        SupportCase{"MadeTrigger", [](PhysicsWorld& w, BodyId f) { w.SetTrigger(f, 0, true); }}),
    [](const auto& info) { return info.param.name; });

// Moving a support wakes what rests on it and nothing else, also after contacts have come and
// gone in scattered order (bodies destroyed and made again between).
TEST(PhysicsWorldBodies, MovingASupportWakesOnlyWhatRestsOnIt) {
    PhysicsWorld world;
    constexpr int kCount = 8;
    std::vector<BodyId> platforms, boxes;
    // The platform's top is at 0.1 and the box reaches 0.5 down from its centre, so it starts at
    // its rest height of 0.6. Platforms 2 m wide at 3 m spacing leave gaps, so neighbours do not
    // touch.
    auto boxOn = [&](int i) {
        return world.CreateBody(Body(MotionType::Dynamic, {3.0f * i, 0.6f, 0}, {Solid(Box({1, 1, 1}))}));
    };
    for (int i = 0; i < kCount; i++) {
        platforms.push_back(world.CreateBody(Body(MotionType::Static, {3.0f * i, 0, 0}, {Solid(Box({2, 0.2f, 2}))})));
        boxes.push_back(boxOn(i));
    }
    auto allAsleep = [&] {
        for (BodyId b : boxes)
            if (world.IsValid(b) && !world.IsSleeping(b)) return false;
        return true;
    };
    RunUntil(world, allAsleep);
    for (int i : {1, 4, 6}) world.DestroyBody(boxes[static_cast<size_t>(i)]);
    world.DestroyBody(platforms[6]);
    // Boxes 1 and 4 come back in the opposite order to their removal, so their contacts no longer
    // lie in the order in which the row was built.
    for (int i : {4, 1}) boxes[static_cast<size_t>(i)] = boxOn(i);
    RunUntil(world, allAsleep);
    for (int moved = 0; moved < kCount; moved++) {
        if (moved == 6) continue;
        SCOPED_TRACE("platform " + std::to_string(moved));
        const float before = world.GetPosition(boxes[static_cast<size_t>(moved)]).y;
        world.SetPosition(platforms[static_cast<size_t>(moved)], {3.0f * moved, -50, 0});
        StepN(world, 10);
        // 10 steps of free fall are about 0.2 m, so a drop of more than 0.1 m means that the box
        // woke at once.
        EXPECT_LT(world.GetPosition(boxes[static_cast<size_t>(moved)]).y, before - 0.1f);
        // Only boxes further along are checked, since the earlier ones have lost their platforms
        // and are falling.
        for (int other = moved + 1; other < kCount; other++)
            if (other != 6) {
                EXPECT_TRUE(world.IsSleeping(boxes[static_cast<size_t>(other)])) << other;
            }
    }
}

// Each bad description has to give the empty handle and an error in the log that names CreateBody.
TEST(PhysicsWorldBodies, InvalidDescriptionsAreRefusedWithAnError) {
    std::vector<std::pair<std::string, BodyDesc>> cases;
    BodyDesc massless = Body(MotionType::Dynamic, {}, {Solid(Box({1, 1, 1}))});
    massless.mass = 0.0f;
    cases.emplace_back("massless dynamic", massless);
    cases.emplace_back("flat box", Body(MotionType::Static, {}, {Solid(Box({1, 0, 1}))}));
    cases.emplace_back("zero radius", Body(MotionType::Static, {}, {Solid(SphereShape{{}, 0.0f})}));
    MeshShape badIndex = Quad(1.0f);
    // The quad has four vertices, numbered 0 to 3, so 4 is the first index out of range.
    badIndex.indices[1] = 4;
    cases.emplace_back("index out of range", Body(MotionType::Static, {}, {Solid(badIndex)}));
    MeshShape partial = Quad(1.0f);
    // Leaves five indices, one triangle and two thirds of another.
    partial.indices.pop_back();
    cases.emplace_back("partial triangle", Body(MotionType::Static, {}, {Solid(partial)}));

    for (const auto& [name, desc] : cases) {
        // Made anew for each case, so that an error logged for an earlier description cannot stand
        // in for a missing one.
        LogCapture capture;
        EXPECT_TRUE(PhysicsWorld().CreateBody(desc).IsNone()) << name;
        EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "CreateBody")) << name;
    }
}

// --- Motion properties -----------------------------------------------------------------------

TEST(PhysicsWorldMotion, ImpulseMassGravityAndDampingSetTheVelocity) {
    PhysicsWorld world;
    BodyDesc desc = Body(MotionType::Dynamic, {}, {Solid(Box({1, 1, 1}))}, false);
    desc.mass = 2.0f;
    BodyId body = world.CreateBody(desc);

    // The velocity gained is impulse over mass: 4 / 2 = 2 m/s. With the mass raised to 4 the same
    // impulse adds 1 m/s, and the total of 3 shows that SetMass keeps the velocity already there.
    world.AddImpulse(body, {4, 0, 0});
    EXPECT_NEAR(world.GetLinearVelocity(body).x, 2.0f, 1e-5f);
    world.SetMass(body, 4.0f);
    world.AddImpulse(body, {4, 0, 0});
    EXPECT_NEAR(world.GetLinearVelocity(body).x, 3.0f, 1e-5f);
    StepN(world, 50);
    ExpectNear(world.GetLinearVelocity(body), {3, 0, 0}, 1e-4f);  // no gravity, no damping

    // Linear damping is the share of velocity lost per second, not per step: 3 m/s becomes 1.5
    // after 50 steps. Lost per step, half would leave almost nothing.
    world.SetDamping(body, 0.5f, 0.0f);
    StepN(world, 50);  // one second: half the velocity is lost
    EXPECT_NEAR(world.GetLinearVelocity(body).x, 1.5f, 0.01f);

    // Damping and velocity are cleared first, so that the speed after one second comes from
    // gravity alone: 9.81 m/s² for 1 s.
    world.SetDamping(body, 0.0f, 0.0f);
    world.SetLinearVelocity(body, {0, 0, 0});
    world.SetUseGravity(body, true);
    StepN(world, 50);
    EXPECT_NEAR(world.GetLinearVelocity(body).y, -9.81f, 0.01f);
}

TEST(PhysicsWorldMotion, NewGravityReachesSleepingBodies) {
    PhysicsWorld world;
    BodyId body = world.CreateBody(Body(MotionType::Dynamic, {0, 5, 0}, {Solid(Box({1, 1, 1}))}));
    // Puts the body to sleep in mid-air before any step, so it has no velocity when the gravity
    // changes.
    world.Sleep(body);
    StepN(world, 10);
    EXPECT_TRUE(world.IsSleeping(body));
    ExpectNear(world.GetPosition(body), {0, 5, 0}, 0.0f);

    world.SetGravity({0, 0, -2});
    ExpectNear(world.GetGravity(), {0, 0, -2}, 0.0f);
    StepN(world, 50);
    // One second at 2 m/s² gives 2 m/s along -z. The y part has to be 0, which shows that the old
    // gravity never acted on the sleeping body.
    ExpectNear(world.GetLinearVelocity(body), {0, 0, -2}, 0.01f);
}

// Sleep has to stop even a falling body with nothing under it, and both WakeUp and an impulse have
// to end it.
TEST(PhysicsWorldMotion, SleepHoldsABodyUntilWokenOrPushed) {
    PhysicsWorld world;
    BodyId body = world.CreateBody(Body(MotionType::Dynamic, {0, 5, 0}, {Solid(Box({1, 1, 1}))}));
    StepN(world, 5);
    world.Sleep(body);
    glm::vec3 held = world.GetPosition(body);
    StepN(world, 20);
    EXPECT_TRUE(world.IsSleeping(body));
    ExpectNear(world.GetPosition(body), held, 0.0f);

    world.WakeUp(body);
    EXPECT_FALSE(world.IsSleeping(body));
    StepN(world, 5);
    EXPECT_LT(world.GetPosition(body).y, held.y - 0.01f);

    world.Sleep(body);
    world.AddImpulse(body, {0, 10, 0});
    StepN(world, 5);
    // The body sank below the held height while it was awake, so it has to rise past that height
    // for the impulse to count.
    EXPECT_GT(world.GetPosition(body).y, held.y);
}

// Two boxes asleep on the floor: a step moves nothing and lists nothing. Woken, one is listed as
// moved until it sleeps again; a box dropped on the other is one new contact, and the contacts
// that lasted through the quiet steps are not reported again.
TEST(PhysicsWorldMotion, OnlyAwakeBodiesAreListedAsMovedAndQuietStepsKeepTheirContacts) {
    PhysicsWorld world;
    AddFloor(world);
    const BodyId left = world.CreateBody(Body(MotionType::Dynamic, {-2, 0.5f, 0}, {Solid(Box({1, 1, 1}), 1)}));
    const BodyId right = world.CreateBody(Body(MotionType::Dynamic, {2, 0.5f, 0}, {Solid(Box({1, 1, 1}), 2)}));
    RunUntil(world, [&] { return world.IsSleeping(left) && world.IsSleeping(right); });
    // A few steps more, so that the list of moved bodies describes a step in which both boxes were
    // already asleep.
    StepN(world, 3);
    EXPECT_TRUE(world.MovedBodies().empty());
    EXPECT_TRUE(StepN(world, 20).empty());

    world.WakeUp(left);
    world.Step(kDt);
    ASSERT_EQ(world.MovedBodies().size(), 1u);
    EXPECT_EQ(world.MovedBodies().front(), left);
    // Here the empty list is the stop condition, and the next line checks that it became empty
    // because the box fell asleep.
    RunUntil(world, [&] { return world.MovedBodies().empty(); });
    EXPECT_TRUE(world.IsSleeping(left));

    // The new box starts with its underside 1 m above the top of the right box. It would rest at
    // 1.5, so a final height above 1.2 shows that it stayed on top.
    const BodyId dropped = world.CreateBody(Body(MotionType::Dynamic, {2, 2.5f, 0}, {Solid(Box({1, 1, 1}), 3)}));
    const std::vector<ContactEvent> events = StepN(world, 100);
    EXPECT_EQ(Count(events, ContactKind::CollisionEnter, 3, 2), 1);
    // The landing disturbs the right box while its contact with the floor goes on, so that contact
    // must not count as new.
    EXPECT_EQ(Count(events, ContactKind::CollisionEnter, 2, kFloorData), 0) << "an ongoing contact";
    EXPECT_EQ(Count(events, ContactKind::CollisionEnter, 1, kFloorData), 0) << "an ongoing contact";
    EXPECT_GT(world.GetPosition(dropped).y, 1.2f);
}

// The motion read at once agrees with the separate getters; it reads nothing of bodies that are
// not dynamic or gone, and leaves out the rotation of a body that cannot turn.
TEST(PhysicsWorldMotion, MotionReadAtOnceMatchesTheGetters) {
    PhysicsWorld world;
    AddFloor(world);
    BodyId tumbling = world.CreateBody(Body(MotionType::Dynamic, {0, 2, 0}, {Solid(Box({1, 1, 1}))}));
    world.SetAngularVelocity(tumbling, {1, 2, 3});
    BodyDesc upright = Body(MotionType::Dynamic, {3, 2, 0}, {Solid(Box({1, 1, 1}))});
    upright.rotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    // All three turning axes have to be frozen here: turns says whether the body can rotate at
    // all, not whether it is rotating now.
    upright.freeze.rotationX = upright.freeze.rotationY = upright.freeze.rotationZ = true;
    BodyId frozen = world.CreateBody(upright);
    BodyId still = world.CreateBody(Body(MotionType::Kinematic, {-3, 2, 0}, {Solid(Box({1, 1, 1}))}));
    StepN(world, 10);

    PhysicsWorld::BodyMotion motion;
    ASSERT_TRUE(world.ReadMotion(tumbling, motion));
    // Compared for equality, without a tolerance: both ways of reading have to give the same
    // value, not merely a close one.
    EXPECT_EQ(motion.position, world.GetPosition(tumbling));
    EXPECT_EQ(motion.rotation, world.GetRotation(tumbling));
    EXPECT_TRUE(motion.turns);
    EXPECT_FALSE(motion.sleeping);

    PhysicsWorld::BodyMotion uprightMotion;
    ASSERT_TRUE(world.ReadMotion(frozen, uprightMotion));
    EXPECT_EQ(uprightMotion.position, world.GetPosition(frozen));
    EXPECT_FALSE(uprightMotion.turns);

    world.Sleep(tumbling);
    ASSERT_TRUE(world.ReadMotion(tumbling, motion));
    EXPECT_TRUE(motion.sleeping);

    PhysicsWorld::BodyMotion untouched;
    // A marker value. ReadMotion has to leave its output alone when it returns false, and the last
    // check finds the marker still in place after three refused reads.
    untouched.position = {7, 7, 7};
    EXPECT_FALSE(world.ReadMotion(still, untouched));
    world.DestroyBody(tumbling);
    EXPECT_FALSE(world.ReadMotion(tumbling, untouched));
    EXPECT_FALSE(world.ReadMotion(BodyId{}, untouched));
    EXPECT_EQ(untouched.position, glm::vec3(7, 7, 7));
}

TEST(PhysicsWorldMotion, KinematicHoldsStillUntilMadeDynamicAgain) {
    PhysicsWorld world;
    BodyId body = world.CreateBody(Body(MotionType::Dynamic, {0, 5, 0}, {Solid(Box({1, 1, 1}))}));
    StepN(world, 10);
    // The body is falling at about 2 m/s at this point; turning kinematic has to stop it where it
    // is.
    world.SetKinematic(body, true);
    EXPECT_EQ(world.GetMotionType(body), MotionType::Kinematic);
    glm::vec3 held = world.GetPosition(body);
    world.SetLinearVelocity(body, {0, -10, 0});  // ignored: kinematic bodies move by pose only
    world.AddImpulse(body, {0, -10, 0});
    StepN(world, 20);
    ExpectNear(world.GetPosition(body), held, 0.0f);

    world.SetKinematic(body, false);
    StepN(world, 10);
    // The body falls about 0.2 m in 10 steps even when it starts from rest, so this shows that
    // gravity acts on it again without a separate wake-up call.
    EXPECT_LT(world.GetPosition(body).y, held.y - 0.1f);
}

struct FreezeCase {
    std::string name;
    AxisFreeze freeze;
    bool turns;  // whether the off-centre hit may turn the crate (about Y)
    bool moves;  // whether it may move along x
};

class FreezeAxes : public testing::TestWithParam<FreezeCase> {};

// Hits a crate off its centre with a ball, and checks separately whether it turned and whether it
// moved along x.
TEST_P(FreezeAxes, OffCentreHitTurnsAndMovesOnlyFreeAxes) {
    const FreezeCase& c = GetParam();
    PhysicsWorld world;
    // The crate starts turned by 20°, so a freeze that reset the rotation instead of holding it
    // would also be noticed.
    glm::quat start = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
    BodyDesc crate = Body(MotionType::Dynamic, {}, {Solid(Box({1, 1, 1}))}, false);
    crate.rotation = start;
    crate.freeze = c.freeze;
    BodyId body = world.CreateBody(crate);
    // A ball hitting the -x face away from its middle: a push along +x and a turn about Y.
    BodyId ball = world.CreateBody(
        Body(MotionType::Dynamic, {-3, 0, 0.35f}, {Solid(SphereShape{{}, 0.25f})}, false));
    // The ball has at most about 2.5 m to go at 10 m/s, so it hits within the first quarter of the
    // 50 steps and the crate has the rest of the second to move.
    world.SetLinearVelocity(ball, {10, 0, 0});

    StepN(world, 50);
    float turned = AngleBetween(world.GetRotation(body), start);
    float moved = world.GetPosition(body).x;
    if (c.turns) {
        EXPECT_GT(turned, glm::radians(5.0f));
    } else {
        EXPECT_LT(turned, glm::radians(0.01f));
    }
    if (c.moves) {
        EXPECT_GT(moved, 0.5f);
    } else {
        EXPECT_NEAR(moved, 0.0f, 1e-4f);
    }
}

// The six flags are position x, y, z, then rotation x, y, z. The push turns the crate about Y
// only, so freezing X and Z rotation still lets it turn, while a frozen x position stops the
// travel and not the turn.
INSTANTIATE_TEST_SUITE_P(
    Table, FreezeAxes,
    testing::Values(FreezeCase{"Free", {}, true, true},
                    FreezeCase{"RotationY", {false, false, false, false, true, false}, false, true},
                    FreezeCase{"RotationXZ", {false, false, false, true, false, true}, true, true},
                    FreezeCase{"AllRotation", {false, false, false, true, true, true}, false, true},
                    FreezeCase{"PositionX", {true, false, false, false, false, false}, true, false}),
    [](const auto& info) { return info.param.name; });

// The frozen parts are dropped as soon as the velocity is set, before any step: {1, 2, 3} reads
// back as {1, 0, 3} for motion and {1, 2, 0} for turning.
TEST(PhysicsWorldMotion, FrozenAxesIgnoreSetVelocity) {
    PhysicsWorld world;
    BodyDesc desc = Body(MotionType::Dynamic, {}, {Solid(Box({1, 1, 1}))}, false);
    desc.freeze.positionY = true;
    desc.freeze.rotationZ = true;
    BodyId body = world.CreateBody(desc);
    world.SetLinearVelocity(body, {1, 2, 3});
    world.SetAngularVelocity(body, {1, 2, 3});
    ExpectNear(world.GetLinearVelocity(body), {1, 0, 3}, 0.0f);
    ExpectNear(world.GetAngularVelocity(body), {1, 2, 0}, 0.0f);
}

// --- Queries ---------------------------------------------------------------------------------

// Along +x from the origin: a trigger cube at 1.5, a solid cube at 3 (created second) and another
// at 6 (created first), each 1 m.
struct RowScene {
    // On the x axis the trigger covers 1 to 2, the near cube 2.5 to 3.5 and the far cube 5.5 to
    // 6.5. The far cube is created first, so a search that returned the first match instead of the
    // nearest would be caught.
    PhysicsWorld world;
    BodyId far;
    BodyId near;
    BodyId trigger;

    RowScene() {
        far = world.CreateBody(Body(MotionType::Static, {6, 0, 0}, {Solid(Box({1, 1, 1}), 1)}));
        near = world.CreateBody(Body(MotionType::Static, {3, 0, 0}, {Solid(Box({1, 1, 1}), 2)}));
        trigger = world.CreateBody(
            Body(MotionType::Static, {1.5f, 0, 0}, {Trigger(Box({1, 1, 1}), 3)}));
    }
};

struct RayCase {
    std::string name;
    glm::vec3 origin;
    // Does not have to be of unit length; distances are in metres whatever its length.
    glm::vec3 direction;
    float maxDistance;
    bool hitTriggers;
    bool ignoreNear;
    uint64_t userData;  // 0: no hit
    float distance;
    glm::vec3 normal;
};

class RowRaycast : public testing::TestWithParam<RayCase> {};

TEST_P(RowRaycast, FindsTheNearestAllowedHit) {
    const RayCase& c = GetParam();
    RowScene scene;
    std::optional<RayHit> hit = scene.world.Raycast(c.origin, c.direction, c.maxDistance,
                                                    c.hitTriggers,
                                                    c.ignoreNear ? scene.near : BodyId{});
    if (c.userData == 0) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->userData, c.userData);
    // The tags 1, 2 and 3 were given to the far cube, the near cube and the trigger in RowScene,
    // so the expected body follows from the expected user data.
    BodyId expectedBody = c.userData == 1 ? scene.far : c.userData == 2 ? scene.near : scene.trigger;
    EXPECT_EQ(hit->body, expectedBody);
    EXPECT_EQ(hit->collider, 0u);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    ExpectNear(hit->normal, c.normal, 1e-3f);
    // The point is worked out from the normalised direction: with {2, 0, 0} and distance 1 the hit
    // is at x = 1, not 2.
    ExpectNear(hit->point, c.origin + glm::normalize(c.direction) * c.distance, 1e-3f);
}

// The distances follow from the cube faces: 1 to the trigger, 2.5 past it, 5.5 with the near cube
// ignored, and 10 - 6.5 = 3.5 from the far end. TooShort stops 0.1 m before the near cube, Between
// drops through the gap at x = 4.5, and a zero direction has to hit nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, RowRaycast,
    testing::Values(
        RayCase{"TriggerFirst", {0, 0, 0}, {2, 0, 0}, 100, true, false, 3, 1.0f, {-1, 0, 0}},
        RayCase{"PastTrigger", {0, 0, 0}, {2, 0, 0}, 100, false, false, 2, 2.5f, {-1, 0, 0}},
        RayCase{"IgnoringNear", {0, 0, 0}, {1, 0, 0}, 100, false, true, 1, 5.5f, {-1, 0, 0}},
        RayCase{"TooShort", {0, 0, 0}, {1, 0, 0}, 2.4f, false, false, 0, 0, {}},
        RayCase{"FromTheOtherSide", {10, 0, 0}, {-1, 0, 0}, 100, true, false, 1, 3.5f, {1, 0, 0}},
        RayCase{"DownOntoTop", {3, 5, 0}, {0, -0.5f, 0}, 100, true, false, 2, 4.5f, {0, 1, 0}},
        RayCase{"Between", {4.5f, 5, 0}, {0, -1, 0}, 100, true, false, 0, 0, {}},
        RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 100, true, false, 0, 0, {}}),
    [](const auto& info) { return info.param.name; });

// A static body turned 90° about Y, so its local +Z points along world +X, with three colliders.
TEST(PhysicsWorldQuery, RayNamesTheColliderOfAMultiColliderBody) {
    PhysicsWorld world;
    MeshShape pad = Quad(1.0f);
    // The offset is in the body's frame: after the turn the pad lies at x = -3, half a metre below
    // the body's origin.
    pad.centre = {0, -0.5f, -3};
    BodyDesc desc = Body(MotionType::Static, {},
                         {Solid(Box({1, 1, 1}), 10), Solid(SphereShape{{0, 0, 2}, 0.5f}, 11),
                          Solid(pad, 12)});
    desc.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    BodyId body = world.CreateBody(desc);

    struct Probe {
        float x, z;
        std::optional<uint32_t> collider;
        float distance;
    };
    // The rays start at y = 5. The box and the ball have their tops at 0.5, giving 4.5, and the
    // pad lies at -0.5, giving 5.5. The probe at z = 2 is where the ball would be if the body's
    // rotation were ignored, so it has to miss.
    for (const Probe& p : {Probe{0, 0, 0u, 4.5f}, Probe{2, 0, 1u, 4.5f}, Probe{-3, 0, 2u, 5.5f},
                           Probe{0, 2, std::nullopt, 0}}) {
        std::optional<RayHit> hit = world.Raycast({p.x, 5, p.z}, {0, -1, 0}, 20.0f);
        SCOPED_TRACE(testing::Message() << "probe x=" << p.x << " z=" << p.z);
        ASSERT_EQ(hit.has_value(), p.collider.has_value());
        if (!hit) continue;
        EXPECT_EQ(hit->body, body);
        EXPECT_EQ(hit->collider, *p.collider);
        // The user data was given as 10 plus the collider's number, so it has to agree with the
        // number reported.
        EXPECT_EQ(hit->userData, 10u + *p.collider);
        EXPECT_NEAR(hit->distance, p.distance, 1e-3f);
        ExpectNear(hit->normal, {0, 1, 0}, 1e-3f);
    }
}

TEST(PhysicsWorldQuery, QueriesSeeBodiesWhereTheLastStepOrTeleportLeftThem) {
    PhysicsWorld world;
    // A floating dynamic body with a solid cube and a trigger cube 2 m above it.
    BodyId body = world.CreateBody(Body(MotionType::Dynamic, {}, {Solid(Box({1, 1, 1}), 1),
                                        Trigger(Box({1, 1, 1}, {0, 2, 0}), 2)},
                                        false));
    // 5 m/s is 0.1 m per step, so after ten steps the leading edge is at x = 1.5, and it was at
    // 1.4 one step before. The rays at 1.45 hit only if the query uses the latest position.
    world.SetLinearVelocity(body, {5, 0, 0});
    StepN(world, 10);  // 1 m along x
    ASSERT_NEAR(world.GetPosition(body).x, 1.0f, 1e-3f);

    // Near the leading edge, which was not there one step earlier.
    std::optional<RayHit> top = world.Raycast({1.45f, 10, 0}, {0, -1, 0}, 20.0f, true);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->collider, 1u);
    // The trigger's top is at y = 2.5, 7.5 m below the ray's start. With triggers left out, the
    // ray goes on to the cube's top at 0.5, after 9.5 m.
    EXPECT_NEAR(top->distance, 7.5f, 1e-3f);
    std::optional<RayHit> solid = world.Raycast({1.45f, 10, 0}, {0, -1, 0}, 20.0f, false);
    ASSERT_TRUE(solid.has_value());
    EXPECT_EQ(solid->collider, 0u);
    EXPECT_NEAR(solid->distance, 9.5f, 1e-3f);

    // Put to sleep straight after the step that moved it, before anything asked for it.
    world.Step(kDt);
    world.Sleep(body);
    ASSERT_NEAR(world.GetPosition(body).x, 1.1f, 1e-3f);
    // The leading edge is now at 1.6 and was at 1.5 before the step, so 1.55 lies only within the
    // new place.
    std::optional<RayHit> asleep = world.Raycast({1.55f, 10, 0}, {0, -1, 0}, 20.0f, true);
    ASSERT_TRUE(asleep.has_value());
    EXPECT_EQ(asleep->collider, 1u);

    world.SetPosition(body, {-5, 0, 0});
    std::optional<RayHit> teleported = world.Raycast({-5, 10, 0}, {0, -1, 0}, 20.0f, true);
    ASSERT_TRUE(teleported.has_value());
    EXPECT_EQ(teleported->collider, 1u);
    // The place it left has to be empty at once, although no step has run since SetPosition.
    EXPECT_FALSE(world.Raycast({1.45f, 10, 0}, {0, -1, 0}, 20.0f, true).has_value());

    BodyId wall = world.CreateBody(Body(MotionType::Static, {0, 0, 10}, {Solid(Box({1, 1, 1}), 3)}));
    // The same for a static body, which is made and moved without a single step: the old place has
    // to be empty and the new one filled, with the near face at z = -9.5, 4.5 m from the ray's
    // start.
    world.SetPosition(wall, {0, 0, -10});
    EXPECT_FALSE(world.Raycast({0, 0, 5}, {0, 0, 1}, 20.0f).has_value());
    std::optional<RayHit> moved = world.Raycast({0, 0, -5}, {0, 0, -1}, 20.0f);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->userData, 3u);
    EXPECT_NEAR(moved->distance, 4.5f, 1e-3f);
}

// Rows of boxes 2 m apart, some removed and one moved; a row longer than a level's objects is
// searched another way, with the same answers.
TEST(PhysicsWorldQuery, QueriesFindEveryBodyLeftAfterOthersAreRemoved) {
    for (int count : {10, 700}) {
        PhysicsWorld world;
        std::vector<BodyId> row;
        for (int i = 0; i < count; ++i)
            row.push_back(world.CreateBody(Body(MotionType::Static, {2.0f * i, 0, 0},
                                                {Solid(Box({1, 1, 1}), uint64_t(i + 1))})));
        const std::vector<int> removed = {9, 0, 3, 4};  // the last one first
        for (int i : removed) world.DestroyBody(row[size_t(i)]);
        // Box 5, with user data 6, leaves the row, so its old place is expected to be empty below
        // and the sphere cast has to find it at z = 6.
        world.SetPosition(row[5], {0, 0, 6});
        // Probes the first ten places only, in both rows; the removed and moved boxes are among
        // them.
        for (int i = 0; i < 10; ++i) {
            const bool gone = std::find(removed.begin(), removed.end(), i) != removed.end() || i == 5;
            std::optional<RayHit> hit = world.Raycast({2.0f * i, 5, 0}, {0, -1, 0}, 10.0f);
            EXPECT_EQ(hit.has_value(), !gone) << count << " bodies, box " << i;
            if (hit && !gone) EXPECT_EQ(hit->userData, uint64_t(i + 1)) << count << " bodies";
        }
        std::optional<RayHit> moved = world.SphereCast({0, 5, 6}, 0.25f, {0, -1, 0}, 10.0f);
        ASSERT_TRUE(moved.has_value()) << count << " bodies";
        EXPECT_EQ(moved->userData, 6u);
        // The sphere stops when its lowest point reaches the box's top: 5 - 0.5 - 0.25 = 4.25.
        EXPECT_NEAR(moved->distance, 4.25f, 0.05f);
        // Along a row, the nearest box answers, whichever order the boxes are tested in.
        std::optional<RayHit> along = world.Raycast({-3, 0, 0}, {1, 0, 0}, 100.0f);
        ASSERT_TRUE(along.has_value());
        // Box 0 is gone, so the nearest is box 1 at x = 2 with user data 2. Its near face is at
        // 1.5, which is 4.5 m from the start at x = -3.
        EXPECT_EQ(along->userData, 2u) << count << " bodies";
        EXPECT_NEAR(along->distance, 4.5f, 1e-3f);
    }
}

// A query that leaves out a body moved by the last step may leave its box where the step found
// it; the next query that can hit the body finds it where it is, also once it is put to sleep.
// Queries that leave out that body again still find the others where the latest step left them.
// The body is knocked away during the step (Bullet's own box after a step covers only the motion
// it foresaw before the solver ran), so only the catch-up puts its box where it is.
TEST(PhysicsWorldQuery, ABodyLeftOutOfAQueryIsFoundWhereItIsByTheNext) {
    for (bool sleep : {false, true}) {
        PhysicsWorld world;
        BodyId crate = world.CreateBody(Body(MotionType::Dynamic, {}, {Solid(Box({1, 1, 1}), 1)}, false));
        BodyId ball = world.CreateBody(Body(MotionType::Dynamic, {-1, 0, 0}, {Solid(SphereShape{{}, 0.25f}, 3)}, false));
        BodyId other = world.CreateBody(Body(MotionType::Dynamic, {0, 0, 10}, {Solid(Box({1, 1, 1}), 2)}, false));
        world.SetLinearVelocity(ball, {20, 0, 0});
        world.SetLinearVelocity(other, {5, 0, 0});
        // The ball has a gap of 0.25 m to cover at 0.4 m per step, so the hit comes almost at
        // once. Stopping at the first event means that the latest step is the one that set the
        // crate moving.
        RunUntil(world, [&] { return !world.Events().empty(); }, 10);
        const float front = world.GetPosition(crate).x + 0.5f;
        // A precondition of the test: the crate's edge was at 0.5, so a ray 2 cm inside the new
        // edge lies outside the old box only if the crate moved far enough.
        ASSERT_GT(front, 0.65f) << sleep;
        // Both queries ignore the crate, so neither has a need to find its new place, but each has
        // to find the other moving body 2 cm inside its own front edge.
        for (int i = 0; i < 2; i++) {
            const float otherFront = world.GetPosition(other).x + 0.5f;
            std::optional<RayHit> past = world.Raycast({otherFront - 0.02f, 10, 10}, {0, -1, 0}, 20.0f, false, crate);
            ASSERT_TRUE(past.has_value()) << sleep;
            EXPECT_EQ(past->body, other);
        }
        if (sleep) world.Sleep(crate);
        // Near the leading edge, which was not there before the step.
        std::optional<RayHit> found = world.Raycast({front - 0.02f, 10, 0}, {0, -1, 0}, 20.0f);
        ASSERT_TRUE(found.has_value()) << sleep;
        EXPECT_EQ(found->body, crate);
        EXPECT_NEAR(found->distance, 9.5f, 1e-3f);
    }
}

// Here the first query after the hit is the one that has to find the crate, with no earlier query
// leaving it out.
TEST(PhysicsWorldQuery, QueriesSeeABodyKnockedAwayDuringTheLastStep) {
    PhysicsWorld world;
    BodyId crate = world.CreateBody(
        Body(MotionType::Dynamic, {}, {Solid(Box({1, 1, 1}), 1)}, false));
    BodyId ball = world.CreateBody(
        Body(MotionType::Dynamic, {-1, 0, 0}, {Solid(SphereShape{{}, 0.25f}, 2)}, false));
    world.SetLinearVelocity(ball, {20, 0, 0});
    // The solver sets the crate moving during the step of the hit, after the broad phase ran.
    RunUntil(world, [&] { return !world.Events().empty(); }, 10);
    float front = world.GetPosition(crate).x + 0.5f;
    ASSERT_GT(front, 0.65f);
    std::optional<RayHit> hit = world.Raycast({front - 0.02f, 5, 0}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->body, crate);
}

struct SweepCase {
    std::string name;
    glm::vec3 origin;
    float radius;
    glm::vec3 direction;
    bool hitTriggers;
    uint64_t userData;  // 0: no hit
    float distance;
    glm::vec3 normal;
};

class SphereSweep : public testing::TestWithParam<SweepCase> {};

// The floor, a trigger slab 2..3 m above it, and a thin upright capsule (r = 0.1) at x = 5.
TEST_P(SphereSweep, FindsTheFirstSurfaceTheSphereTouches) {
    // The pole is a static capsule 10 m inside the floor's reach on no side but close enough to
    // the sweep's 20 m range, and the trigger slab tells the two sweeps down apart.
    const SweepCase& c = GetParam();
    PhysicsWorld world;
    AddFloor(world);
    world.CreateBody(Body(MotionType::Static, {0, 2.5f, 0}, {Trigger(Box({2, 1, 2}), 3)}));
    world.CreateBody(Body(MotionType::Static, {5, 2, 0}, {Solid(CapsuleShape{{}, 0.1f, 4}, 4)}));

    std::optional<RayHit> hit = world.SphereCast(c.origin, c.radius, c.direction, 20.0f,
                                                 c.hitTriggers);
    if (c.userData == 0) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->userData, c.userData);
    EXPECT_NEAR(hit->distance, c.distance, 0.01f);
    ExpectNear(hit->normal, c.normal, 0.01f);
    // The touch point lies on the sphere at the end of its travel.
    glm::vec3 centre = c.origin + glm::normalize(c.direction) * hit->distance;
    EXPECT_NEAR(glm::length(hit->point - centre), c.radius, 0.01f);
}

// The sphere's radius shortens each distance: 6 - 0.5 = 5.5 to the floor and 6 - 3 - 0.5 = 2.5 to
// the trigger's top. At the pole, √(0.6² - 0.5²) = 0.3317, and the normal is (-0.3317, 0, 0.5) /
// 0.6. The smaller sphere reaches only 0.3 + 0.1 = 0.4 m, less than the 0.5 m offset, and misses.
INSTANTIATE_TEST_SUITE_P(
    Table, SphereSweep,
    testing::Values(
        SweepCase{"DownThroughTrigger", {0, 6, 0}, 0.5f, {0, -3, 0}, false, kFloorData, 5.5f,
                  {0, 1, 0}},
        SweepCase{"DownOntoTrigger", {0, 6, 0}, 0.5f, {0, -3, 0}, true, 3, 2.5f, {0, 1, 0}},
        // A ray here passes the pole 0.5 m off its axis; the sphere touches it when its centre
        // is 0.6 m from the axis: 0.3317 m short of x = 5.
        SweepCase{"GrazesThePole", {0, 1, 0.5f}, 0.5f, {1, 0, 0}, false, 4, 4.6683f,
                  {-0.5528f, 0, 0.8333f}},
        SweepCase{"SmallerMissesThePole", {0, 1, 0.5f}, 0.3f, {1, 0, 0}, false, 0, 0, {}}),
    [](const auto& info) { return info.param.name; });

TEST(PhysicsWorldQuery, SphereCastSkipsTheIgnoredBody) {
    PhysicsWorld world;
    AddFloor(world);
    BodyId caster = world.CreateBody(
        Body(MotionType::Dynamic, {0, 2, 0}, {Solid(CapsuleShape{{}, 0.5f, 2.0f}, 5)}, false));
    // The sphere starts inside the capsule, which is wider than the sphere. Without the ignored
    // handle the cast would begin in contact with its own caster; with it, the sphere travels 2 -
    // 0.4 = 1.6 m to the floor.
    std::optional<RayHit> hit = world.SphereCast({0, 2, 0}, 0.4f, {0, -1, 0}, 10.0f, true, caster);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->userData, kFloorData);
    EXPECT_NEAR(hit->distance, 1.6f, 0.01f);
    std::optional<RayHit> ray = world.Raycast({0, 2, 0}, {0, -1, 0}, 10.0f, true, caster);
    ASSERT_TRUE(ray.has_value());
    EXPECT_EQ(ray->userData, kFloorData);
}

}  // namespace
}  // namespace engine
