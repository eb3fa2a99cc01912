#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/advertising/AdListeners.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"

namespace runner {

// The runner's script of timed actions, a JSON list of items (or {"generated": NOTE, "actions":
// LIST}, as a generator writes it, the note naming the generator) that each hold a "frame"
// (counted from 1, as Time::FrameCount does) and one action:
//   {"frame": N, "call": PATH, "component": TYPE, "operation": NAME, "argument": VALUE}
//       (TYPE "GameObject" calls the object's own operation: "SetActive", true or false)
//   {"frame": N, "click": PATH}                      clicks the Button on that object
//   {"frame": N, "showAd": PLACEMENT}                has the test-mode ad service show that
//       placement: it is initialised first when it is not yet (game id "script", test mode),
//       then the placement is loaded and shown as soon as it has loaded. Each step is a log line.
//   input, played by the engine's input system (see InputScript::FromJson):
//   {"frame": N, "axis": NAME, "value": X}, {"frame": N, "press" | "release": BUTTON},
//   {"frame": N, "pressKey" | "releaseKey": CODE}, {"frame": N, "pressPointer" | "releasePointer": N}
//
// Calls and clicks run at the start of their frame, after the frame's scene load and input took
// effect and before its Start and Update moments; those of one frame in the script's order. One
// that cannot be made (no such object, component, operation or button) is an error line.
//
// Items without a "frame" are goals, played one after another from the first frame. The walking
// goals steer the player as a person would, with the axes "Vertical" (walk) and "Mouse X" and
// "Mouse Y" (look), judged by where the camera tagged "MainCamera" stands and looks:
//   {"walkTo": [X, Z]} or {"walkTo": PATH}   walks until the camera stands within "within"
//       metres (default 0.5) of the point or of the object (a moving one is followed)
//   {"face": PATH}                           turns until the camera looks at the object
//   {"until": PATH, "shown": BOOL}           waits until the object is shown (or hidden, false)
//   {"wait": SECONDS}                        waits (real seconds, as the frames go)
//   {"click": PATH}                          clicks the Button on that object
//   {"awayFrom": [NAME, ...], "for": SECONDS} walks away from the shown objects of those names
//       (the dangers: a king, the skeletons, a knight) for that long, along the navigation
//       mesh: every 0.2 s it heads for the reachable point, up to 8 m off, that lies farthest
//       from the nearest danger by a way that passes none closer than 3.5 m
//   {"quit": true}                           ends the run, as the application's quit
// A walk, turn or wait with "until": PATH (and "shown") also ends when that object is shown (or
// hidden); a walk with "for": SECONDS ends after that long wherever it got (pressing into a wall). Every goal but a click has a "timeout" in seconds (default 20; 5 for a turn): a goal
// not reached by then is an error line and ends the goals. Each goal reached is an info line
// with the seconds it took.
//
// Main thread only.
class ScriptPlayer : public engine::EngineSystem {
public:
    struct Action {
        int frame = 1;
        bool click = false;     // a click of the object's Button; otherwise a call (or an ad)
        std::string showAd;     // an ad placement to show; empty for clicks and calls
        std::string object;     // object path
        std::string component;  // call: registered component type
        std::string operation;  // call
        nlohmann::json argument;  // call: null, a number, a truth value or a string
    };
    struct Goal {
        enum class Kind { WalkTo, Face, Until, Wait, Click, Quit, AwayFrom } kind = Kind::Wait;
        float x = 0, z = 0;     // WalkTo a point
        std::string object;     // WalkTo an object, Face, Until, Click
        bool shown = true;      // Until
        float within = 0.5f;    // WalkTo, metres
        float seconds = 0;      // Wait
        float timeout = 20;     // seconds
        float walkFor = 0;      // WalkTo, AwayFrom: seconds after which it ends wherever it is; 0: until there
        std::vector<std::string> dangers;  // AwayFrom: object names
        std::string endsWhen;   // a walk, turn or wait also ends when this object is shown (or hidden)
        bool endsWhenShown = true;
        std::string text;       // for the log
    };
    struct Script {
        std::vector<Action> actions;
        std::vector<Goal> goals;
        engine::InputScript input;
    };

    // Throws std::runtime_error naming the file and the item for a script it cannot play.
    static Script Read(const std::filesystem::path& file);
    // The same for a list already parsed; source names it in errors.
    static Script FromJson(const nlohmann::json& file, const std::string& source);

    void SetActions(std::vector<Action> actions);
    void SetGoals(std::vector<Goal> goals);

    void BeginFrame() override;

private:
    // Initialises, loads and shows the placements the script asks for, writing each answer.
    class AdRequests : public engine::AdInitializationListener,
                       public engine::AdLoadListener,
                       public engine::AdShowListener {
    public:
        void Request(const std::string& placementId);
        void OnInitializationComplete() override;
        void OnInitializationFailed(engine::AdInitializationError error, const std::string& message) override;
        void OnUnityAdsAdLoaded(const std::string& placementId) override;
        void OnUnityAdsFailedToLoad(const std::string& placementId, engine::AdLoadError error,
                                    const std::string& message) override;
        void OnUnityAdsShowFailure(const std::string& placementId, engine::AdShowError error,
                                   const std::string& message) override;
        void OnUnityAdsShowStart(const std::string& placementId) override;
        void OnUnityAdsShowClick(const std::string& placementId) override;
        void OnUnityAdsShowComplete(const std::string& placementId, engine::AdShowCompletionState state) override;

    private:
        std::vector<std::string> waiting_;  // placements asked for before initialisation completed
    };

    void Call(const Action& action);
    void Click(const Action& action);
    void Click(const std::string& object, const std::string& prefix);
    void PlayGoals(int64_t frame);
    // One frame of the current goal; true when it is reached.
    bool Pursue(const Goal& goal, float dt);
    // AwayFrom: the point to head for now, chosen again every 0.2 s.
    void PlanAway(const Goal& goal, float x, float z);
    void ReleaseAxes();

    std::vector<Goal> goals_;
    size_t goal_ = 0;
    float goalTime_ = 0;       // seconds spent on the current goal
    float walkedSpeed_ = 0;    // the camera's speed over the ground, metres a second
    bool havePosition_ = false;
    bool steering_ = false;    // the goals set the axes, and release them when done
    float lastX_ = 0, lastZ_ = 0;
    float awayX_ = 0, awayZ_ = 0;  // AwayFrom: where it heads
    float planAge_ = 1e9f;         // AwayFrom: seconds since it chose

    std::vector<Action> actions_;  // by frame, script order within a frame
    AdRequests ads_;
    size_t next_ = 0;
};

// Calls a registered operation of the first live component of type component on the object at
// path (of the object itself for "GameObject"), inside an error boundary as the engine's own calls
// are, with an info line (prefix, then what is called); false, with an error line, when there is
// no such object or component. A scripted "call" and the web page's test use it.
bool CallOperation(const std::string& path, const std::string& component, const std::string& operation,
                   const nlohmann::json& argument, const std::string& prefix);

}  // namespace runner
