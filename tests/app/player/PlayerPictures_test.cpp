// Pictures of the desktop player, taken under a display (scripts/test-player.sh runs these under
// xvfb-run; without a display they are skipped). Each runs the player for some frames, reads the
// PNG it wrote and checks pixels where the engine's own layout and camera say things are.
#ifdef THRONE_PLAYER_PATH

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <stb_image.h>  // stbi_load, from Debian's libstb

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/storage/TempDataFolder.h"
#include "tests/support/RunProgram.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const std::string kSource = THRONE_SOURCE_DIR;
const std::string kFixture = kSource + "/tests/fixtures/PlayerLevel.scene.json";

struct Rgb {
    float r = 0, g = 0, b = 0;
};

float Distance(const Rgb& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // x from the left, y up from the bottom edge (the engine's screen pixels).
    Rgb At(float x, float y) const {
        const int px = static_cast<int>(x), py = height - 1 - static_cast<int>(y);
        const size_t i = (static_cast<size_t>(py) * width + px) * 3;
        return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
    }
};

bool KingPurple(const Rgb& p) { return p.b > p.g + 0.12f && p.r > p.g + 0.08f; }
bool Sky(const Rgb& p) { return p.b > p.r + 0.15f; }
bool Warm(const Rgb& p) { return p.r > p.b + 0.04f; }

struct PlayerPictures : ::testing::Test {
    TempDataFolder folder;
    int width = kWidth, height = kHeight;  // the player's screen

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display; scripts/test-player.sh runs these under xvfb-run";
    }

    // Runs the player for frames and returns the last frame's picture.
    Picture Shoot(const std::string& name, std::vector<std::string> args, int frames, const std::string& script = "",
                  const std::string& ads = "") {
        const std::filesystem::path png = folder.Path() / (name + ".png");
        std::vector<std::string> command = {THRONE_PLAYER_PATH, "--hidden", "--frames", std::to_string(frames),
                                            "--screenshot", png.string(), "--data-dir", (folder.Path() / name).string(),
                                            "--screen", std::to_string(width) + "x" + std::to_string(height)};
        command.insert(command.end(), args.begin(), args.end());
        auto file = [&](const std::string& what, const std::string& text) {
            const std::filesystem::path path = folder.Path() / (name + "." + what + ".json");
            std::ofstream(path) << text;
            command.push_back("--" + what);
            command.push_back(path.string());
        };
        if (!script.empty()) file("script", script);
        if (!ads.empty()) file("ads", ads);
        const testsupport::ProgramResult run = testsupport::RunProgram(command);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        Picture picture;
        int channels = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> data(
            stbi_load(png.string().c_str(), &picture.width, &picture.height, &channels, 3), stbi_image_free);
        if (!data) {
            ADD_FAILURE() << "no picture " << png << "\n" << run.output;
            return picture;
        }
        picture.rgb.assign(data.get(), data.get() + static_cast<size_t>(picture.width) * picture.height * 3);
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.height, height);
        return picture;
    }
};

// The scene loaded in this process at the player's screen size, to ask the layout and the camera
// where things are.
struct SceneProbe {
    Engine engine;
    explicit SceneProbe(const std::string& file, int width = kWidth, int height = kHeight) {
        engine.Settings().screenWidth = width;
        engine.Settings().screenHeight = height;
        Resources::AddSearchFolder(kSource + "/content");
        engine.Boot(SceneFiles::AddToBuildList(file));
        engine.Step(1);
    }
    static GameObject& At(const std::string& path) {
        const size_t slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        Transform* t = root && slash != std::string::npos ? root->GetTransform().Find(path.substr(slash + 1)) : nullptr;
        if (!t && root && slash == std::string::npos) return *root;
        if (!t) throw std::runtime_error("no object " + path);
        return t->GetGameObject();
    }
};

// Something drawn on screen: where the layout puts it and its colour.
struct Probe {
    std::string path;
    Rect rect;
    Color color;
};

// The main menu's four buttons as the layout places them on a screen of that size.
std::vector<Probe> MenuButtons(int width, int height) {
    std::vector<Probe> buttons;
    TempDataFolder probeData;
    SceneProbe menu(kSource + "/content/MainMenu.scene.json", width, height);
    for (const char* path :
         {"Canvas/Screen0/StartBtn", "Canvas/Screen0/SoundOnBtn", "Canvas/Screen0/RateUsBtn", "Canvas/Screen0/QuitBtn"}) {
        GameObject& o = SceneProbe::At(path);
        buttons.push_back({path, o.GetComponent<RectTransform>()->ScreenRect(), o.GetComponent<Image>()->color});
    }
    return buttons;
}

