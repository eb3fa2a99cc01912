/*
 * Exercises the animation component by stepping an engine frame by frame and reading back clip
 * time, fade weights, transforms and the calls its events make. A fixture builds one object that
 * carries a probe and, through Make, an animation with three clips. Each test then starts a clip
 * and advances the engine by exact steps. Event calls land in the probe's journal with their frame
 * number, so order and timing are checked together. Tests that add curves, events or moves do so
 * after Make and before playing the clip.
 */
#include "engine/animation/Animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Register.h"

using namespace engine;

namespace {

// Receives animation events and writes "<frame>:<call>" to its journal.
class EventProbe : public Component {
public:
    // Entries stay in call order, so comparing the whole vector checks which operations ran, in
    // which frame, in what order and with which argument.
    std::vector<std::string> journal;
    // While this is null, Cue only notes itself; a test that wants the clip stopped from inside an
    // event sets it first.
    Animation* stopOnCue = nullptr;

    void Ping() { Note("Ping"); }
    void Hit(int strength) { Note("Hit " + std::to_string(strength)); }
    void Say(const std::string& text) { Note("Say " + text); }
    // Throws before noting anything, so this call leaves no trace in the journal and has to be
    // looked for in the log.
    void Boom() { throw std::runtime_error("boom"); }
    void Cue() {
        Note("Cue");
        // Stops the animation from inside one of its own events, while it is still going through
        // the events passed in this frame.
        if (stopOnCue) stopOnCue->Stop();
    }

private:
    // The frame number is read at the moment of the call. With a new engine, the first tick is
    // noted as frame 1.
    void Note(const std::string& what) { journal.push_back(std::to_string(Time::FrameCount()) + ":" + what); }
};

// Initialising this constant runs the registration before the tests start. The strings given to
// Operation are the names that clip events use to reach the probe, so a name changed here must
// change in the events too.
const bool registered = [] {
    RegisterComponent<EventProbe>("TestEventProbe")
        .Operation("Ping", &EventProbe::Ping)
        .Operation("Hit", &EventProbe::Hit)
        .Operation("Say", &EventProbe::Say)
        .Operation("Boom", &EventProbe::Boom)
        .Operation("Cue", &EventProbe::Cue);
    return true;
}();

struct AnimationTest : ::testing::Test {
    // Declared first because members are initialised in order: the engine must exist before the
    // initialisers below create an object and add a component to it.
    Engine engine;
    // The name is part of the log message that the event fault test expects.
    GameObject* object = GameObject::Create("king");
    EventProbe* probe = object->AddComponent<EventProbe>();
    Animation* animation = nullptr;

