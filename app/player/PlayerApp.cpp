#include "app/player/PlayerApp.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include "app/player/Gl.h"
#include "app/player/InspectorOverlay.h"
#include "app/player/OpenAlAudio.h"
#include "app/runner/RunReport.h"
#include "app/player/SceneRenderer.h"
#include "app/player/Screenshot.h"
#include "app/player/TouchControls.h"
#include "app/player/UiPainter.h"
#include "engine/advertising/AdService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/DeferredCalls.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ObjectPath.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/render/AdScreen.h"
#include "engine/render/DrawList.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/UiPointerInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace player {

namespace {

using Clock = std::chrono::steady_clock;

// Degrees of look per pixel of mouse motion, before the controller's sensitivity.
constexpr float kMouseLookPerPixel = 0.1f;
// The look stick at full deflection, in "Mouse X" / "Mouse Y" units per frame.
constexpr float kLookStickSpeed = 2.5f;
// Real seconds a frame may span in the window (a stall does not become one huge step).
constexpr double kLongestFrame = 0.1;

// Where this file is absent, Init falls back on ImGui's built-in font.
const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The engine's key code of a GLFW key; 0 for keys the game has no code for.
int KeyCodeOf(int key) {
    // Letters and digits run consecutively in GLFW and are taken to do so in the engine's codes:
    // GLFW_KEY_C lies 2 above GLFW_KEY_A and gives KeyCode::A + 2.
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return engine::KeyCode::A + (key - GLFW_KEY_A);
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return engine::KeyCode::Alpha0 + (key - GLFW_KEY_0);
    switch (key) {
        case GLFW_KEY_ESCAPE: return engine::KeyCode::Escape;
        case GLFW_KEY_SPACE: return engine::KeyCode::Space;
        case GLFW_KEY_ENTER: return engine::KeyCode::Return;
        case GLFW_KEY_TAB: return engine::KeyCode::Tab;
        case GLFW_KEY_BACKSPACE: return engine::KeyCode::Backspace;
        case GLFW_KEY_UP: return engine::KeyCode::UpArrow;
        case GLFW_KEY_DOWN: return engine::KeyCode::DownArrow;
        case GLFW_KEY_LEFT: return engine::KeyCode::LeftArrow;
        case GLFW_KEY_RIGHT: return engine::KeyCode::RightArrow;
        case GLFW_KEY_LEFT_SHIFT: return engine::KeyCode::LeftShift;
        case GLFW_KEY_RIGHT_SHIFT: return engine::KeyCode::RightShift;
        case GLFW_KEY_LEFT_CONTROL: return engine::KeyCode::LeftControl;
        case GLFW_KEY_RIGHT_CONTROL: return engine::KeyCode::RightControl;
        default: return 0;
    }
}

// Clicks of on-screen buttons and drags of sliders, made at the start of the next frame (where the
// runner's scripted clicks are made too), each inside the error boundary, never from inside a
// window-system callback between frames.
class PointerActions : public engine::EngineSystem {
public:
    void Click(engine::Button* button) {
        calls_.Add(0, "Click", [ref = engine::Ref<engine::Button>(button)] {
            if (engine::Button* b = ref.Get()) b->Click();
        });
    }
    void Drag(const engine::UiPointerInput::Dragged& drag) {
        calls_.Add(0, "Slider drag", [drag] {
            if (engine::Slider* slider = drag.slider.Get()) slider->SetValue(drag.value);
        });
    }
    void BeginFrame() override { calls_.DeliverDue(); }

private:
    engine::DeferredCalls calls_{"Pointer"};
};

}  // namespace

struct PlayerApp::State {
    PlayerOptions options;
    GLFWwindow* window = nullptr;
    // This flag, rendererReady and engineBooted record how far Init got, so that Shutdown undoes
    // only what was set up.
    bool imguiReady = false;
    ImFont* font = nullptr;
    SceneRenderer renderer;
    bool rendererReady = false;
    std::unique_ptr<engine::Engine> engine;
    bool engineBooted = false;

