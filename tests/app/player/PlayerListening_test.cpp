// The desktop player's sound, listened to: OpenAL Soft's wave-file output (ALSOFT_DRIVERS=wave,
// its configuration file naming the output) records what the player plays, and the tests read
// that file back. scripts/test-player.sh runs these under xvfb-run; without a display they skip.
// The player runs --real-time, so the game's frames keep pace with the device's clock: a script's
// frame F is heard about F × 0.02 s into the file (the windows below leave room either side).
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
    // Near (1.5 m ahead) from 0.2 s, the same bell 30 m ahead from 1.3 s, one 3 m to the left
    // from 2.4 s, each stopped after a second.
    const std::string script = "[" + Call(10, "Near", "Play") + "," + Call(60, "Near", "Stop") + "," +
                               Call(65, "Far", "Play") + "," + Call(115, "Far", "Stop") + "," +
                               Call(120, "Left", "Play") + "," + Call(170, "Left", "Stop") + "]";
    const Recording r = Listen("bells", kFixture, 180, script);
    const double near = r.Rms(0.3, 1.1), far = r.Rms(1.4, 2.2), before = r.Rms(0.0, 0.15);
    EXPECT_GT(near, 0.02) << "the near bell is loud";
    EXPECT_GT(far, before * 3) << "the far bell is still heard";
    EXPECT_GE(Decibels(near / far), 12.0) << "near " << near << ", far " << far;
    const double left = r.Rms(2.5, 3.3, 0), right = r.Rms(2.5, 3.3, 1);
    EXPECT_GE(Decibels(left / right), 3.0) << "left " << left << ", right " << right;
    // The bells ahead are centred.
    EXPECT_LT(std::abs(Decibels(r.Rms(0.3, 1.1, 0) / r.Rms(0.3, 1.1, 1))), 1.0);
}

TEST_F(PlayerListening, WithMusicOffTheMenuTuneStopsAndClicksAreStillHeard) {
    // The menu's tune from the start; at 0.6 s its music switch is turned off (a click); at 1.6 s
    // start is pressed (another click).
    const Recording r = Listen("menu", "MainMenu", 110,
                               R"([{"frame": 30, "click": "Canvas/Screen0/MusicOnBtn"},
                                   {"frame": 80, "click": "Canvas/Screen0/StartBtn"}])");
    const double tune = r.Rms(0.15, 0.55), off = r.Rms(0.8, 1.5), click = r.Rms(1.55, 1.85), after = r.Rms(1.9, 2.1);
    EXPECT_GT(tune, 0.02) << "the tune plays";
    EXPECT_LT(off, tune / 100) << "the tune is gone (" << Decibels(off / tune) << " dB)";
    EXPECT_GT(click, off * 10 + 0.002) << "the click is heard with music off";
    EXPECT_LT(after, click / 10) << "and it is short";
}

TEST_F(PlayerListening, TheLevelFallsSilentWhileAFullScreenAdIsUpAndComesBack) {
    // A tune and a fire from the start; at 0.5 s an interstitial through the ads manager, shown
    // for a second behind its loading overlay.
    const std::string script = "[" + Call(2, "Tune", "Play") + "," + Call(2, "Torch", "Play") +
                               R"(, {"frame": 25, "click": "Canvas/AdBtn"}])";
    const std::string ads = R"({"initialization": {"seconds": 0.1}, "loadSeconds": 0.1, "showSeconds": 1.0})";
    const Recording r = Listen("ad", kFixture, 150, script, ads);
    const double before = r.Rms(0.15, 0.45), during = r.Rms(0.7, 1.3), after = r.Rms(1.9, 2.9);
    EXPECT_GT(before, 0.02);
    EXPECT_LT(during, before / 100) << "silent behind the ad (" << Decibels(during / before) << " dB)";
    EXPECT_GT(after, before / 2) << "the sound is back";
}

}  // namespace

#endif  // THRONE_PLAYER_PATH