    // Clips: "Walk" loops every second; "Jump" lasts half a second; "Idle" loops.
    Animation* Make(bool playAutomatically = true, bool enabled = true) {
        engine.BeginBuild();  // fields are set before creation and enable run, as a scene file does
        animation = object->AddComponent<Animation>();
        // Tests reach the clips by index, 0 for "Walk", 1 for "Jump" and 2 for "Idle", so this
        // order must hold and new clips belong at the end.
        animation->clips = {{"Walk", 1, true, {}}, {"Jump", 0.5f, false, {}}, {"Idle", 2, true, {}}};
        animation->clip = "Walk";
        animation->playAutomatically = playAutomatically;
        animation->SetEnabled(enabled);
        // Creation and enable have run once this returns, so with both flags true the caller gets
        // an animation that is already playing "Walk".
        engine.EndBuild();
        return animation;
    }
};

TEST_F(AnimationTest, DefaultClipPlaysWhenEnabledIfPlayingAutomatically) {
    const struct {
        bool playAutomatically;
        bool enabled;
        bool playing;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        Animation* a = Make(c.playAutomatically, c.enabled);
        EXPECT_EQ(a->IsPlaying("Walk"), c.playing) << c.playAutomatically << c.enabled;
        // Removes the component at once, so the next case does not share the object with an
        // animation left from this one.
        GameObject::DestroyImmediate(a);
    }
    // An animation switched on later (the bell's) plays its default clip then.
    Animation* later = Make(true, false);
    later->SetEnabled(true);
    EXPECT_TRUE(later->IsPlaying("Walk"));
}

TEST_F(AnimationTest, CurvesPoseThePartsTheyNameAndACrossFadeBlendsThem) {
    GameObject* arm = GameObject::Create("Arm");
    arm->GetTransform().SetParent(&object->GetTransform(), false);
    arm->GetTransform().SetLocalPosition({0.5f, 1.5f, 0});
    Make(false);
    // Each curve key is a time and a value, optionally followed by two slopes. Using 90 for both
    // slopes at both ends makes the curve a straight line, so the expected angle is simply 90
    // times the clip's time.
    const float slope = 90;  // degrees a second, straight from 0 to 90 over the clip
    AnimationCurveBinding swing{"Arm", "localEulerAngles.x", AnimationCurve{{0, 0, slope, slope}, {1, 90, slope, slope}}};
    AnimationCurveBinding lift{"Arm", "localPosition.y", AnimationCurve{{0, 2}, {1, 2}}};
    // These two curves cannot be applied, one for its part and one for its property. They share a
    // clip with two good curves to show that they do not keep those from posing the arm.
    AnimationCurveBinding stray{"NoSuchPart", "localPosition.y", AnimationCurve{{0, 5}}};
    AnimationCurveBinding unknown{"Arm", "colour.r", AnimationCurve{{0, 5}}};
    animation->clips[0].curves = {swing, lift, stray, unknown};  // "Walk", looping, 1 s
    animation->clips[2].curves = {{"Arm", "localPosition.y", AnimationCurve{{0, 1}}}};  // "Idle"
    animation->Play("Walk");
    // 25 steps of 0.02 s give 0.5 s, and 0.5 times 90 is the 45 degrees expected.
    engine.Step(25, 0.02f);  // 0.5 s into the clip
    EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().x, 45, 0.01f);
    EXPECT_FLOAT_EQ(arm->GetTransform().LocalPosition().y, 2);
    EXPECT_FLOAT_EQ(arm->GetTransform().LocalPosition().x, 0.5f) << "values no curve names are kept";
    // Half-way through a fade to "Idle", the arm's height is half of each.
    animation->CrossFade("Idle", 0.4f);
    // 10 steps make 0.2 s of the 0.4 s fade, so the height is 0.5 * 2 + 0.5 * 1 = 1.5. One step
    // moves the height by 0.05, more than the tolerance of 0.03, so a fade that runs a frame early
    // or late fails.
    engine.Step(10, 0.02f);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 1.5f, 0.03f);
    // Now 0.6 s after the fade began, so "Walk" has no share left and the height is exactly the 1
    // of "Idle".
    engine.Step(20, 0.02f);
    EXPECT_FLOAT_EQ(arm->GetTransform().LocalPosition().y, 1);
}

TEST_F(AnimationTest, ClipsAdvanceByScaledTimeFromTheNextFrame) {
    Make(false);
    EXPECT_TRUE(animation->Play("Walk"));
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(animation->CurrentTime(), 0.25f);
    // Only the scale changes here; the next tick still passes 0.25 s, so a clip that ran on
    // unscaled time would show 0.5.
    Time::SetTimeScale(0);
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(animation->CurrentTime(), 0.25f) << "frozen at time scale 0";
    Time::SetTimeScale(1);
    // From 0.25, four steps of 0.25 reach 1.25, which wraps in the one second clip to 0.25. These
    // fractions are exact in binary, so no rounding blurs the wrap.
    engine.Step(4, 0.25f);
    EXPECT_FLOAT_EQ(animation->CurrentTime(), 0.25f) << "a looping clip wraps";
    EXPECT_TRUE(animation->IsPlaying("Walk"));
}

