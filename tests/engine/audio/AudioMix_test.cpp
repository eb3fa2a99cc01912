// What the audio system hands a playback device: a recording device stands in for OpenAL and
// keeps every mix it was given.
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "tests/engine/data/DataProbe.h"

using namespace engine;

namespace {

// A RIFF WAVE file of the given format whose data bytes are `data`.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data,
                bool extraChunk = false) {
    // Writes the lowest byte first, as RIFF files store numbers: 8000 is 0x1F40 and becomes 40 1F
    // 00 00.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The two derived fields are bytes per second and bytes per frame. For 1000 frames a second of
    // 16-bit mono they are 2000 and 2.
    std::string fmt = "fmt " + u32(16) + u16(format) + u16(channels) + u32(rate) +
                      u32(rate * channels * bits / 8) + u16(channels * bits / 8) + u16(bits);
    // An odd-sized chunk before the data: its pad byte must be skipped.
    std::string extra = extraChunk ? "LIST" + u32(3) + "abc" + std::string(1, '\0') : "";
    std::string body = "WAVE" + fmt + extra + "data" + u32(static_cast<uint32_t>(data.size())) + data;
    // The size counts what follows it, so the tag and the size field themselves are left out.
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Stores each mix in a vector that the fixture owns. The audio system takes ownership of the
// device, so the test could not rely on reading the results from the device itself.
class RecordingDevice : public AudioBackend {
public:
    explicit RecordingDevice(std::vector<AudioMix>& mixes) : mixes_(mixes) {}
    void Apply(const AudioMix& mix) override { mixes_.push_back(mix); }

private:
    std::vector<AudioMix>& mixes_;
};

struct AudioMixTest : ::testing::Test {
    datatest::TempFolder folder;
    Engine engine;
    std::vector<AudioMix> mixes;
    LogCapture log;

    AudioMixTest() {
        // Search folders and decoded clips are shared by the whole process, not held by the
        // engine. They are cleared both before and after a test, so neither an earlier test's
        // folder nor its "Half" can be found here.
        Resources::ClearSearchFolders();
        Resources::AddSearchFolder(folder.Path());
        AudioClip::ClearCache();
        // Half a second of a 1000-frame-per-second clip.
        folder.Write("audio/Half.wav", Wav(1, 1, 1000, 16, std::string(1000, '\x01')));
        engine.GetSystem<AudioSystem>().SetBackend(std::make_unique<RecordingDevice>(mixes));
    }
    ~AudioMixTest() override {
        // Members are destroyed in reverse order, so the mixes go before the engine. Removing the
        // device here keeps the engine from holding one that refers to a vector already gone.
        engine.GetSystem<AudioSystem>().SetBackend(nullptr);
        Resources::ClearSearchFolders();
        AudioClip::ClearCache();
    }

    AudioSource* Source(const std::string& name, Vector3 at, bool music = false) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        // The build bracket lets playOnAwake be false before the source is enabled, so every
        // source starts silent until a test plays it.
        engine.BeginBuild();
        auto* s = o->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = "Half";
        s->music = music;
        engine.EndBuild();
        return s;
    }
    // Looks in the newest mix only, so at least one tick must have run. A null result means the
    // source is not heard at all. Look a voice up again after every tick, because the pointer
    // belongs to the mix it was found in.
    const AudioVoice* Voice(const AudioSource* s) const {
        for (const AudioVoice& v : mixes.back().voices)
            if (v.id == s->InstanceId()) return &v;
        return nullptr;
    }
};