    int width = 0, height = 0;  // window (screen) pixels
    int frames = 0;
    bool screenshotFailed = false;
    bool pictureAsked = false;  // F12: a picture of the next frame
    bool reportAsked = false;   // F11: the report of the next frame
    bool inspectorShown = false;  // F10 (or --inspector): the ad inspector over the game
    int picturesTaken = 0;
    Clock::time_point lastFrame;
    Clock::time_point paced;  // --real-time: when the next frame is due
    double tickSeconds = 0, drawSeconds = 0;
    int activeScene = -1;

    // Input between frames.
    bool left = false, right = false, up = false, down = false;
    float horizontal = 0, vertical = 0;  // last values given to the axes
    double cursorX = 0, cursorY = 0;
    bool haveCursor = false;
    float lookX = 0, lookY = 0;          // mouse motion since the last frame, in pixels
    bool lookWasSet = false;
    bool cursorLocked = false;
    engine::UiDrawList ui;               // the frame on screen, for the pointer
    engine::UiPointerInput pointer;
    TouchControls touch;
    bool touchPointer = false;           // the pointer's press went to the touch controls

    size_t nextInput = 0;                // the next --input item
    std::filesystem::path reportFile;    // --report, kept from the session's options
    runner::RunReport report;

    engine::InputSystem& Input() { return engine->GetSystem<engine::InputSystem>(); }

    // The frame's 3D scene; with a --view from this frame or before, seen from its eye, the game's
    // camera put back where the game has it once the list is made.
    engine::DrawList SceneDrawList() {
        engine::Camera* camera = engine::Camera::Main();
        const PlayerOptions::View* view = nullptr;
        for (const PlayerOptions::View& v : options.views)
            if (v.from <= frames) view = &v;
        if (!view || !camera) return engine::BuildDrawList(width, height);
        engine::Transform& t = camera->GetTransform();
        const engine::Vector3 position = t.LocalPosition();
        const engine::Quaternion rotation = t.LocalRotation();
        t.SetPosition(view->eye);
        t.SetRotation(engine::math::LookRotation(view->target - view->eye));
        engine::DrawList list = engine::BuildDrawList(width, height);
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        return list;
    }

    // The --input items of this frame, given to the handlers GLFW calls.
    void ApplyInputScript(int frame) {
        const std::vector<InputItem>& items = options.input;
        for (; nextInput < items.size() && items[nextInput].frame <= frame; nextInput++) {
            const InputItem& item = items[nextInput];
            switch (item.kind) {
                case InputItem::Kind::Key: OnKey(item.key, item.action); break;
                case InputItem::Kind::Move: OnCursor(cursorX + item.x, cursorY + item.y); break;
                case InputItem::Kind::ClickAt: ClickAt(item.x, item.y); break;
                case InputItem::Kind::Click: {
                    engine::GameObject* object = engine::ObjectPath::FindLoaded(item.path);
                    const engine::UiElement* shown = nullptr;
                    for (const engine::UiElement& e : ui.elements)
                        if (object && e.object == object && e.button) shown = &e;
                    if (!shown) {
                        engine::Log::Info("Player input, frame " + std::to_string(frame) + ": no button '" + item.path + "' on screen");
                        break;
                    }
                    const engine::Rect& r = shown->rect;
                    ClickAt(r.x + r.width / 2, static_cast<float>(height) - (r.y + r.height / 2));
                    break;
                }
            }
        }
    }
    void ClickAt(double x, double y) {
        OnCursor(x, y);
        OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
        OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    }
    engine::Vector2 ScreenPoint(double x, double y) const {
        return {static_cast<float>(x), static_cast<float>(height) - static_cast<float>(y)};
    }