TEST_F(PlayerPictures, MainMenuButtonsStandWhereTheirRectTransformsSay) {
    const std::vector<Probe> buttons = MenuButtons(kWidth, kHeight);
    const Picture shot = Shoot("menu", {"--scene", "MainMenu"}, 10);
    ASSERT_FALSE(shot.rgb.empty());
    for (const Probe& b : buttons) {
        SCOPED_TRACE(b.path);
        const float midY = b.rect.y + b.rect.height * 0.5f;
        // Inside, clear of the centred label: the button's colour; just outside: something else.
        for (float x : {b.rect.x + 6, b.rect.x + b.rect.width - 7}) EXPECT_LT(Distance(shot.At(x, midY), b.color), 0.08f);
        EXPECT_LT(Distance(shot.At(b.rect.x + b.rect.width * 0.5f, b.rect.y + 5), b.color), 0.08f);
        EXPECT_GT(Distance(shot.At(b.rect.x - 6, midY), b.color), 0.25f);
        EXPECT_GT(Distance(shot.At(b.rect.x + b.rect.width * 0.5f, b.rect.y + b.rect.height + 6), b.color), 0.25f);
    }
}

// The menu and level 1 on an upright phone screen and on a full-HD one: what a player looks for
// first is drawn whole, inside the screen, and apart from the rest.
struct ScreenSize {
    int width, height;
};
struct PlayerPicturesAtSize : PlayerPictures, ::testing::WithParamInterface<ScreenSize> {
    PlayerPicturesAtSize() {
        width = GetParam().width;
        height = GetParam().height;
    }
    bool OnScreen(const Rect& r) const {
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height && r.width > 0 &&
               r.height > 0;
    }
    // The button's colour just inside each edge, clear of its centred label.
    static void ExpectDrawnWhole(const Picture& shot, const Rect& r, const Color& color) {
        const float midX = r.x + r.width * 0.5f, midY = r.y + r.height * 0.5f;
        for (float x : {r.x + 6, r.x + r.width - 7}) EXPECT_LT(Distance(shot.At(x, midY), color), 0.08f) << x;
        for (float y : {r.y + 5, r.y + r.height - 6}) EXPECT_LT(Distance(shot.At(midX, y), color), 0.08f) << y;
    }
    // Pixels of the text's colour inside its rectangle: its letters are drawn there.
    static int TextPixels(const Picture& shot, const Rect& r, const Color& color) {
        int n = 0;
        for (float y = r.y; y < r.y + r.height; y++)
            for (float x = r.x; x < r.x + r.width; x++) n += Distance(shot.At(x, y), color) < 0.12f;
        return n;
    }
};

TEST_P(PlayerPicturesAtSize, MenuPlayButtonIsDrawnWholeAndNoButtonOverlapsAnother) {
    const std::vector<Probe> buttons = MenuButtons(width, height);
    for (size_t i = 0; i < buttons.size(); i++) {
        EXPECT_TRUE(OnScreen(buttons[i].rect)) << buttons[i].path << " is cut by the screen's edge";
        for (size_t j = i + 1; j < buttons.size(); j++) {
            const Rect &a = buttons[i].rect, &b = buttons[j].rect;
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << buttons[i].path << " overlaps " << buttons[j].path;
        }
    }
    const Picture shot = Shoot("menu", {"--scene", "MainMenu"}, 10);
    ASSERT_FALSE(shot.rgb.empty());
    const Probe& play = buttons[0];
    ExpectDrawnWhole(shot, play.rect, play.color);
}