TEST_F(AudioMixTest, DecodesTheWaveFormatsAndRefusesBrokenFiles) {
    // Samples are expected as signed 16-bit values. Bytes 00 80 read low byte first are -32768. In
    // 8 bits, 0x80 is the middle and gives 0, and 0xff gives 127 * 256. From 24 bits the low byte
    // aa is dropped. The floats are 0.5, giving 16384, and 2.0, clamped to 32767. Lengths are
    // passed to std::string because the data contains zero bytes, which would end it early.
    const struct {
        const char* what;
        std::string file;
        int channels;
        std::vector<int16_t> samples;
    } good[] = {
        {"16-bit", Wav(1, 1, 8000, 16, std::string("\x00\x80\xff\x7f\x34\x12", 6)), 1, {-32768, 32767, 0x1234}},
        {"8-bit, unsigned", Wav(1, 1, 8000, 8, std::string("\x00\x80\xff", 3)), 1, {-32768, 0, 127 << 8}},
        {"24-bit, top bits", Wav(1, 1, 8000, 24, std::string("\xaa\x34\x12", 3)), 1, {0x1234}},
        {"float, clamped", Wav(3, 1, 8000, 32, std::string("\x00\x00\x00\x3f\x00\x00\x00\x40", 8)), 1, {16384, 32767}},
        {"stereo, a padded chunk before the data", Wav(1, 2, 8000, 16, std::string("\x01\x00\x02\x00", 4), true), 2, {1, 2}},
    };
    for (const auto& c : good) {
        const AudioClip clip = AudioClip::DecodeWav(Bytes(c.file), c.what);
        EXPECT_EQ(clip.channels, c.channels) << c.what;
        EXPECT_EQ(clip.samples, c.samples) << c.what;
    }
    // The first 12 bytes are the RIFF tag, the size and the WAVE tag: a valid opening with no
    // chunk after it.
    const std::string riffOnly = Wav(1, 1, 8000, 16, "").substr(0, 12);
    // Each file breaks one rule, and the message must name that fault. The chunk that runs past
    // the end claims 0xffff bytes with only two behind it.
    const struct {
        const char* what;
        std::string file;
        const char* message;
    } bad[] = {
        {"not RIFF", "RIFX" + Wav(1, 1, 8000, 16, "\x01\x02").substr(4), "not a RIFF WAVE file"},
        {"no chunks", riffOnly, "no format chunk"},
        {"chunk past the end", riffOnly + "fmt " + std::string("\xff\xff\x00\x00", 4) + "xx", "runs past the end"},
        {"three channels", Wav(1, 3, 8000, 16, std::string(6, '\0')), "3 channels"},
        {"compressed", Wav(2, 1, 8000, 4, "ab"), "format 2 of 4 bits"},
        {"rate 0", Wav(1, 1, 0, 16, "ab"), "a sample rate of 0"},
    };
    for (const auto& c : bad) {
        try {
            AudioClip::DecodeWav(Bytes(c.file), "x.wav");
            // Reached only if the broken file was decoded without an exception.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST_F(AudioMixTest, VoicesCarryTheSourceTheSwitchesAndTheListener) {
    GameObject* ears = GameObject::Create("camera");
    ears->GetTransform().SetPosition({1, 2, 3});
    engine.BeginBuild();
    ears->AddComponent<AudioListener>();
    engine.EndBuild();
    AudioSource* bell = Source("bell", {5, 0, 0});
    AudioSource* tune = Source("tune", {0, 0, 0}, true);
    tune->spatialBlend = 0;
    tune->loop = true;
    bell->volume = 0.5f;
    bell->pitch = 2;
    bell->Play();
    tune->Play();
    // The listener's volume multiplies each source's own: 0.5 * 0.8 gives the bell 0.4, while the
    // tune, at its default volume, comes out at 0.8.
    AudioListener::SetVolume(0.8f);
    engine.Tick(0.02f);

    ASSERT_EQ(mixes.back().voices.size(), 2u);
    EXPECT_EQ(mixes.back().listenerPosition, (Vector3{1, 2, 3}));
    const AudioVoice* b = Voice(bell);
    // An assertion that ends the test, because the lines below read through this pointer.
    ASSERT_TRUE(b && b->clip);
    EXPECT_EQ(b->clip, Voice(tune)->clip) << "one decoded clip, shared";
    EXPECT_FLOAT_EQ(b->gain, 0.4f);
    EXPECT_EQ(b->pitch, 2);
    EXPECT_TRUE(b->spatial);
    EXPECT_EQ(b->position, (Vector3{5, 0, 0}));
    EXPECT_FALSE(Voice(tune)->spatial);
    EXPECT_TRUE(Voice(tune)->loop);
    // Playing has replaced the field's default with the decoded length, 500 frames at 1000 a
    // second.
    EXPECT_FLOAT_EQ(bell->clipLength, 0.5f) << "the clip's own length";

    // "Sound" off silences effects only, "Music" off music only; mute silences the one source.
    const struct {
        // Every row sets all three switches, so none depends on the row before. The last row
        // leaves sound and music on, and the bell muted.
        bool sound, music, muteBell;
        float bellGain, tuneGain;
    } switches[] = {{false, true, false, 0, 0.8f}, {true, false, false, 0.4f, 0}, {true, true, true, 0, 0.8f}};
    for (const auto& c : switches) {
        AudioListener::SetSoundOn(c.sound);
        AudioListener::SetMusicOn(c.music);
        bell->mute = c.muteBell;
        engine.Tick(0.02f);
        // A silenced voice stays in the mix with a gain of 0 and is not removed, so Voice still
        // finds it and it can be heard again later.
        EXPECT_FLOAT_EQ(Voice(bell)->gain, c.bellGain) << c.sound << c.music << c.muteBell;
        EXPECT_FLOAT_EQ(Voice(tune)->gain, c.tuneGain) << c.sound << c.music << c.muteBell;
    }

    // The global pause holds every voice but those that ignore it; the source's own pause too.
    tune->ignoreListenerPause = true;
    AudioListener::SetPause(true);
    engine.Tick(0.02f);
    EXPECT_TRUE(Voice(bell)->paused);
    EXPECT_FALSE(Voice(tune)->paused);
    // The global pause is lifted first, so that the next paused voice can only come from the
    // bell's own Pause.
    AudioListener::SetPause(false);
    bell->Pause();
    engine.Tick(0.02f);
    EXPECT_TRUE(Voice(bell)->paused);
    bell->UnPause();

    // Played again: the same voice, started over. Stopped: gone from the mix.
    const uint64_t start = Voice(bell)->start;
    bell->Play();
    engine.Tick(0.02f);
    EXPECT_NE(Voice(bell)->start, start);
    bell->Stop();
    engine.Step(2);
    EXPECT_EQ(Voice(bell), nullptr);
    EXPECT_NE(Voice(tune), nullptr);
}

TEST_F(AudioMixTest, ANonLoopingVoiceLeavesTheMixWhenItsClipEnds) {
    AudioSource* s = Source("thud", {0, 0, 0});
    s->Play();
    // 25 steps of 0.02 s are exactly the clip's half second.
    engine.Step(25, 0.02f);  // the clip's 0.5 s, not the field's default 1 s
    EXPECT_EQ(Voice(s), nullptr);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioMixTest, AMissingClipIsOneWarningAndSilence) {
    AudioSource* a = Source("a", {0, 0, 0});
    AudioSource* b = Source("b", {0, 0, 0});
    a->clip = b->clip = "Nowhere";
    a->Play();
    b->Play();
    // Two sources ask for the missing clip over three frames, yet a single warning is expected, so
    // the failed lookup must be remembered by name and not by source or frame.
    engine.Step(3);
    EXPECT_TRUE(mixes.back().voices.empty());
    EXPECT_TRUE(a->IsPlaying()) << "the source's state goes on";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "no clip 'Nowhere'"));
    b->clip = "../Half";
    b->Play();
    engine.Tick(0.02f);
    EXPECT_TRUE(mixes.back().voices.empty()) << "a clip name is a file name in audio/, no path";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioMixTest, OneShotsAndButtonClicksAreHeardOnceForTheirClipsLength) {
    GameObject* o = GameObject::Create("button");
    engine.BeginBuild();
    auto* button = o->AddComponent<Button>();
    button->clickSound = "Half";
    engine.EndBuild();
    // Neither sound has a source that the test could ask, so both are checked through the mix
    // alone.
    AudioSource::PlayClipAtPoint("Half", {3, 0, 4}, 0.5f);
    button->Click();
    engine.Tick(0.02f);
    ASSERT_EQ(mixes.back().voices.size(), 2u);
    // The test reads voices by position and expects them in the order they were started, the shot
    // in the world first. The references must not be used after the next tick.
    const AudioVoice& thud = mixes.back().voices[0];
    const AudioVoice& click = mixes.back().voices[1];
    EXPECT_TRUE(thud.spatial);
    EXPECT_EQ(thud.position, (Vector3{3, 0, 4}));
    EXPECT_FLOAT_EQ(thud.gain, 0.5f);
    EXPECT_FALSE(click.spatial) << "the interface is heard in both ears";
    EXPECT_NE(thud.id, click.id);

    // The global pause holds the one in the world, not the click; "Sound" off silences both.
    AudioListener::SetPause(true);
    AudioListener::SetSoundOn(false);
    // The click runs out during these steps, while the paused shot does not age and is still there
    // afterwards. Its gain of 0 comes from the sound switch, not from the pause.
    engine.Step(30);
    ASSERT_EQ(mixes.back().voices.size(), 1u) << "the click's half second is over";
    EXPECT_TRUE(mixes.back().voices[0].paused);
    EXPECT_EQ(mixes.back().voices[0].gain, 0);
    AudioListener::SetPause(false);
    // With the pause lifted, the shot's remaining time passes and it leaves the mix, although
    // sound is still off: a silenced shot ages like a heard one.
    engine.Step(30);
    EXPECT_TRUE(mixes.back().voices.empty());

    // A button that cannot be pressed makes no sound; one without a click sound neither.
    button->interactable = false;
    button->Click();
    button->interactable = true;
    button->clickSound = "";
    button->Click();
    engine.Tick(0.02f);
    EXPECT_TRUE(mixes.back().voices.empty());
}

