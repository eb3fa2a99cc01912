// Pictures of the desktop player, taken under a display (scripts/test-player.sh runs these under
// xvfb-run; without a display they are skipped). Each runs the player for some frames, reads the
// PNG it wrote and checks pixels where the engine's own layout and camera say things are.
#ifdef THRONE_PLAYER_PATH

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <stb_image.h>  // stbi_load, from Debian's libstb

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Light.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/storage/TempDataFolder.h"
#include "tests/support/RunProgram.h"

using namespace engine;

namespace {

// The player gets this size through --screen and SceneProbe sets it on its engine, so positions
// computed here can be used directly as pixels in the picture.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
const std::string kSource = THRONE_SOURCE_DIR;
const std::string kFixture = kSource + "/tests/fixtures/PlayerLevel.scene.json";

// Channels run from 0 to 1, like those of the engine's Color, so the two can be compared directly.
struct Rgb {
    float r = 0, g = 0, b = 0;
};

// Adds up the three channel differences and ignores alpha. A pixel off by 0.02 in each channel
// scores 0.06, which is within the 0.08 the button test allows.
float Distance(const Rgb& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // x from the left, y up from the bottom edge (the engine's screen pixels).
    Rgb At(float x, float y) const {
        // Rows are stored from the top, so y is flipped: in a 720-pixel picture y 0 reads row 719
        // and y 719 reads row 0. There is no range check, so callers must keep x and y inside the
        // picture.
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
        // An empty DISPLAY counts as none. Skipping in SetUp keeps the test body from running at
        // all.
        if (!display || !*display) GTEST_SKIP() << "no display; scripts/test-player.sh runs these under xvfb-run";
    }

    // Runs the player for frames and returns the last frame's picture.
    Picture Shoot(const std::string& name, std::vector<std::string> args, int frames, const std::string& script = "",
                  const std::string& ads = "") {
        return ShootAll(name, std::move(args), frames, script, ads).back();
    }

    // The same, with the pictures F12 took along the way (in --input) before the last one.
    std::vector<Picture> ShootAll(const std::string& name, std::vector<std::string> args, int frames,
                                  const std::string& script = "", const std::string& ads = "",
                                  const std::string& input = "") {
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
        if (!input.empty()) file("input", input);
        // F12 writes its pictures into the working folder.
        const std::filesystem::path pictures = folder.Path() / (name + "-pictures"), here = std::filesystem::current_path();
        std::filesystem::create_directories(pictures);
        std::filesystem::current_path(pictures);
        const testsupport::ProgramResult run = testsupport::RunProgram(command);
        std::filesystem::current_path(here);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::vector<Picture> shots;
        for (int n = 1; std::filesystem::exists(pictures / ("throne-player-" + std::to_string(n) + ".png")); n++)
            shots.push_back(Read(pictures / ("throne-player-" + std::to_string(n) + ".png"), run.output));
        shots.push_back(Read(png, run.output));
        return shots;
    }

    Picture Read(const std::filesystem::path& png, const std::string& output) {
        Picture picture;
        int channels = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> data(
            stbi_load(png.string().c_str(), &picture.width, &picture.height, &channels, 3), stbi_image_free);
        if (!data) {
            ADD_FAILURE() << "no picture " << png << "\n" << output;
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

TEST_F(PlayerPictures, TheAdTestButtonsEachStandWholeInTheirOwnPlace) {
    std::vector<Probe> buttons;
    {
        TempDataFolder probeData;
        SceneProbe scene(kSource + "/content/AdTest.scene.json");
        Transform& grid = SceneProbe::At("Canvas/AdButtons").GetTransform();
        for (int i = 0; i < grid.ChildCount(); i++) {
            GameObject& o = grid.GetChild(i).GetGameObject();
            if (o.ActiveInHierarchy() && o.GetComponent<Button>())
                buttons.push_back({o.Path(), o.GetComponent<RectTransform>()->ScreenRect(), o.GetComponent<Image>()->color});
        }
    }
    ASSERT_GE(buttons.size(), 12u);
    const Picture shot = Shoot("adtest", {"--scene", "AdTest"}, 10);
    ASSERT_FALSE(shot.rgb.empty());
    for (size_t i = 0; i < buttons.size(); i++) {
        const Probe& b = buttons[i];
        SCOPED_TRACE(b.path);
        const Rect& r = b.rect;
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height) << "cut by the screen's edge";
        for (size_t j = i + 1; j < buttons.size(); j++) {
            const Rect& o = buttons[j].rect;
            EXPECT_TRUE(r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y || o.y + o.height <= r.y)
                << "overlaps " << buttons[j].path;
        }
        // Its colour just inside its left and right edges and above its bottom, clear of the label.
        const float midY = r.y + r.height * 0.5f;
        for (float x : {r.x + 6, r.x + r.width - 7}) EXPECT_LT(Distance(shot.At(x, midY), b.color), 0.08f) << x;
        EXPECT_LT(Distance(shot.At(r.x + r.width * 0.5f, r.y + 5), b.color), 0.08f);
    }
}

TEST_F(PlayerPictures, LevelShowsFloorWallsAndTheKingInFrontOfTheCamera) {
    // The probe's camera projects world points to screen pixels, and the same pixels are then read
    // from the player's picture. A difference in camera or projection between the two would move
    // the samples off their targets.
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
    // Samples three columns 12 pixels apart, 20 pixels below the projected point, so a single
    // stray purple pixel is not enough.
    for (float dx : {-12.0f, 0.0f, 12.0f}) EXPECT_TRUE(KingPurple(shot.At(king.x + dx, king.y - 20))) << "king at " << king.x;
    EXPECT_TRUE(Warm(shot.At(floor.x, floor.y)));
    EXPECT_TRUE(Warm(shot.At(wall.x, wall.y)));
    // The point may project above the top edge, so y is capped at 620 to keep it inside the
    // picture.
    EXPECT_TRUE(Sky(shot.At(sky.x, std::min(sky.y, kHeight - 100.0f))));
    EXPECT_FALSE(KingPurple(shot.At(floor.x, floor.y)));
}

TEST_F(PlayerPictures, WalkingForwardBringsTheKingCloser) {
    // Counts on a grid of every fourth pixel each way, 320 by 180 samples at this size, as a
    // measure of how large the king appears.
    auto kingPixels = [](const Picture& p) {
        int n = 0;
        for (int y = 0; y < p.height; y += 4)
            for (int x = 0; x < p.width; x += 4) n += KingPurple(p.At(static_cast<float>(x), static_cast<float>(y)));
        return n;
    };
    const Picture standing = Shoot("standing", {"--scene", kFixture}, 50);
    // Same scene and frame count as the standing shot; the scripted axis is the only difference,
    // so growth comes from the walking.
    const Picture walked =
        Shoot("walked", {"--scene", kFixture}, 50, R"([{"frame": 2, "axis": "Vertical", "value": 1}])");
    ASSERT_FALSE(standing.rgb.empty() || walked.rgb.empty());
    EXPECT_GT(kingPixels(standing), 100);
    // Requires more than a quarter again as many samples: with 400 standing, walking must give
    // over 500.
    EXPECT_GT(kingPixels(walked), kingPixels(standing) * 5 / 4);
}

TEST_F(PlayerPictures, FailureScreenCoversTheLevelAfterItsTimeOut) {
    auto failureRed = [](const Rgb& p) { return p.r > p.g + 0.2f && p.r > p.b + 0.2f; };
    // The fixture's countdown is 2 s: still playing after 1 s, the failure screen at 3 s.
    const Picture playing = Shoot("playing", {"--scene", kFixture}, 50);
    const Picture failed = Shoot("failed", {"--scene", kFixture}, 150);
    ASSERT_FALSE(playing.rgb.empty() || failed.rgb.empty());
    // The same point is sky while playing and red after the time-out. The second red point, near
    // the bottom, shows that the screen covers more than the top.
    EXPECT_TRUE(Sky(playing.At(100, kHeight - 100)));
    EXPECT_FALSE(failureRed(playing.At(100, kHeight - 100)));
    EXPECT_TRUE(failureRed(failed.At(100, kHeight - 100)));
    EXPECT_TRUE(failureRed(failed.At(100, 100)));
}

TEST_F(PlayerPictures, FullScreenTestAdCoversTheScreenAndGoesAway) {
    // At 50 frames a second, initialization and loading take about 10 frames and the ad shows for
    // about 50. The pictures at frames 5, 40 and 100 thus fall before, during and after it.
    const std::string ads = R"({"initialization": {"seconds": 0.1}, "loadSeconds": 0.1, "showSeconds": 1.0})";
    const std::string script = R"([{"frame": 2, "showAd": "Android_Interstitial"}])";
    const Picture before = Shoot("before", {"--scene", "Demo"}, 5, script, ads);
    const Picture during = Shoot("during", {"--scene", "Demo"}, 40, script, ads);
    const Picture after = Shoot("after", {"--scene", "Demo"}, 100, script, ads);
    ASSERT_FALSE(before.rgb.empty() || during.rgb.empty() || after.rgb.empty());
    const Color adScreen{0.08f, 0.08f, 0.12f, 1};
    int covered = 0, total = 0;
    // Samples 32 columns by 18 rows, 576 points, of which more than 460 must match. The remaining
    // fifth leaves room for anything drawn on top of the ad's background.
    for (int y = 10; y < kHeight; y += 40)
        for (int x = 10; x < kWidth; x += 40, total++)
            covered += Distance(during.At(static_cast<float>(x), static_cast<float>(y)), adScreen) < 0.05f;
    EXPECT_GT(covered, total * 8 / 10);
    // Before and after are held to the same checks, so an ad that left its cover behind would fail
    // at the centre.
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
        {{"--view", "0:1,2,3:4,5,6"}, "throne_player: --view expects FRAME:EX,EY,EZ:TX,TY,TZ"},
        {{"--view", "3:1,2,3:4,5"}, "throne_player: --view expects FRAME:EX,EY,EZ:TX,TY,TZ"},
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

float Luma(const Rgb& p) { return 255 * (0.299f * p.r + 0.587f * p.g + 0.114f * p.b); }

// Screen points of a product level's pictures, worked out from the level loaded here and run to
// the same frames as the player: points on the wall face the start camera sees most of, then a
// view of the selected king's face from in front (his head, eyes and pupils) and one of his
// shadow (the floor in it and the floor 2 m aside). Each point is checked with rays: seen from
// the eye, and lit by the sun or not as it should be.
struct LevelLook {
    std::vector<Vector3> wall;
    std::string faceView, shadowView;  // the player's --view for each
    Rect head;
    Vector3 pupils[2], eyes[2];
    float eyeRadius = 0;  // the eyeballs' on screen, in pixels
    Vector3 shade, aside;
};

// The player's frames: 2 the start view, 3 the same without textures, 4 the king's face, 5 his
// shadow.
constexpr int kFaceFrame = 4, kShadowFrame = 5;

std::string ViewArgument(int frame, const Vector3& eye, const Vector3& target) {
    char view[160];
    std::snprintf(view, sizeof view, "%d:%.4f,%.4f,%.4f:%.4f,%.4f,%.4f", frame, eye.x, eye.y, eye.z, target.x, target.y,
                  target.z);
    return view;
}

LevelLook LookAt(const std::string& level) {
    TempDataFolder probeData;
    SceneProbe probe(kSource + "/content/" + level + ".scene.json");
    probe.engine.Step(1);  // frame 2
    LevelLook look;
    Camera* camera = Camera::Main();
    if (!camera) throw std::runtime_error("no camera");
    Transform& cam = camera->GetTransform();
    auto onScreen = [](const Vector3& s) { return s.z > 0 && s.x > 8 && s.x < kWidth - 8 && s.y > 8 && s.y < kHeight - 8; };
    // Nothing drawn or solid between eye and p (or, given what, the first thing met is what, at
    // p). Triggers stop the ray where they are drawn (a skeleton), not where they are not (a zone).
    auto clear = [](const Vector3& eye, const Vector3& p, const GameObject* what = nullptr) {
        const Vector3 to = p - eye, dir = glm::normalize(to);
        float from = 0;
        for (int i = 0; i < 8; i++) {
            const auto hit = Physics::Raycast(eye + dir * from, dir, glm::length(to) + 0.05f - from, true);
            if (hit && hit->collider->isTrigger && !hit->gameObject->GetComponent<MeshRenderer>()) {
                from += hit->distance + 0.02f;
                continue;
            }
            if (!what) return !hit || from + hit->distance > glm::length(to) - 0.05f;
            return hit && hit->gameObject == what && glm::length(hit->point - p) < 0.05f;
        }
        return false;
    };
    Vector3 sun{0, -1, 0};
    for (const Light* l : GameObject::FindObjectsOfType<Light>())
        if (l->Enabled() && l->GetGameObject().ActiveInHierarchy() && l->type == LightType::Directional) {
            sun = l->GetTransform().Forward();
            break;
        }
    auto sunlit = [&](const Vector3& p) { return !Physics::Raycast(p, -sun, 60, false); };

    // The start view's wall: the face with the most points seen from near and not edge-on, lit
    // alike (all in the sun or all in shade, clear of shadows' edges), so that only its texture
    // can spread its luma.
    const Vector3 eye = cam.Position();
    // Clear of the interface over the view, by the pixels LumaSpread reads round a point.
    const UiDrawList hud = BuildUiDrawList(kWidth, kHeight, {});
    auto underHud = [&](const Vector3& s) {
        for (const UiElement& e : hud.elements)
            if (s.x > e.rect.x - 8 && s.x < e.rect.x + e.rect.width + 8 && s.y > e.rect.y - 8 && s.y < e.rect.y + e.rect.height + 8)
                return true;
        return false;
    };
    for (const MeshFilter* box : GameObject::FindObjectsOfType<MeshFilter>()) {
        GameObject* o = &box->GetGameObject();
        if (o->Name().rfind("Wall", 0) != 0 || o->GetTransform().Rotation() != Quaternion(1, 0, 0, 0)) continue;
        const Vector3 c = o->GetTransform().Position(), half = box->size * o->GetTransform().LossyScale() * 0.5f;
        for (int axis : {0, 2}) {
            Vector3 normal{0, 0, 0};
            normal[axis] = eye[axis] > c[axis] ? 1.0f : -1.0f;
            const bool facesSun = glm::dot(normal, sun) < -0.05f;
            const Vector3 along{normal.z, 0, normal.x};
            // A grid every 0.25 m over the face; a point counts where it and its eight neighbours
            // are seen and lit alike, and lie far enough apart on screen that the pixels round it
            // (see LumaSpread) are of the face.
            const float step = 0.25f, width = half[2 - axis] - 0.2f, height = half.y - 0.2f;
            const int nu = static_cast<int>(2 * width / step) + 1, nv = static_cast<int>(2 * height / step) + 1;
            if (nu < 3 || nv < 3) continue;
            std::vector<Vector3> grid(static_cast<size_t>(nu * nv));
            std::vector<int> ok(grid.size(), 0);
            for (int i = 0; i < nu; i++)
                for (int j = 0; j < nv; j++) {
                    const Vector3 p = c + normal * half[axis] + along * (-width + i * step) + Vector3(0, -height + j * step, 0);
                    const Vector3 screen = grid[static_cast<size_t>(i * nv + j)] = camera->WorldToScreenPoint(p);
                    if (!onScreen(screen) || underHud(screen) || glm::length(p - eye) > 15 ||
                        glm::dot(normal, glm::normalize(eye - p)) < 0.3f || !clear(eye, p, o))
                        continue;
                    const bool lit = facesSun && sunlit(p + normal * 0.05f);
                    ok[static_cast<size_t>(i * nv + j)] = lit ? 2 : 1;
                }
            std::vector<Vector3> points;
            for (int i = 1; i + 1 < nu; i++)
                for (int j = 1; j + 1 < nv; j++) {
                    const int state = ok[static_cast<size_t>(i * nv + j)];
                    bool keep = state != 0;
                    for (int di = -1; di <= 1; di++)
                        for (int dj = -1; dj <= 1; dj++) {
                            const size_t n = static_cast<size_t>((i + di) * nv + j + dj);
                            keep = keep && ok[n] == state;
                            if ((di == 0) != (dj == 0))
                                keep = keep && glm::length(Vector2(grid[n] - grid[static_cast<size_t>(i * nv + j)])) >= 9;
                        }
                    if (keep) points.push_back(grid[static_cast<size_t>(i * nv + j)]);
                }
            if (points.size() > look.wall.size()) look.wall = points;
        }
    }

    probe.engine.Step(kFaceFrame - 2);
    GameObject* king = nullptr;
    for (int i = 0; i < 5 && !king; i++)
        if (GameObject* k = GameObject::Find("King" + std::to_string(i)); k && k->ActiveInHierarchy()) king = k;
    if (!king) throw std::runtime_error("no king");
    Transform& k = king->GetTransform();
    auto part = [&](const char* path) -> Transform& {
        Transform* t = k.Find(path);
        if (!t) throw std::runtime_error(std::string("the king has no ") + path);
        return *t;
    };
    // His face from in front, 1.6 m away, a little to a side and above, where nothing stands
    // between.
    const Vector3 face = part("Body/Head/Face").Position();
    bool faced = false;
    for (float turn : {0.4f, -0.4f, 0.0f, 0.8f, -0.8f})
        for (float distance : {1.8f, 1.4f}) {
            if (faced) break;
            const Vector3 from = face + glm::normalize(k.Forward() + k.Right() * turn) * distance + Vector3(0, 0.3f, 0);
            if (!clear(face + k.Forward() * 0.35f, from)) continue;
            cam.SetPosition(from);
            cam.SetRotation(math::LookRotation(face - from));
            const Vector3 h = camera->WorldToScreenPoint(face);
            const float r = std::abs(camera->WorldToScreenPoint(face + cam.Up() * (0.26f * part("Body/Head/Face").LossyScale().x)).y - h.y);
            look.head = {h.x - r, h.y - r, 2 * r, 2 * r};
            for (int i = 0; i < 2; i++) {
                look.pupils[i] = camera->WorldToScreenPoint(part(i ? "Body/Head/PupilR" : "Body/Head/PupilL").Position());
                look.eyes[i] = camera->WorldToScreenPoint(part(i ? "Body/Head/EyeR" : "Body/Head/EyeL").Position());
            }
            look.eyeRadius = r * 0.06f / 0.26f;
            look.faceView = ViewArgument(kFaceFrame, from, face);
            faced = true;
        }
    if (!faced) throw std::runtime_error("no room in front of the king's face");

    // His shadow: where the sun's ray through his neck meets the floor (clear of his feet, in the
    // middle of the shadow of his robe and head; lower where that meets a wall), a point where
    // the sun would shine but for him (nothing else drawn on its way to the sun), and the floor
    // 2 m across the sun's way from it, where nothing drawn stands in the sun's way.
    probe.engine.Step(kShadowFrame - kFaceFrame);
    const DrawList drawn = BuildDrawList(kWidth, kHeight);
    // What the drawn shadow casters put in the sun's way from p: 0 nothing, 1 the king only (well
    // inside one of his parts), 2 something else (anywhere in its bounding box), 3 both.
    auto shading = [&](const Vector3& p) {
        int shade = 0;
        for (const DrawItem& item : drawn.opaque) {
            if (!item.castShadows || item.shape == PrimitiveShape::Mesh) continue;
            const glm::mat4 toUnit = glm::inverse(item.model);
            const Vector3 o = toUnit * glm::vec4(p, 1), d = toUnit * glm::vec4(-sun, 0);
            const float h = item.shape == PrimitiveShape::Capsule ? item.heightOverDiameter * 0.5f : 0.5f;
            const Vector3 lo{-0.5f, item.shape == PrimitiveShape::Plane ? 0 : -h, -0.5f}, hi{0.5f, item.shape == PrimitiveShape::Plane ? 0 : h, 0.5f};
            float enter = 0, leave = 1e9f;
            for (int i = 0; i < 3; i++) {
                if (std::abs(d[i]) < 1e-7f) {
                    if (o[i] < lo[i] || o[i] > hi[i]) leave = -1;
                    continue;
                }
                const float t0 = (lo[i] - o[i]) / d[i], t1 = (hi[i] - o[i]) / d[i];
                enter = std::max(enter, std::min(t0, t1));
                leave = std::min(leave, std::max(t0, t1));
            }
            if (enter > leave || leave <= 1e-4f) continue;
            bool kings = false;
            for (const GameObject* o = item.object; o && !kings; o = o->Parent()) kings = o == king;
            if (!kings) {
                shade |= 2;
                continue;
            }
            // His own parts count where the ray passes well inside them: within 0.4 of the unit
            // shape's middle (of its axis, for a capsule), not through a bounding box's corner.
            for (int i = 0; i <= 16; i++) {
                const Vector3 q = o + d * (enter + (leave - enter) * static_cast<float>(i) / 16);
                const Vector3 core{0, item.shape == PrimitiveShape::Capsule ? std::clamp(q.y, 0.5f - h, h - 0.5f) : 0, 0};
                if (glm::length(q - core) < 0.4f) shade |= 1;
            }
        }
        return shade;
    };
    const Vector3 feet = k.Position(), neck = part("Body/Head").Position();
    // The floor of a room (not a seat or a step) under p.
    const auto floorAt = [](const Vector3& p) {
        auto hit = Physics::Raycast(p + Vector3(0, 0.6f, 0), {0, -1, 0}, 1.2f, false);
        if (hit && hit->gameObject->Name().rfind("Floor", 0) != 0) hit.reset();
        return hit;
    };
    // From the neck down to the belt and toward his front, the first floor point in his shadow
    // alone; failing that (a king on his throne: its shadow and his are one), the first in his
    // and others'. Aside: 2 m across the sun's way, or else 2 m off in another direction.
    std::optional<RaycastHit> shade, shared;
    for (int tried = 0; tried < 40 && !shade; tried++) {
        const Vector3 from = neck - Vector3(0, 0.2f * static_cast<float>(tried % 8), 0) + k.Forward() * (0.15f * static_cast<float>(tried / 8));
        const auto floor = floorAt(from + sun * ((feet.y - from.y) / sun.y));
        if (!floor) continue;
        const int s = shading(floor->point + Vector3(0, 0.02f, 0));
        if (s == 1) shade = floor;
        if (s == 3 && !shared) shared = floor;
    }
    if (!shade) shade = shared;
    if (!shade) throw std::runtime_error("no floor in the king's shadow");
    const Vector3 across = glm::normalize(glm::cross(sun, Vector3(0, 1, 0)));
    std::optional<RaycastHit> aside;
    for (float turn : {0.0f, 180.0f, 45.0f, -45.0f, 135.0f, -135.0f}) {
        if (auto a = floorAt(shade->point + math::AngleAxis(turn, Vector3(0, 1, 0)) * across * 2.0f);
            !aside && a && std::abs(a->point.y - shade->point.y) < 0.05f && shading(a->point + Vector3(0, 0.02f, 0)) == 0 &&
            sunlit(a->point + Vector3(0, 0.02f, 0)))
            aside = a;
    }
    if (!aside) throw std::runtime_error("no sunlit floor beside the king's shadow");
    // Looked down on from 3 m up, from beyond the shadow or from a side.
    const Vector3 middle = (shade->point + aside->point) * 0.5f;
    Vector3 away = shade->point - feet;
    away.y = 0;
    away = glm::length(away) > 0.01f ? glm::normalize(away) : Vector3(0, 0, 1);
    for (float turn : {0.0f, 60.0f, -60.0f, 120.0f, -120.0f, 180.0f}) {
        const Vector3 from = middle + math::AngleAxis(turn, Vector3(0, 1, 0)) * away * 2.5f + Vector3(0, 3, 0);
        if (!clear(middle + Vector3(0, 0.1f, 0), from) || !clear(from, shade->point + Vector3(0, 0.03f, 0)) ||
            !clear(from, aside->point + Vector3(0, 0.03f, 0)))
            continue;
        cam.SetPosition(from);
        cam.SetRotation(math::LookRotation(middle - from));
        look.shade = camera->WorldToScreenPoint(shade->point);
        look.aside = camera->WorldToScreenPoint(aside->point);
        if (!onScreen(look.shade) || !onScreen(look.aside)) continue;
        look.shadowView = ViewArgument(kShadowFrame, from, middle);
        return look;
    }
    throw std::runtime_error("no place that sees the king's shadow and the floor beside it");
}

// The luma's standard deviation within 13 by 13 pixels round each point, averaged over the points:
// how much a surface's picture varies from pixel to pixel, where the light's slow change across a
// long wall (the fog, a lamp's fall-off) hardly counts.
double LumaSpread(const Picture& shot, const std::vector<Vector3>& points) {
    double total = 0;
    for (const Vector3& p : points) {
        double sum = 0, squares = 0;
        int n = 0;
        for (int dy = -6; dy <= 6; dy++)
            for (int dx = -6; dx <= 6; dx++, n++) {
                const double l = Luma(shot.At(p.x + dx, p.y + dy));
                sum += l;
                squares += l * l;
            }
        const double mean = sum / n;
        total += std::sqrt(std::max(0.0, squares / n - mean * mean));
    }
    return total / static_cast<double>(points.size());
}

// Every product level, in one run of the player: the start view with its textures and without
// (F9), the selected king's face, and his shadow. Lit: hardly a pixel near black. Walls textured:
// a wall face's luma spreads from pixel to pixel at least three times as much as the same face
// drawn in its plain colour (its shading alone). His face is there: the white of each eye and a dark pupil in
// it, inside his head. He casts a shadow: the floor in it at least a fifth darker than 2 m aside.
struct PlayerLevelPictures : PlayerPictures, ::testing::WithParamInterface<int> {};

TEST_P(PlayerLevelPictures, LitTexturedAndTheKingHasAFaceAndAShadow) {
    const std::string level = "Level " + std::to_string(GetParam());
    LevelLook look;
    try {
        look = LookAt(level);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    const std::string input = R"([{"frame": 2, "key": "F12", "action": "tap"},
        {"frame": 3, "key": "F9", "action": "tap"}, {"frame": 3, "key": "F12", "action": "tap"},
        {"frame": 4, "key": "F9", "action": "tap"}, {"frame": 4, "key": "F12", "action": "tap"}])";
    const std::vector<Picture> shots = ShootAll(
        "look", {"--scene", level, "--view", look.faceView, "--view", look.shadowView}, kShadowFrame, "", "", input);
    ASSERT_EQ(shots.size(), 4u);
    for (const Picture& p : shots) ASSERT_FALSE(p.rgb.empty());
    const Picture &start = shots[0], &plain = shots[1], &face = shots[2], &shadow = shots[3];

    // The level's own pixels: the start view and the view down on the floor (the face's close-up
    // is mostly robe and beard).
    for (const Picture* p : {&start, &shadow}) {
        int dark = 0, total = 0;
        for (int y = 0; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2, total++) dark += Luma(p->At(static_cast<float>(x), static_cast<float>(y))) < 20;
        EXPECT_LT(dark, total / 20) << dark << " of " << total << " pixels near black in picture " << (p - &shots[0]) + 1;
    }

    ASSERT_GE(look.wall.size(), 20u) << "hardly any wall in the start view";
    const double textured = LumaSpread(start, look.wall), flat = LumaSpread(plain, look.wall);
    EXPECT_GE(textured, 3 * flat) << look.wall.size() << " wall points; luma spread " << textured << ", plain " << flat;

    const Rect& head = look.head;
    EXPECT_GT(head.width, 60) << "the head is too small to judge";
    auto inHead = [&](const Vector3& p) {
        return p.x > head.x && p.x < head.x + head.width && p.y > head.y && p.y < head.y + head.height;
    };
    // The darkest or brightest luma within radius pixels of p.
    auto extreme = [&](const Vector3& p, float radius, bool darkest) {
        float l = darkest ? 255.0f : 0.0f;
        for (float dy = -radius; dy <= radius; dy++)
            for (float dx = -radius; dx <= radius; dx++) {
                if (dx * dx + dy * dy > radius * radius) continue;
                const float v = Luma(face.At(p.x + dx, p.y + dy));
                l = darkest ? std::min(l, v) : std::max(l, v);
            }
        return l;
    };
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i ? "right eye" : "left eye");
        EXPECT_TRUE(inHead(look.pupils[i]) && inHead(look.eyes[i])) << "the eye is outside the head";
        const float dark = extreme(look.pupils[i], 2, true), bright = extreme(look.eyes[i], look.eyeRadius * 0.8f, false);
        EXPECT_LT(dark, 50) << "no dark pupil at " << look.pupils[i].x << "," << look.pupils[i].y;
        EXPECT_GT(bright, dark + 80) << "no white of the eye at " << look.eyes[i].x << "," << look.eyes[i].y;
    }

    // A few pixels' average each, over the flagstones' joints.
    auto around = [&](const Vector3& p) {
        float l = 0;
        for (int dx = -2; dx <= 2; dx++)
            for (int dy = -2; dy <= 2; dy++) l += Luma(shadow.At(p.x + 2 * dx, p.y + 2 * dy));
        return l / 25;
    };
    EXPECT_LE(around(look.shade), 0.8f * around(look.aside))
        << "shadow at " << look.shade.x << "," << look.shade.y << " luma " << around(look.shade) << ", aside at "
        << look.aside.x << "," << look.aside.y << " luma " << around(look.aside);
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayerLevelPictures, ::testing::Range(1, 7));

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
// the figure's parts switched off (its object, with its colliders, stays). The suns are switched
// off in both, so that no shadow differs. Both are taken standing still: a walk, with the figure
// there or not, may end a frame or two apart.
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
// outline is nearly as wide at its top as anywhere, and in one run in every row, filling some three
// quarters of its box. The skeleton is seen from level 3's start; the knight from level 5's, with
// the throne hall's door and the wall beside it out of the way.
TEST_F(PlayerPictures, TheKnightAndASkeletonAreNotCapsules) {
    const struct {
        std::string scene, figure;
        std::vector<std::string> hidden;  // in both pictures
        int frames;
        bool bones;
    } figures[] = {
        {"Level 3", "Enemies/Bones", {"Light", "ChapelLight"}, 5, true},
        {"Level 5", "Knight/Figure", {"Light", "HallLight", "SlidingDoor2", "Wall5"}, 60, false},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.figure);
        std::string script = "[";
        for (const std::string& path : f.hidden) script += SetActive(path, false) + ", ";
        const std::string look = f.bones ? R"({"wait": 0})" : R"({"face": "Knight"})";
        const Picture with = Shoot("with", {"--scene", f.scene}, f.frames, script + look + "]");
        const Picture without =
            Shoot("without", {"--scene", f.scene}, f.frames, script + SetActive(f.figure, false) + ", " + look + "]");
        ASSERT_FALSE(with.rgb.empty() || without.rgb.empty());
        const Silhouette s = Cut(with, without);
        EXPECT_GT(s.rows, 80) << "too small to be seen";
        EXPECT_GT(s.widthRatio, 1.8f) << "as wide at the top as a capsule";
        if (f.bones) {
            EXPECT_GT(s.split, 0.3f) << "no gaps between the bones";
            EXPECT_LT(s.fill, 0.55f) << "as solid as a capsule";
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