    void OnKey(int key, int action) {
        if (action == GLFW_REPEAT) return;
        const bool pressed = action == GLFW_PRESS;
        if (key == GLFW_KEY_F12) {
            pictureAsked = pictureAsked || pressed;
            return;
        }
        if (key == GLFW_KEY_F11) {
            reportAsked = reportAsked || pressed;
            return;
        }
        if (key == GLFW_KEY_F9) {
            if (pressed) renderer.ShowTextures(!renderer.TexturesShown());
            return;
        }
        if (key == GLFW_KEY_F10) {
            if (pressed) inspectorShown = !inspectorShown;
            return;
        }
        switch (key) {
            case GLFW_KEY_A: case GLFW_KEY_LEFT: left = pressed; break;
            case GLFW_KEY_D: case GLFW_KEY_RIGHT: right = pressed; break;
            case GLFW_KEY_W: case GLFW_KEY_UP: up = pressed; break;
            case GLFW_KEY_S: case GLFW_KEY_DOWN: down = pressed; break;
            default: break;
        }
        if (key == GLFW_KEY_SPACE) pressed ? Input().PressButton("Jump") : Input().ReleaseButton("Jump");
        if (const int code = KeyCodeOf(key)) {
            engine::InputEvent e;
            e.kind = pressed ? engine::InputEventKind::KeyPress : engine::InputEventKind::KeyRelease;
            e.code = code;
            Input().Queue(e);
        }
    }

    void OnMouseButton(int button, int action) {
        const int code = button == GLFW_MOUSE_BUTTON_LEFT ? 0 : button == GLFW_MOUSE_BUTTON_RIGHT ? 1 : 2;
        engine::InputEvent e;
        e.kind = action == GLFW_PRESS ? engine::InputEventKind::PointerPress : engine::InputEventKind::PointerRelease;
        e.code = code;
        Input().Queue(e);
        if (code != 0 || cursorLocked) return;
        const engine::Vector2 p = ScreenPoint(cursorX, cursorY);
        if (action == GLFW_PRESS) {
            // The interface lies over the sticks: a button above a stick takes the press.
            if (!pointer.Press(ui, p) && TouchShown()) touchPointer = touch.Press(p);
            QueueDrag();
            return;
        }
        if (touchPointer) {
            touch.Release();
            touchPointer = false;
        }
        const engine::UiPointerInput::Released released = pointer.Release(ui, p);
        if (released.action == engine::UiAction::CloseAd) engine->GetSystem<engine::AdService>().CloseFullscreen();
        if (released.click) engine->GetSystem<PointerActions>().Click(released.click);
    }

    void QueueDrag() {
        if (auto drag = pointer.TakeDrag()) engine->GetSystem<PointerActions>().Drag(*drag);
    }

    void OnCursor(double x, double y) {
        if (haveCursor && cursorLocked) {
            lookX += static_cast<float>(x - cursorX);
            lookY += static_cast<float>(y - cursorY);
        }
        cursorX = x;
        cursorY = y;
        haveCursor = true;
        if (cursorLocked) return;
        const engine::Vector2 p = ScreenPoint(x, y);
        pointer.Move(ui, p);
        QueueDrag();
        if (touchPointer) touch.Move(p);
    }

    // The held keys, sticks and mouse motion onto the engine's axes. Axes are set only when they
    // change, so a --script driving them is not overwritten by keys that are not touched.
    void ApplyAxes() {
        engine::Vector2 move{static_cast<float>(right) - static_cast<float>(left),
                             static_cast<float>(up) - static_cast<float>(down)};
        // Off the level's play the sticks are gone: one held as play ended lets go.
        if (touchPointer && !TouchShown()) {
            touch.Release();
            touchPointer = false;
        }
        if (options.touch && touch.MoveStick() != engine::Vector2{0, 0}) move = touch.MoveStick();
        if (move.x != horizontal) Input().SetAxis("Horizontal", horizontal = move.x);
        if (move.y != vertical) Input().SetAxis("Vertical", vertical = move.y);
        float mx = lookX * kMouseLookPerPixel, my = -lookY * kMouseLookPerPixel;
        if (options.touch && touch.LookStick() != engine::Vector2{0, 0}) {
            mx = touch.LookStick().x * kLookStickSpeed;
            my = touch.LookStick().y * kLookStickSpeed;
        }
        lookX = lookY = 0;
        if (mx != 0 || my != 0 || lookWasSet) {
            Input().SetAxis("Mouse X", mx);
            Input().SetAxis("Mouse Y", my);
            lookWasSet = mx != 0 || my != 0;
        }
        if (options.touch && touch.TakeJump()) {
            Input().PressButton("Jump");
            jumpHeld = true;
        } else if (jumpHeld) {
            Input().ReleaseButton("Jump");
            jumpHeld = false;
        }
    }
    bool jumpHeld = false;

