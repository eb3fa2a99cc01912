// The desktop player's sound, listened to: OpenAL Soft's wave-file output (ALSOFT_DRIVERS=wave,
// its configuration file naming the output) records what the player plays, and the tests read
// that file back. scripts/test-player.sh runs these under xvfb-run; without a display they skip.
// The player runs --real-time, so the game's frames keep pace with the device's clock, but a busy
// machine draws frames slower than that: the tests find the stretches of sound in the recording
// and judge each one, rather than expect them at set times.
#ifdef THRONE_PLAYER_PATH

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/engine/storage/TempDataFolder.h"
#include "tests/support/RunProgram.h"

using namespace engine;

namespace {

const std::string kSource = THRONE_SOURCE_DIR;
const std::string kFixture = kSource + "/tests/fixtures/Listening.scene.json";

struct Span {
    double from, to;  // seconds into the recording
};

struct Recording {
    AudioClip clip;  // stereo, as the device mixed it

    // Root mean square of one channel (0 left, 1 right) between two times, 0..1.
    double Rms(double from, double to, int channel) const {
        const size_t first = static_cast<size_t>(from * clip.sampleRate);
        const size_t last = std::min(clip.Frames(), static_cast<size_t>(to * clip.sampleRate));
        double sum = 0;
        for (size_t i = first; i < last; i++) {
            const double v = clip.samples[i * 2 + channel] / 32768.0;
            sum += v * v;
        }
        return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0;
    }
    double Rms(double from, double to) const { return std::hypot(Rms(from, to, 0), Rms(from, to, 1)); }
    // The stretches of sound, in order: 10 ms steps louder than the device's floor, with gaps
    // shorter than 50 ms bridged (the device dithers silence at about 1.5e-5).
    std::vector<Span> Sounds() const {
        std::vector<Span> spans;
        constexpr double kStep = 0.01, kFloor = 1e-4, kBridge = 0.05;
        for (double t = 0; t + kStep <= clip.Length(); t += kStep) {
            if (Rms(t, t + kStep) < kFloor) continue;
            if (!spans.empty() && t - spans.back().to < kBridge) spans.back().to = t + kStep;
            else spans.push_back({t, t + kStep});
        }
        return spans;
    }
    std::string Describe() const {
        std::string text = "sounds heard (s):";
        for (const Span& s : Sounds()) text += " " + std::to_string(s.from) + "-" + std::to_string(s.to);
        return text;
    }
};

double Decibels(double ratio) { return 20 * std::log10(ratio); }

struct PlayerListening : ::testing::Test {
    TempDataFolder folder;

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display; scripts/test-player.sh runs these under xvfb-run";
    }

    // Runs the player on real time for frames of 0.02 s with the script and returns what it played.
    Recording Listen(const std::string& name, const std::string& scene, int frames, const std::string& script,
                     const std::string& ads = "") {
        const std::filesystem::path wav = folder.Path() / (name + ".wav");
        const std::filesystem::path conf = folder.Path() / (name + ".alsoft.conf");
        std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                               "hrtf = false\n[wave]\nfile = "
                            << wav.string() << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        std::vector<std::string> command = {THRONE_PLAYER_PATH, "--hidden", "--real-time", "--frames",
                                            std::to_string(frames), "--screen", "320x180", "--scene", scene,
                                            "--data-dir", (folder.Path() / name).string()};
        auto file = [&](const std::string& what, const std::string& text) {
            const std::filesystem::path path = folder.Path() / (name + "." + what + ".json");
            std::ofstream(path) << text;
            command.push_back("--" + what);
            command.push_back(path.string());
        };
        file("script", script);
        if (!ads.empty()) file("ads", ads);
        const testsupport::ProgramResult run = testsupport::RunProgram(command);
        unsetenv("ALSOFT_CONF");
        unsetenv("ALSOFT_DRIVERS");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("the game is silent"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(std::to_string(frames) + " frames of 0.02 s, each at least that long in real time"),
                  std::string::npos)
            << "the first line says how the frames were run\n" << run.output;
        Recording r;
        try {
            r.clip = AudioClip::ReadWav(wav);
        } catch (const std::runtime_error& e) {
            ADD_FAILURE() << e.what() << "\n" << run.output;
        }
        EXPECT_EQ(r.clip.channels, 2);
        EXPECT_GE(r.clip.Length(), frames * 0.02f - 0.3f) << "the device ran as long as the game";
        return r;
    }
};