TEST_F(AnimationTest, NonLoopingClipStopsAtItsEnd) {
    Make(false);
    animation->Play("Jump");  // 0.5 s
    // 24 steps make 0.48 s, just short of the end, so the single tick that follows decides the
    // result.
    engine.Step(24, 0.02f);
    EXPECT_TRUE(animation->IsPlaying("Jump"));
    engine.Tick(0.02f);
    EXPECT_FALSE(animation->isPlaying()) << "25 steps of 0.02 s reach the end, float sums and all";
    // Reaching the end is not the same as Stop: the time stays at the clip's length and the clip's
    // name is kept.
    EXPECT_FLOAT_EQ(animation->CurrentTime(), 0.5f);
    EXPECT_EQ(animation->CurrentClip(), "Jump");
    // Started again some frames after it ended, and restarted within one frame.
    engine.Step(3, 0.02f);
    animation->Play("Walk");
    // The three idle steps must not count. Ten steps after Play give 0.2 s, where a clock kept
    // running since "Jump" ended would give 0.26.
    engine.Step(10, 0.02f);
    EXPECT_NEAR(animation->CurrentTime(), 0.2f, 1e-4f);
    animation->Stop();
    // Stop and Play fall between the same two frames, so the new clip must begin at 0 and reach
    // 0.1 after five steps, with nothing carried over from "Walk".
    animation->Play("Idle");
    engine.Step(5, 0.02f);
    EXPECT_NEAR(animation->CurrentTime(), 0.1f, 1e-4f);
}

// A gate's "Open" clip lifts it 2 m over its second; played again, it lifts from where the
// first play started, not from where it ended.
TEST_F(AnimationTest, AMovingClipSlidesItsObjectEvenlyToTheMovesEnd) {
    Make(false);
    AnimationClipInfo open{"Open", 1, false, {}};
    // The move is the whole offset over the clip, not a speed; its length of 1 s only happens to
    // make the two equal.
    open.move = {0, 2, 0};
    animation->clips.push_back(open);
    object->GetTransform().SetPosition({3, 1.5f, 4});
    animation->Play("Open");
    // A step of 0.02 s is a fiftieth of the clip, so the object rises by 2 / 50 = 0.04, from 1.5
    // to 1.54.
    engine.Tick(0.02f);
    EXPECT_NEAR(object->GetTransform().Position().y, 1.54f, 1e-4f) << "one step of the 50";
    engine.Step(24, 0.02f);
    EXPECT_NEAR(object->GetTransform().Position().y, 2.5f, 1e-4f) << "half way after half the clip";
    // 65 steps have now run, 15 more than the clip needs. The height must hold at 1.5 + 2 = 3.5
    // and not overshoot.
    engine.Step(40, 0.02f);
    EXPECT_NEAR(object->GetTransform().Position().y, 3.5f, 1e-4f);
    EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 3);
    animation->Play("Open");
    // The second play has to end at 3.5 again; starting from where the first one ended would give
    // 5.5.
    engine.Step(60, 0.02f);
    EXPECT_NEAR(object->GetTransform().Position().y, 3.5f, 1e-4f);
    // A clip without a move leaves the object where code put it.
    object->GetTransform().SetPosition({0, 0, 0});
    animation->Play("Jump");
    engine.Step(10, 0.02f);
    EXPECT_EQ(object->GetTransform().Position(), Vector3(0, 0, 0));
}

TEST_F(AnimationTest, PlayAndCrossFadeKeepAPlayingClipGoing) {
    Make();
    // Brings the clip to 0.25 s, so that a rewind by either of the next two calls would show as 0.
    engine.Step(2, 0.125f);
    animation->CrossFade("Walk");
    animation->Play("Walk");
    EXPECT_FLOAT_EQ(animation->CurrentTime(), 0.25f) << "asking for the clip already playing does not rewind it";
    // Play reports an unknown name by returning false, while CrossFade returns nothing, so its
    // refusal shows only in the clip that keeps playing.
    EXPECT_FALSE(animation->Play("Fly"));
    animation->CrossFade("Fly");
    EXPECT_TRUE(animation->IsPlaying("Walk")) << "unknown clips change nothing";
}