TEST(AudioWithoutDeviceTest, OneShotsKeepNothing) {
    Engine engine;
    LogCapture log;
    AudioSource::PlayClipAtPoint("Nowhere", {0, 0, 0});
    engine.Step(2);
    // Without a device there are no recorded mixes, so the test asks the system to build one
    // directly.
    EXPECT_TRUE(engine.GetSystem<AudioSystem>().BuildMix().voices.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "no device: no clip is even looked for";
}

TEST_F(AudioMixTest, TheLastEnabledListenerHears) {
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    first->GetTransform().SetPosition({1, 0, 0});
    second->GetTransform().SetPosition({2, 0, 0});
    engine.BeginBuild();
    first->AddComponent<AudioListener>();
    auto* l2 = second->AddComponent<AudioListener>();
    // Both listeners become enabled as the build ends, and the one added last is heard from.
    engine.EndBuild();
    engine.Tick(0.02f);
    EXPECT_EQ(mixes.back().listenerPosition.x, 2);
    // Disabling the last listener hands hearing back to the one before it, so the system has to
    // know more than just the newest.
    l2->SetEnabled(false);
    engine.Tick(0.02f);
    EXPECT_EQ(mixes.back().listenerPosition.x, 1);
    GameObject::DestroyImmediate(first);
    engine.Tick(0.02f);
    EXPECT_EQ(mixes.back().listenerPosition.x, 0) << "no listener: the origin";
}

}  // namespace
