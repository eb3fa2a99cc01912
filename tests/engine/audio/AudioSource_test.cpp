/*
 * Checks when an audio source counts as playing and how far it has got, with no playback device
 * and no clip named, so the default length of one second applies. A fixture adds sources to one
 * object, and the tests step the engine by exact frame times. Playback follows unscaled time and
 * is held by the global pause or by the source's own. The last test uses two engines in turn to
 * show that the global pause ends with its engine.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

struct AudioSourceTest : ::testing::Test {
    Engine engine;
    GameObject* object = GameObject::Create("bell");

    AudioSource* Make(bool playOnAwake, bool enabled, bool loop = false) {
        engine.BeginBuild();
        auto* s = object->AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        s->loop = loop;
        // Set inside the build bracket together with the other fields, so enabling sees the final
        // playOnAwake and loop values.
        s->SetEnabled(enabled);
        engine.EndBuild();
        return s;
    }
};

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheSourceWhenItBecomesEnabled) {
    const struct {
        bool playOnAwake;
        bool enabled;
        bool playing;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const auto& c : cases) {
        AudioSource* s = Make(c.playOnAwake, c.enabled);
        EXPECT_EQ(s->IsPlaying(), c.playing) << c.playOnAwake << c.enabled;
        // Clears the object for the next case, so each case looks at a source of its own.
        GameObject::DestroyImmediate(s);
    }
    // The king's scream: enabled later, it plays then; disabled, it stops.
    AudioSource* scream = Make(true, false);
    scream->SetEnabled(true);
    EXPECT_TRUE(scream->IsPlaying());
    scream->SetEnabled(false);
    EXPECT_FALSE(scream->IsPlaying());

    LogCapture log;
    // Play on a disabled source is refused with a warning and not kept for later. The capture
    // starts just before it, so the message must come from this call.
    scream->Play();
    EXPECT_FALSE(scream->IsPlaying()) << "a disabled source cannot play";
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "cannot play a disabled audio source"));
}

TEST_F(AudioSourceTest, NonLoopingSourceStopsAfterItsLengthOfRealTime) {
    AudioSource* s = Make(true, true);  // clipLength 1 s
    Time::SetTimeScale(0);              // the game's pause does not hold sounds
    // 49 steps make 0.98 s, so the source must still play; the single tick after them completes
    // the second.
    engine.Step(49, 0.02f);
    EXPECT_TRUE(s->IsPlaying());
    engine.Tick(0.02f);
    EXPECT_FALSE(s->IsPlaying()) << "50 frames of 0.02 s make the second, float sums and all";
    // Played again some frames after it stopped, and restarted within one frame.
    engine.Step(5, 0.02f);
    // The idle frames before this do not count: 25 steps later the time is 0.5, not 0.6.
    s->Play();
    engine.Step(25, 0.02f);
    EXPECT_NEAR(s->PlaybackTime(), 0.5f, 1e-4f);
    s->Stop();
    s->Play();
    engine.Step(10, 0.02f);
    EXPECT_NEAR(s->PlaybackTime(), 0.2f, 1e-4f);

    AudioSource* looping = Make(true, true, true);
    // 60 steps are 1.2 s, which in a one second loop leaves 0.2.
    engine.Step(60, 0.02f);
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_NEAR(looping->PlaybackTime(), 0.2f, 1e-4f);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsSourcesWithoutStoppingThem) {
    AudioSource* s = Make(true, true);
    engine.Step(10, 0.02f);
    AudioListener::SetPause(true);
    // Two seconds pass, twice the length of the sound, so a source that was not held would have
    // ended.
    engine.Step(100, 0.02f);
    EXPECT_TRUE(AudioListener::Pause());
    EXPECT_TRUE(s->IsPlaying()) << "paused sources keep their playing flag";
    EXPECT_NEAR(s->PlaybackTime(), 0.2f, 1e-4f);
    AudioListener::SetPause(false);
    // The 0.2 s played before the pause plus 39 steps of 0.02 s make 0.98, and the next tick ends
    // it. The paused time is not made up for.
    engine.Step(39, 0.02f);
    EXPECT_TRUE(s->IsPlaying());
    engine.Tick(0.02f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheSourceAndPlayStartsItOver) {
    AudioSource* s = Make(true, true);
    engine.Step(10, 0.02f);
    s->Pause();
    // Unlike the global pause, the source's own pause turns the playing flag off.
    EXPECT_FALSE(s->IsPlaying());
    engine.Step(10, 0.02f);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->PlaybackTime(), 0.2f, 1e-4f);
    // UnPause went on from 0.2, while Play on the same running source goes back to 0.
    s->Play();
    EXPECT_EQ(s->PlaybackTime(), 0);
}

TEST(AudioListenerTest, GlobalPauseBelongsToTheEngine) {
    {
        // The scope ends the first engine before the second is built, so the two never exist
        // together.
        Engine first;
        AudioListener::SetPause(true);
    }
    Engine second;
    EXPECT_FALSE(AudioListener::Pause());
}

}  // namespace