    // The touch sticks and jump are there only while a level is played: when the game would hold a
    // mouse's cursor for looking, and no full-screen ad is up.
    bool TouchShown() {
        return options.touch && Input().lockState != engine::CursorLockMode::None &&
               !engine->GetSystem<engine::AdService>().IsShowingFullscreen();
    }

    // The game's cursor lock onto the window; touch play never locks.
    void ApplyCursor() {
        // A full-screen ad takes the pointer (its skip and close), whatever the game asked.
        const bool wantLock = !options.touch && Input().lockState != engine::CursorLockMode::None &&
                              !engine->GetSystem<engine::AdService>().IsShowingFullscreen();
        if (wantLock != cursorLocked) {
            cursorLocked = wantLock;
            glfwSetInputMode(window, GLFW_CURSOR, wantLock ? GLFW_CURSOR_DISABLED : GLFW_CURSOR_NORMAL);
            if (wantLock) pointer.Leave();
            glfwGetCursorPos(window, &cursorX, &cursorY);
            haveCursor = true;
            lookX = lookY = 0;
        }
        if (!wantLock)
            glfwSetInputMode(window, GLFW_CURSOR, Input().cursorVisible || options.touch ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
    }
};

namespace {

// GLFW takes plain function pointers, which can capture nothing, so the window itself carries the
// State.
PlayerApp::State* StateOf(GLFWwindow* window) {
    return static_cast<PlayerApp::State*>(glfwGetWindowUserPointer(window));
}

}  // namespace

PlayerApp::PlayerApp() : s_(std::make_unique<State>()) {}
// Defaulted here, where State is complete, as unique_ptr needs in order to delete it.
PlayerApp::~PlayerApp() = default;

double PlayerApp::LastTickSeconds() const { return s_->tickSeconds; }
double PlayerApp::LastDrawSeconds() const { return s_->drawSeconds; }

bool PlayerApp::Init(PlayerOptions options) {
    State& s = *s_;
    s.options = std::move(options);
    engine::PlatformSettings& platform = s.options.session.options.platform;
    // Pictures and tests run with the runner's settings; a person's window opens links.
    platform.headless = s.options.framesGiven;
    s.width = platform.screenWidth;
    s.height = platform.screenHeight;

    glfwSetErrorCallback([](int code, const char* text) { std::cerr << "throne_player: GLFW " << code << ": " << text << "\n"; });
    if (!glfwInit()) {
        std::cerr << "throne_player: no window system (is DISPLAY set? try xvfb-run)\n";
        return false;
    }
#ifndef __EMSCRIPTEN__
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
#endif
    glfwWindowHint(GLFW_VISIBLE, s.options.hidden ? GLFW_FALSE : GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, s.options.framesGiven ? GLFW_FALSE : GLFW_TRUE);
    s.window = glfwCreateWindow(s.width, s.height, "Throne Trouble", nullptr, nullptr);
    if (!s.window) {
        std::cerr << "throne_player: no OpenGL 3.3 window could be made\n";
        return false;
    }
    glfwMakeContextCurrent(s.window);
    glfwSwapInterval(s.options.framesGiven ? 0 : 1);
    glfwSetWindowUserPointer(s.window, &s);
    glfwSetKeyCallback(s.window, [](GLFWwindow* w, int key, int, int action, int) { StateOf(w)->OnKey(key, action); });
    glfwSetMouseButtonCallback(s.window, [](GLFWwindow* w, int button, int action, int) { StateOf(w)->OnMouseButton(button, action); });
    glfwSetCursorPosCallback(s.window, [](GLFWwindow* w, double x, double y) { StateOf(w)->OnCursor(x, y); });

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the player
    std::error_code ec;
    if (std::filesystem::is_regular_file(kFontFile, ec)) s.font = io.Fonts->AddFontFromFileTTF(kFontFile, 64.0f);
    if (!s.font) s.font = io.Fonts->AddFontDefault();
    // Our callbacks are already installed; ImGui's call them on.
    ImGui_ImplGlfw_InitForOpenGL(s.window, true);
#ifdef __EMSCRIPTEN__
    ImGui_ImplOpenGL3_Init("#version 300 es");
#else
    ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
    s.imguiReady = true;

    std::string error;
    if (!s.renderer.Init(s.options.session.options.contentDir, error)) {
        std::cerr << "throne_player: " << error << "\n";
        return false;
    }
    s.rendererReady = true;

    s.reportFile = s.options.session.options.report;
    s.inspectorShown = s.options.inspector;
    s.engine = std::make_unique<engine::Engine>();
    const runner::RunnerOptions& run = s.options.session.options;
    if (!s.options.framesGiven) s.options.session.pacing = "on real time until the window is closed";
    else if (s.options.realTime)
        s.options.session.pacing = std::to_string(run.frames) + " frames of " + runner::NumberText(run.dt) +
                                   " s, each at least that long in real time";
    if (runner::SetUpSession(*s.engine, std::move(s.options.session)) < 0) return false;
    s.engine->GetSystem<PointerActions>();
    if (s.options.sound) {
        std::string why;
        if (auto audio = OpenAlAudio::Open(why)) s.engine->GetSystem<engine::AudioSystem>().SetBackend(std::move(audio));
        else engine::Log::Warning("Player: " + why + "; the game is silent");
    }
    s.engineBooted = true;
    engine::Log::Info("Player: a window of " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                      (s.options.framesGiven ? ", frames of fixed length" : ", on real time until it is closed") +
                      (s.options.touch ? ", touch controls" : ""));
    s.lastFrame = s.paced = Clock::now();
    return true;
}

bool PlayerApp::Frame() {
    State& s = *s_;
    if (!s.engineBooted) return false;
    glfwPollEvents();
    if (glfwWindowShouldClose(s.window)) return false;
    s.ApplyInputScript(s.frames + 1);
    const runner::RunnerOptions& run = s.options.session.options;

    glfwGetWindowSize(s.window, &s.width, &s.height);
    int fbWidth = 0, fbHeight = 0;
    glfwGetFramebufferSize(s.window, &fbWidth, &fbHeight);
    if (s.width <= 0 || s.height <= 0 || glfwGetWindowAttrib(s.window, GLFW_ICONIFIED)) {
        // Minimised: nothing to run against. Wait for the window system rather than spin; the
        // time away is not a frame.
#ifndef __EMSCRIPTEN__
        glfwWaitEvents();
#endif
        s.lastFrame = Clock::now();
        return true;
    }
    s.engine->Settings().screenWidth = s.width;
    s.engine->Settings().screenHeight = s.height;
    if (s.options.touch) s.touch.Layout(static_cast<float>(s.width), static_cast<float>(s.height));
    s.ApplyAxes();

    if (s.options.realTime) {
        // A frame late (a scene load, a busy machine) is not made up by a burst of the next ones:
        // what follows keeps its spacing, as the sound does.
        s.paced = std::max(s.paced + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(run.dt)),
                           Clock::now());
        std::this_thread::sleep_until(s.paced);
    }
    const Clock::time_point now = Clock::now();
    const double real = std::min(std::chrono::duration<double>(now - s.lastFrame).count(), kLongestFrame);
    s.lastFrame = now;
    const auto tickStart = Clock::now();
    s.engine->Tick(s.options.framesGiven ? run.dt : static_cast<float>(std::max(real, 1e-4)));
    const auto drawStart = Clock::now();
    s.tickSeconds = std::chrono::duration<double>(drawStart - tickStart).count();
    s.frames++;
    if (s.engine->ActiveSceneIndex() != s.activeScene) {
        s.activeScene = s.engine->ActiveSceneIndex();
        s.renderer.ForgetMeshes();
    }
    s.ApplyCursor();