std::string Call(int frame, const std::string& object, const std::string& operation) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "call": ")" + object +
           R"(", "component": "AudioSource", "operation": ")" + operation + R"("})";
}

TEST_F(PlayerListening, TheBellFadesWithDistanceAndIsHeardFromItsSide) {
    // Near (1.5 m ahead) from frame 10, the same bell 30 m ahead from frame 65, one 3 m to the
    // left from frame 120, each stopped after 50 frames: three sounds with silence between.
    const std::string script = "[" + Call(10, "Near", "Play") + "," + Call(60, "Near", "Stop") + "," +
                               Call(65, "Far", "Play") + "," + Call(115, "Far", "Stop") + "," +
                               Call(120, "Left", "Play") + "," + Call(170, "Left", "Stop") + "]";
    const Recording r = Listen("bells", kFixture, 180, script);
    const std::vector<Span> bells = r.Sounds();
    ASSERT_EQ(bells.size(), 3u) << r.Describe();
    auto body = [&](const Span& b, int channel = -1) {  // the bell after its strike, before its stop
        return channel < 0 ? r.Rms(b.from + 0.05, b.to - 0.05) : r.Rms(b.from + 0.05, b.to - 0.05, channel);
    };
    const double near = body(bells[0]), far = body(bells[1]);
    EXPECT_GT(near, 0.02) << "the near bell is loud";
    EXPECT_GE(Decibels(near / far), 12.0) << "near " << near << ", far " << far;
    const double left = body(bells[2], 0), right = body(bells[2], 1);
    EXPECT_GE(Decibels(left / right), 3.0) << "left " << left << ", right " << right;
    EXPECT_LT(std::abs(Decibels(body(bells[0], 0) / body(bells[0], 1))), 1.0) << "the bell ahead is centred";
}

TEST_F(PlayerListening, WithMusicOffTheMenuTuneStopsAndClicksAreStillHeard) {
    // The menu's tune from its first frame; at frame 30 its music switch is turned off (a click);
    // at frame 80 start is pressed (another click). Heard: the tune, a silence, one short click,
    // and silence to the end.
    const Recording r = Listen("menu", "MainMenu", 115,
                               R"([{"frame": 30, "click": "Canvas/Screen0/MusicOnBtn"},
                                   {"frame": 80, "click": "Canvas/Screen0/StartBtn"}])");
    const std::vector<Span> sounds = r.Sounds();
    ASSERT_EQ(sounds.size(), 2u) << r.Describe();
    const Span tune = sounds[0], click = sounds[1];
    EXPECT_GT(tune.to - tune.from, 0.3) << "the tune plays until the switch";
    EXPECT_GT(r.Rms(tune.from, tune.to), 0.02);
    EXPECT_GT(click.from - tune.to, 0.5) << "then the tune is gone";
    EXPECT_LT(click.to - click.from, 0.25) << "a click, not the tune again";
    EXPECT_GT(r.Rms(click.from, click.to), 0.01) << "the click is heard with music off";
}

TEST_F(PlayerListening, TheLevelFallsSilentWhileAFullScreenAdIsUpAndComesBack) {
    // A tune and a fire from frame 2; at frame 25 an interstitial through the ads manager, shown
    // for a second behind its loading overlay (the button's click may be heard at its start).
    const std::string script = "[" + Call(2, "Tune", "Play") + "," + Call(2, "Torch", "Play") +
                               R"(, {"frame": 25, "click": "Canvas/AdBtn"}])";
    const std::string ads = R"({"initialization": {"seconds": 0.1}, "loadSeconds": 0.1, "showSeconds": 1.0})";
    const Recording r = Listen("ad", kFixture, 160, script, ads);
    const std::vector<Span> sounds = r.Sounds();
    ASSERT_GE(sounds.size(), 2u) << r.Describe();
    // The longest silence is the ad's.
    size_t gap = 0;
    for (size_t i = 1; i + 1 < sounds.size(); i++)
        if (sounds[i + 1].from - sounds[i].to > sounds[gap + 1].from - sounds[gap].to) gap = i;
    const Span level = sounds.front(), back = sounds[gap + 1];
    EXPECT_GT(sounds[gap + 1].from - sounds[gap].to, 0.6) << "silent behind the ad\n" << r.Describe();
    const double before = r.Rms(level.from, level.to), after = r.Rms(back.from, back.to);
    EXPECT_GT(before, 0.02);
    EXPECT_GT(back.to - back.from, 0.5) << "the level is heard again after the ad";
    EXPECT_GT(after, before / 2);
}

}  // namespace

#endif  // THRONE_PLAYER_PATH