TEST_P(PlayerPicturesAtSize, LevelOneHudIsOnScreen) {
    std::vector<Probe> labels;
    Probe pause;
    {
        TempDataFolder probeData;
        SceneProbe level(kSource + "/content/Level 1.scene.json", width, height);
        for (const char* path : {"Canvas/Screen1/Timer", "Canvas/Screen1/PrizeCaption", "Canvas/Screen1/Prize"}) {
            GameObject& o = SceneProbe::At(path);
            labels.push_back({path, o.GetComponent<RectTransform>()->ScreenRect(), o.GetComponent<Text>()->color});
        }
        GameObject& p = SceneProbe::At("Canvas/Screen1/PauseBtn");
        pause = {"Canvas/Screen1/PauseBtn", p.GetComponent<RectTransform>()->ScreenRect(), p.GetComponent<Image>()->color};
    }
    const Picture shot = Shoot("level1", {"--scene", "Level 1"}, 10);
    ASSERT_FALSE(shot.rgb.empty());
    for (const Probe& l : labels) {
        SCOPED_TRACE(l.path);
        ASSERT_TRUE(OnScreen(l.rect)) << "cut by the screen's edge";
        EXPECT_GT(TextPixels(shot, l.rect, l.color), 20) << "no letters drawn";
    }
    SCOPED_TRACE(pause.path);
    ASSERT_TRUE(OnScreen(pause.rect)) << "cut by the screen's edge";
    ExpectDrawnWhole(shot, pause.rect, pause.color);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayerPicturesAtSize, ::testing::Values(ScreenSize{720, 1280}, ScreenSize{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(PlayerPictures, LevelShowsFloorWallsAndTheKingInFrontOfTheCamera) {
    Vector3 king, floor, wall, sky;
    {
        TempDataFolder probeData;
        SceneProbe level(kFixture);
        const Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        const Vector3 base = SceneProbe::At("King").GetTransform().Position();
        king = camera->WorldToScreenPoint(base + Vector3(0, 1, 0));
        floor = camera->WorldToScreenPoint({-4, 0, 6});
        wall = camera->WorldToScreenPoint({-6, 2.5f, 14.5f});
        sky = camera->WorldToScreenPoint({0, 12, 14});
    }
    const Picture shot = Shoot("level", {"--scene", kFixture}, 5);
    ASSERT_FALSE(shot.rgb.empty());
    for (float dx : {-12.0f, 0.0f, 12.0f}) EXPECT_TRUE(KingPurple(shot.At(king.x + dx, king.y - 20))) << "king at " << king.x;
    EXPECT_TRUE(Warm(shot.At(floor.x, floor.y)));
    EXPECT_TRUE(Warm(shot.At(wall.x, wall.y)));
    EXPECT_TRUE(Sky(shot.At(sky.x, std::min(sky.y, kHeight - 100.0f))));
    EXPECT_FALSE(KingPurple(shot.At(floor.x, floor.y)));
}

TEST_F(PlayerPictures, WalkingForwardBringsTheKingCloser) {
    auto kingPixels = [](const Picture& p) {
        int n = 0;
        for (int y = 0; y < p.height; y += 4)
            for (int x = 0; x < p.width; x += 4) n += KingPurple(p.At(static_cast<float>(x), static_cast<float>(y)));
        return n;
    };
    const Picture standing = Shoot("standing", {"--scene", kFixture}, 50);
    const Picture walked =
        Shoot("walked", {"--scene", kFixture}, 50, R"([{"frame": 2, "axis": "Vertical", "value": 1}])");
    ASSERT_FALSE(standing.rgb.empty() || walked.rgb.empty());
    EXPECT_GT(kingPixels(standing), 100);
    EXPECT_GT(kingPixels(walked), kingPixels(standing) * 5 / 4);
}

TEST_F(PlayerPictures, FailureScreenCoversTheLevelAfterItsTimeOut) {
    auto failureRed = [](const Rgb& p) { return p.r > p.g + 0.2f && p.r > p.b + 0.2f; };
    // The fixture's countdown is 2 s: still playing after 1 s, the failure screen at 3 s.
    const Picture playing = Shoot("playing", {"--scene", kFixture}, 50);
    const Picture failed = Shoot("failed", {"--scene", kFixture}, 150);
    ASSERT_FALSE(playing.rgb.empty() || failed.rgb.empty());
    EXPECT_TRUE(Sky(playing.At(100, kHeight - 100)));
    EXPECT_FALSE(failureRed(playing.At(100, kHeight - 100)));
    EXPECT_TRUE(failureRed(failed.At(100, kHeight - 100)));
    EXPECT_TRUE(failureRed(failed.At(100, 100)));
}

TEST_F(PlayerPictures, FullScreenTestAdCoversTheScreenAndGoesAway) {
    const std::string ads = R"({"initialization": {"seconds": 0.1}, "loadSeconds": 0.1, "showSeconds": 1.0})";
    const std::string script = R"([{"frame": 2, "showAd": "Android_Interstitial"}])";
    const Picture before = Shoot("before", {"--scene", "Demo"}, 5, script, ads);
    const Picture during = Shoot("during", {"--scene", "Demo"}, 40, script, ads);
    const Picture after = Shoot("after", {"--scene", "Demo"}, 100, script, ads);
    ASSERT_FALSE(before.rgb.empty() || during.rgb.empty() || after.rgb.empty());
    const Color adScreen{0.08f, 0.08f, 0.12f, 1};
    int covered = 0, total = 0;
    for (int y = 10; y < kHeight; y += 40)
        for (int x = 10; x < kWidth; x += 40, total++)
            covered += Distance(during.At(static_cast<float>(x), static_cast<float>(y)), adScreen) < 0.05f;
    EXPECT_GT(covered, total * 8 / 10);
    for (const Picture* p : {&before, &after}) {
        EXPECT_TRUE(Sky(p->At(50, kHeight - 50)));
        EXPECT_GT(Distance(p->At(kWidth * 0.5f, kHeight * 0.5f), adScreen), 0.2f);
    }
}

// The player's bad command lines exit 2 with the reason and the usage, as the runner's do, also
// those found only once the build list is read.
TEST_F(PlayerPictures, ABadCommandLineExitsTwoWithTheReasonAndTheUsage) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--scene", "99"}, "throne_player: --scene 99: the build list has"},
        {{"--scene", "Nowhere"}, "throne_player: --scene: no scene file 'Nowhere'"},
        {{"--frames", "ten"}, "throne_player: --frames expects a whole number"},
        {{"--script", (folder.Path() / "none.json").string()}, "cannot be read"},
        {{"--screenshot", "x.png"}, "throne_player: --screenshot needs --frames"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        std::vector<std::string> command = {THRONE_PLAYER_PATH, "--hidden", "--data-dir", folder.Path().string()};
        if (c.args.front() != "--frames" && c.args.front() != "--screenshot") command.insert(command.end(), {"--frames", "2"});
        command.insert(command.end(), c.args.begin(), c.args.end());
        const testsupport::ProgramResult run = testsupport::RunProgram(command);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage: throne_player"), std::string::npos) << run.output;
    }
}

// The Ending's timeline plays: the pair run, then stand.
TEST_F(PlayerPictures, TheEndingMoves) {
    const Picture early = Shoot("ending1", {"--scene", "Ending"}, 50);
    const Picture later = Shoot("ending6", {"--scene", "Ending"}, 300);
    ASSERT_FALSE(early.rgb.empty() || later.rgb.empty());
    int differ = 0;
    for (size_t i = 0; i < early.rgb.size(); i += 3) differ += std::abs(early.rgb[i] - later.rgb[i]) > 24;
    EXPECT_GT(differ, 500);
}

// A figure as drawn: the pixels in which two pictures of one moment differ, the second taken with
// the figure switched off. The suns are switched off in both, so that no shadow differs.
struct Silhouette {
    int rows = 0;          // rows it covers
    float split = 0;       // share of them in which it is two or more runs apart (legs, ribs, arms)
    float fill = 0;        // share of its bounding box it covers
    float widthRatio = 0;  // its widest row over the middle width of its top fifth
};

Silhouette Cut(const Picture& with, const Picture& without) {
    Silhouette s;
    std::vector<std::pair<int, int>> spans;  // first and last pixel of each row it covers
    int covered = 0, splitRows = 0, left = with.width, right = -1;
    for (int y = 0; y < with.height; y++) {
        int first = -1, last = -1, runs = 0;
        for (int x = 0; x < with.width; x++) {
            const size_t i = (static_cast<size_t>(y) * with.width + x) * 3;
            bool differs = false;
            for (int c = 0; c < 3; c++) differs |= std::abs(with.rgb[i + c] - without.rgb[i + c]) > 8;
            if (!differs) continue;
            if (last < 0 || x - last > 3) runs++;
            if (first < 0) first = x;
            last = x;
            covered++;
        }
        if (first < 0) continue;
        spans.emplace_back(first, last);
        splitRows += runs >= 2;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    s.rows = static_cast<int>(spans.size());
    if (s.rows == 0) return s;
    s.split = static_cast<float>(splitRows) / static_cast<float>(s.rows);
    s.fill = static_cast<float>(covered) / static_cast<float>((right - left + 1) * s.rows);
    std::vector<int> widths;
    for (const auto& [first, last] : spans) widths.push_back(last - first + 1);
    std::vector<int> top(widths.begin(), widths.begin() + std::max(1, s.rows / 5));
    std::nth_element(top.begin(), top.begin() + top.size() / 2, top.end());
    s.widthRatio = static_cast<float>(*std::max_element(widths.begin(), widths.end())) /
                   static_cast<float>(top[top.size() / 2]);
    return s;
}

// A script item switching the object at path on or off in the first frame.
std::string SetActive(const std::string& path, bool active) {
    return R"({"frame": 1, "call": ")" + path + R"(", "component": "GameObject", "operation": "SetActive", "argument": )" +
           (active ? "true" : "false") + "}";
}

// The knight and a skeleton read as what they are, not as the capsules they once were: a capsule's
// outline is one run in every row, fills some three quarters of its box and is nearly as wide at
// its top as anywhere. The skeleton is seen from level 3's start; the knight once level 5's door
// button has opened the throne hall and the player has walked in.
TEST_F(PlayerPictures, TheKnightAndASkeletonAreNotCapsules) {
    const std::string toTheKnight = R"({"walkTo": [-2.5, 5]}, {"face": "Button"},
        {"until": "Canvas/Screen1/PickBtn", "timeout": 3}, {"click": "Canvas/Screen1/PickBtn"},
        {"walkTo": [0, 8.5]}, {"walkTo": [0, 11]}, {"face": "Knight"})";
    const struct {
        std::string scene, figure;
        std::vector<std::string> suns;
        std::string walk;
        int frames;
        bool bonesApart;
    } figures[] = {
        {"Level 3", "Enemies", {"Light", "ChapelLight"}, "", 5, true},
        {"Level 5", "Knight", {"Light", "HallLight"}, toTheKnight, 300, false},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.figure);
        std::string script = "[";
        for (const std::string& sun : f.suns) script += SetActive(sun, false) + ", ";
        script += f.walk.empty() ? R"({"wait": 0})" : f.walk;
        const Picture with = Shoot("with", {"--scene", f.scene}, f.frames, script + "]");
        const Picture without = Shoot("without", {"--scene", f.scene}, f.frames, script + ", " + SetActive(f.figure, false) + "]");
        ASSERT_FALSE(with.rgb.empty() || without.rgb.empty());
        const Silhouette s = Cut(with, without);
        EXPECT_GT(s.rows, 80) << "too small to be seen";
        EXPECT_LT(s.fill, 0.55f) << "as solid as a capsule";
        EXPECT_GT(s.widthRatio, 1.8f) << "as wide at the top as a capsule";
        if (f.bonesApart) {
            EXPECT_GT(s.split, 0.3f) << "no gaps between the bones";
        }
    }
}

// Level 3's portal, once open, glows purple, brighter than the stone round it.
TEST_F(PlayerPictures, TheOpenPortalGlows) {
    const std::string script = "[" + SetActive("Portal5", true) + R"(, {"walkTo": [0, 8]}, {"walkTo": [0, 16]},
        {"walkTo": [0, 24]}, {"walkTo": [0.5, 28.6]}, {"walkTo": [2.5, 31]}, {"face": "Portal5"}])";
    const Picture shot = Shoot("portal", {"--scene", "Level 3"}, 500, script);
    ASSERT_FALSE(shot.rgb.empty());
    auto luma = [](const Rgb& p) { return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b; };
    int glowing = 0;
    float glowLuma = 0, restLuma = 0;
    for (int y = 0; y < shot.height; y++)
        for (int x = 0; x < shot.width; x++) {
            const Rgb p = shot.At(static_cast<float>(x), static_cast<float>(y));
            const bool glow = p.r > p.g + 0.1f && p.b > p.g + 0.25f && p.b > 0.6f;
            (glow ? glowLuma : restLuma) += luma(p);
            glowing += glow;
        }
    const int pixels = shot.width * shot.height;
    ASSERT_GT(glowing, pixels / 100) << "the portal is not in sight";
    EXPECT_GT(glowLuma / glowing, restLuma / (pixels - glowing) + 0.1f);
}

}  // namespace

#endif  // THRONE_PLAYER_PATH