TEST_F(AnimationTest, CrossFadeBlendsOverTheFadeLength) {
    Make();
    engine.Tick(0.125f);
    animation->CrossFade("Idle", 0.25f);
    // The clip faded to counts as the playing one at once, although its weight is still 0 and
    // "Walk" still has all of it. IsPlaying and Weight therefore answer different questions during
    // a fade.
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    EXPECT_FALSE(animation->IsPlaying("Walk"));
    EXPECT_FLOAT_EQ(animation->CurrentTime(), 0);
    EXPECT_FLOAT_EQ(animation->Weight("Idle"), 0);
    EXPECT_FLOAT_EQ(animation->Weight("Walk"), 1);
    // 0.125 of the 0.25 s fade has passed, so each clip has half the weight; the next tick
    // completes it.
    engine.Tick(0.125f);
    EXPECT_FLOAT_EQ(animation->Weight("Idle"), 0.5f);
    EXPECT_FLOAT_EQ(animation->Weight("Walk"), 0.5f);
    engine.Tick(0.125f);
    EXPECT_FLOAT_EQ(animation->Weight("Idle"), 1);
    EXPECT_FLOAT_EQ(animation->Weight("Walk"), 0);
    // Stop then cross-fade: nothing to fade from, and the clip starts over.
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
    // A fade length of 0 gives the full weight at once, with no tick in between.
    animation->CrossFade("Idle", 0);
    EXPECT_FLOAT_EQ(animation->Weight("Idle"), 1);
    EXPECT_FLOAT_EQ(animation->CurrentTime(), 0);
}

TEST_F(AnimationTest, EventsCallTheObjectsOperationsWhenTheClipPassesThem) {
    Make(false);
    // The events are listed out of time order on purpose, since the journal must follow the times.
    // The 3 reaches Hit as its strength and "landed" reaches Say as its text.
    animation->clips[1].events = {{0.5f, "Say", 0, 0, "landed"}, {0, "Ping", 0, 0, ""}, {0.25f, "Hit", 3, 0, ""}};
    animation->clips[0].events = {{0.5f, "Ping", 0, 0, ""}};
    animation->Play("Jump");  // between frames 0 and 1: it first steps in frame 1
    engine.Step(4, 0.125f);   // times 0.125 .. 0.5
    // The event at 0 is called in frame 1, by the first step that leaves 0. The one at 0.5 lies
    // exactly on the end of "Jump" and is still called in frame 4, as the clip finishes.
    EXPECT_EQ(probe->journal, (std::vector<std::string>{"1:Ping", "2:Hit 3", "4:Say landed"}));

    probe->journal.clear();
    animation->Play("Walk");
    engine.Step(6, 0.25f);  // frames 5-10: 0.25, 0.5, 0.75, wraps at 1, 0.25, 0.5
    // Frame 6 reaches 0.5 in the first round and frame 10 in the second, so an event is called
    // again in each round of a looping clip.
    EXPECT_EQ(probe->journal, (std::vector<std::string>{"6:Ping", "10:Ping"}));
}

TEST_F(AnimationTest, EventFaultsAreLoggedAndTheFrameGoesOn) {
    LogCapture log;
    Make(false);
    // "Boom" and "Ping" share one time, so both are due in frame 1. The journal shows that the
    // exception did not keep the later event from being called.
    animation->clips[1].events = {{0.125f, "Boom", 0, 0, ""}, {0.125f, "Ping", 0, 0, ""}, {0.25f, "Nobody", 0, 0, ""}};
    animation->Play("Jump");
    engine.Step(2, 0.125f);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "TestEventProbe on 'king': exception in animation event: boom"));
    EXPECT_EQ(probe->journal, (std::vector<std::string>{"1:Ping"}));
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "the animation event 'Nobody' of clip 'Jump' has no receiver"));
}

TEST_F(AnimationTest, EventThatStopsTheClipEndsTheWalk) {
    Make(false);
    probe->stopOnCue = animation;
    animation->clips[1].events = {{0.1f, "Cue", 0, 0, ""}, {0.2f, "Ping", 0, 0, ""}};
    animation->Play("Jump");
    // One tick of 0.25 s passes both 0.1 and 0.2, so "Ping" would be called in this same frame if
    // the stop did not end the walk.
    engine.Tick(0.25f);
    EXPECT_EQ(probe->journal, (std::vector<std::string>{"1:Cue"}));
    EXPECT_FALSE(animation->isPlaying());
    // The time stays at the 0 that Stop leaves; finishing the tick must not write 0.25 over it.
    EXPECT_FLOAT_EQ(animation->CurrentTime(), 0);
}