    s.renderer.Draw(s.SceneDrawList(), fbWidth, fbHeight);
    s.ui = engine::BuildUiDrawList(s.width, s.height, s.pointer.Pointer());
    if (s.TouchShown()) s.touch.Append(s.ui);
    if (s.cursorLocked) AppendCrosshair(s.ui, static_cast<float>(s.width), static_cast<float>(s.height));
    engine::AppendAdScreen(s.ui, s.engine->GetSystem<engine::AdService>(), s.engine->RealTime());

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    PaintUi(s.ui, static_cast<float>(s.height), s.font, s.renderer.GetTextures());
    if (s.inspectorShown)
        PaintInspector(VeltoAdScripts::AdInspector::Take(), s.font, static_cast<float>(s.width), static_cast<float>(s.height));
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    if (s.pictureAsked) {
        s.pictureAsked = false;
        const std::string file = "throne-player-" + std::to_string(++s.picturesTaken) + ".png";
        std::string error;
        if (WriteScreenshot(file, fbWidth, fbHeight, error))
            engine::Log::Info("Player, frame " + std::to_string(s.engine->FrameCount()) + ": picture " + file);
        else
            engine::Log::Warning("Player: " + error);
    }
    if (s.reportAsked) {
        // What is on the screen now, for a person's helper to read while the game goes on.
        s.reportAsked = false;
        const std::filesystem::path file = s.reportFile.empty() ? "throne-player-report.json" : s.reportFile;
        try {
            s.report.Capture(s.frames);
            s.report.Write(file, engine::Log::ErrorCount());
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("Player: ") + e.what());
        }
    }
    const bool last = (s.options.framesGiven && s.frames >= run.frames) || s.engine->HasQuit();
    if (last && !s.options.screenshot.empty()) {
        std::string error;
        if (!WriteScreenshot(s.options.screenshot, fbWidth, fbHeight, error)) {
            std::cerr << "throne_player: " << error << "\n";
            s.screenshotFailed = true;
        }
    }
    glfwSwapBuffers(s.window);
    s.drawSeconds = std::chrono::duration<double>(Clock::now() - drawStart).count();
    return !last;
}

int PlayerApp::Shutdown() {
    State& s = *s_;
    const std::filesystem::path& reportFile = s.reportFile;
    if (s.engine) {
        engine::Log::Info("Runner: ran " + std::to_string(s.frames) + " frames" +
                          (s.engine->HasQuit() ? ", the game quit" : ""));
        if (s.engineBooted && !reportFile.empty()) s.report.Capture(s.frames);
    }
    s.engine.reset();
    int status = s.engineBooted || engine::Log::ErrorCount() > 0 ? runner::FinishSession() : 1;
    if (s.engineBooted && !reportFile.empty()) {
        try {
            s.report.Write(reportFile, engine::Log::ErrorCount());
        } catch (const std::exception& e) {
            std::cerr << "throne_player: " << e.what() << "\n";
            status = 1;
        }
    }
    if (s.rendererReady) s.renderer.Shutdown();
    if (s.imguiReady) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
        ImGui::DestroyContext();
    }
    if (s.window) glfwDestroyWindow(s.window);
    glfwTerminate();
    s.window = nullptr;
    return s.screenshotFailed ? 1 : status;
}

}  // namespace player