TEST_F(AnimationTest, DesignerWiringPlaysTheDefaultClip) {
    Make(false);
    // Calls the operation by name with no argument, so the clip has to come from the component's
    // own field. Make(false) ensures that nothing else has started it.
    EXPECT_TRUE(TypeRegistry::Call(*animation, "Play"));
    EXPECT_TRUE(animation->IsPlaying("Walk"));
}

}  // namespace

TEST_F(AnimationTest, PosedPartsKeepTheirAnglesFollowTheHierarchyAndRestUntouched) {
    GameObject* arm = GameObject::Create("Arm");
    arm->GetTransform().SetParent(&object->GetTransform(), false);
    Make(false);
    // An arm raised past the vertical (pitch -150) swinging sideways: read back from the rotation,
    // its angles would be another triple, and setting the swing on them would turn the arm about.
    const float slope = 20;
    // The pitch has the same value at both keys and so holds still, while the roll climbs by 20
    // degrees a second.
    animation->clips[0].curves = {{"Arm", "localEulerAngles.x", AnimationCurve{{0, -150}, {1, -150}}},
                                  {"Arm", "localEulerAngles.z", AnimationCurve{{0, 0, slope, slope}, {1, 20, slope, slope}}}};
    animation->clips[2].curves = {{"Arm", "localPosition.y", AnimationCurve{{0, 1}, {2, 1}}}};  // "Idle", at rest
    animation->Play("Walk");
    for (int frame = 1; frame <= 40; frame++) {
        engine.Step(1, 0.02f);
        // Taken from the clip's own time and not from the frame number, so rounding in the summed
        // steps does not enter the comparison.
        const float z = slope * animation->CurrentTime();
        // Compares where the arm points, not its angles, because several angle triples describe
        // one rotation.
        const Vector3 up = arm->GetTransform().LocalRotation() * math::Up;
        const Vector3 expected = math::Euler(-150, 0, z) * math::Up;
        ASSERT_LT(glm::distance(up, expected), 1e-4f) << "frame " << frame;
    }
    // A part renamed, reparented or destroyed is posed no longer; the one now at the path is.
    struct Change {
        const char* what;
        void (*apply)(GameObject& arm, GameObject& king);
    } changes[] = {
        {"renamed", [](GameObject& a, GameObject&) { a.SetName("Elbow"); }},
        {"reparented", [](GameObject& a, GameObject&) { a.GetTransform().SetParent(nullptr, false); }},
        {"destroyed", [](GameObject& a, GameObject&) { GameObject::DestroyImmediate(&a); }},
    };
    for (const Change& change : changes) {
        GameObject* old = arm;
        change.apply(*old, *object);
        // A destroyed arm must not be read again, so a default rotation takes its place. Building
        // a std::string compares the text of the names, not their pointers.
        const Quaternion oldTurn = change.what == std::string("destroyed") ? Quaternion() : old->GetTransform().LocalRotation();
        // No part is at the path "Arm" during this step, so the old one must keep the rotation it
        // had before.
        engine.Step(1, 0.02f);
        if (change.what != std::string("destroyed")) {
            EXPECT_EQ(old->GetTransform().LocalRotation(), oldTurn) << change.what;
        }
        // The newcomer has the same name and parent, so the path leads to a part again. It is also
        // the arm that the next change is applied to.
        arm = GameObject::Create("Arm");
        arm->GetTransform().SetParent(&object->GetTransform(), false);
        engine.Step(1, 0.02f);
        EXPECT_LT(glm::distance(arm->GetTransform().LocalRotation() * math::Up,
                                math::Euler(-150, 0, slope * animation->CurrentTime()) * math::Up),
                  1e-4f)
            << change.what;
    }
    // A clip holding its parts still changes nothing once they are posed.
    animation->Play("Idle");
    engine.Step(2, 0.02f);
    EXPECT_FLOAT_EQ(arm->GetTransform().LocalPosition().y, 1);
    // Read only after two steps, since the first ones do move the arm to its height of 1. From
    // then on the stamp must stay the same, because writing even an equal value could count as a
    // change.
    const uint64_t posed = arm->GetTransform().LastChange();
    engine.Step(10, 0.02f);
    EXPECT_EQ(arm->GetTransform().LastChange(), posed);
}
