/*
 * Reads a JSON script and plays it against the running engine. FromJson sorts the items into three
 * lists: timed actions, input events and goals, and refuses unknown members, so that a misspelling
 * fails at load and not in the middle of a run. SetActions and SetGoals rewind their lists;
 * BeginFrame, meant to be called once a frame, then runs the actions that are due and works on one
 * goal. Walking and facing goals steer by setting input axes from the main camera's position and
 * direction, and release them when the goal ends. Ad requests go on through service callbacks,
 * from initialising to loading to showing.
 */
#include "app/runner/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/advertising/AdService.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataFileError.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/ui/Button.h"

namespace runner {

namespace {

// The contains test must come first: operator[] on a const JSON object may not be used with a
// missing key. where opens the message, so the user can find the item.
std::string Text(const nlohmann::json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
        throw std::runtime_error(where + ": expected \"" + key + "\" as a non-empty string");
    return j[key].get<std::string>();
}

// The integer test stands before the general number test, which is true for integers as well: 3
// arrives as an int and 3.0 as a float. Null, the value of an absent argument, becomes monostate.
// FromJson has already checked that a script's numbers fit.
engine::OperationArgument Argument(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    return std::monostate{};
}

// The names the touch controls give the game: a misspelt one in a script would play nothing.
bool KnownAxis(const std::string& name) {
    return name == "Horizontal" || name == "Vertical" || name == "Mouse X" || name == "Mouse Y";
}
bool KnownButton(const std::string& name) { return name == "Jump"; }
bool KnownKey(int code) {
    using engine::KeyCode;
    for (int k : {KeyCode::Backspace, KeyCode::Tab, KeyCode::Return, KeyCode::Escape, KeyCode::Space,
                  KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::RightShift,
                  KeyCode::LeftShift, KeyCode::RightControl, KeyCode::LeftControl})
        if (code == k) return true;
    // Both ranges leave out their upper end: Alpha0 + 9 is the last digit and A + 25 the last
    // letter.
    return (code >= KeyCode::Alpha0 && code < KeyCode::Alpha0 + 10) || (code >= KeyCode::A && code < KeyCode::A + 26);
}

// Empty when the event names an axis, button or key the game knows; else why not.
std::string UnknownName(const engine::InputEvent& e) {
    using K = engine::InputEventKind;
    switch (e.kind) {
        case K::Axis:
            if (!KnownAxis(e.name))
                return "unknown axis \"" + e.name + "\" (\"Horizontal\", \"Vertical\", \"Mouse X\", \"Mouse Y\")";
            break;
        case K::ButtonPress:
        case K::ButtonRelease:
            if (!KnownButton(e.name)) return "unknown button \"" + e.name + "\" (\"Jump\")";
            break;
        case K::KeyPress:
        case K::KeyRelease:
            if (!KnownKey(e.code)) return "unknown key code " + std::to_string(e.code);
            break;
        // Other kinds, such as the pointer events, are not checked here.
        default: break;
    }
    return {};
}

std::string Prefix(const ScriptPlayer::Action& a) { return "Script, frame " + std::to_string(a.frame) + ": "; }

// Gives otherwise when the key is absent, and throws when it is there but not a number from 0 to
// 1e6. The cap keeps sums and texts of these values small. "within", a distance, goes through the
// same check.
float Seconds(const nlohmann::json& item, const char* key, float otherwise, const std::string& where) {
    if (!item.contains(key)) return otherwise;
    const nlohmann::json& v = item[key];
    if (!v.is_number() || !(v.get<double>() >= 0) || v.get<double>() > 1e6)
        throw std::runtime_error(where + ": expected \"" + key + "\" as a number of seconds from 0");
    return v.get<float>();
}

std::string Number(float v) {
    char text[32];
    // snprintf cuts a text that is too long for the buffer instead of writing past it.
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// A goal item: one of the goal names and its options; anything else is refused.
ScriptPlayer::Goal ReadGoal(const nlohmann::json& item, const std::string& where) {
    using Kind = ScriptPlayer::Goal::Kind;
    static const std::pair<const char*, Kind> kinds[] = {{"walkTo", Kind::WalkTo}, {"face", Kind::Face},
                                                         {"until", Kind::Until},   {"wait", Kind::Wait},
                                                         {"click", Kind::Click},   {"quit", Kind::Quit},
                                                         {"awayFrom", Kind::AwayFrom}};
    ScriptPlayer::Goal goal;
    // Stays null until a goal name is found, which is how a second name, or none, is noticed
    // below.
    const char* name = nullptr;
    // "until" names the goal only on its own: beside another goal it says when that one ends.
    const bool untilIsAnOption = std::any_of(std::begin(kinds), std::end(kinds), [&](const auto& k) {
        return k.second != Kind::Until && item.contains(k.first);
    });
    // {"walkTo": "Door", "until": "Menu"} is a walk with an end condition, so "until" is skipped
    // here; {"until": "Menu"} alone is an Until goal. Two other goal names in one item are an
    // error.
    for (const auto& [key, kind] : kinds)
        if (item.contains(key) && !(kind == Kind::Until && untilIsAnOption)) {
            if (name) throw std::runtime_error(where + ": one goal an item (\"" + name + "\" and \"" + key + "\")");
            name = key;
            goal.kind = kind;
        }
    if (!name)
        throw std::runtime_error(where + ": expected \"frame\" (a timed action) or a goal: walkTo, face, until, wait, "
                                 "click, awayFrom or quit");
    // Options are checked against the kind found above. A click with "until" is refused here,
    // since only walkTo, face and wait can be ended by another object's state.
    for (auto it = item.begin(); it != item.end(); ++it) {
        const std::string& k = it.key();
        const bool known = k == name || k == "timeout" ||
                           (goal.kind == Kind::WalkTo && (k == "within" || k == "for")) ||
                           (goal.kind == Kind::AwayFrom && k == "for") ||
                           (goal.kind == Kind::Until && k == "shown") ||
                           ((goal.kind == Kind::WalkTo || goal.kind == Kind::Face || goal.kind == Kind::Wait) &&
                            (k == "until" || k == "shown"));
        if (!known) throw std::runtime_error(where + ": unknown member \"" + k + "\" of a " + name);
    }
    const nlohmann::json& v = item[name];
    switch (goal.kind) {
        case Kind::WalkTo:
            // Two numbers are a point on the ground. Anything else must be an object path, so a
            // list of three numbers fails in Text, with the hint added to where.
            if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() &&
                std::abs(v[0].get<double>()) < 1e6 && std::abs(v[1].get<double>()) < 1e6) {
                goal.x = v[0].get<float>();
                goal.z = v[1].get<float>();
                goal.text = "walk to (" + Number(goal.x) + ", " + Number(goal.z) + ")";
            } else {
                goal.object = Text(item, name, where + " (walkTo: [x, z] or an object path)");
                goal.text = "walk to '" + goal.object + "'";
            }
            goal.within = Seconds(item, "within", goal.within, where);
            // 0 means no time limit; PlayGoals looks at walkFor only when it is above 0.
            goal.walkFor = Seconds(item, "for", 0, where);
            if (goal.walkFor > 0) goal.text += " for " + Number(goal.walkFor) + " s";
            break;
        case Kind::Face:
            goal.object = Text(item, name, where);
            // Set before "timeout" is read below, where it serves as the default for an item
            // without one.
            goal.timeout = 5;
            goal.text = "face '" + goal.object + "'";
            break;
        case Kind::Until:
            goal.object = Text(item, name, where);
            if (item.contains("shown")) {
                if (!item["shown"].is_boolean()) throw std::runtime_error(where + ": expected \"shown\" as true or false");
                goal.shown = item["shown"].get<bool>();
            }
            goal.text = "until '" + goal.object + "' is " + (goal.shown ? "shown" : "hidden");
            break;
        case Kind::Wait:
            goal.seconds = Seconds(item, name, 0, where);
            goal.text = "wait " + Number(goal.seconds) + " s";
            break;
        case Kind::Click:
            goal.object = Text(item, name, where);
            goal.text = "click '" + goal.object + "'";
            break;
        case Kind::AwayFrom:
            if (!v.is_array() || v.empty()) throw std::runtime_error(where + ": expected \"awayFrom\" as a list of object names");
            // This name hides the goal's name from the outer scope until the loop ends.
            for (const nlohmann::json& name : v) {
                if (!name.is_string() || name.get<std::string>().empty())
                    throw std::runtime_error(where + ": expected \"awayFrom\" as a list of object names");
                goal.dangers.push_back(name.get<std::string>());
            }
            goal.walkFor = Seconds(item, "for", 0, where);
            // The time is required because Pursue never reports an awayFrom as reached; without it
            // the goal could end only by its timeout.
            if (!(goal.walkFor > 0)) throw std::runtime_error(where + ": an awayFrom needs \"for\" (seconds)");
            goal.text = "walk away from " + v.dump() + " for " + Number(goal.walkFor) + " s";
            break;
        case Kind::Quit:
            if (!v.is_boolean() || !v.get<bool>()) throw std::runtime_error(where + ": expected \"quit\": true");
            goal.text = "quit";
            break;
    }
    // Must follow the switch, which sets the defaults used here. A wait of 30 s gets a timeout of
    // 31 s, so that a long wait is not cut off by the general default.
    goal.timeout = Seconds(item, "timeout", goal.kind == Kind::Wait ? goal.seconds + 1 : goal.timeout, where);
    // For an Until goal the same key is the goal itself and was read in the switch.
    if (goal.kind != Kind::Until && item.contains("until")) {
        goal.endsWhen = Text(item, "until", where);
        if (item.contains("shown")) {
            if (!item["shown"].is_boolean()) throw std::runtime_error(where + ": expected \"shown\" as true or false");
            goal.endsWhenShown = item["shown"].get<bool>();
        }
        goal.text += std::string(" or until '") + goal.endsWhen + "' is " + (goal.endsWhenShown ? "shown" : "hidden");
    }
    return goal;
}

}  // namespace

// A file error is rethrown as std::runtime_error, the type FromJson throws for bad content, so a
// caller can handle both in one place.
ScriptPlayer::Script ScriptPlayer::Read(const std::filesystem::path& file) {
    nlohmann::json j;
    try {
        j = engine::JsonFile::Read(file);
    } catch (const engine::DataFileError& e) {
        throw std::runtime_error(std::string("script ") + e.what());
    }
    return FromJson(j, file.string());
}

// Accepts a bare list or an object that wraps it in "actions"; the object form calls this function
// again with the list. The first bad item throws, and nothing of the script is returned.
ScriptPlayer::Script ScriptPlayer::FromJson(const nlohmann::json& file, const std::string& source) {
    if (file.is_object()) {
        for (auto it = file.begin(); it != file.end(); ++it)
            if ((it.key() != "generated" || !it->is_string()) && it.key() != "actions")
                throw std::runtime_error("script '" + source + "': unknown member \"" + it.key() +
                                         "\" (\"generated\": a note, \"actions\": the list)");
        if (!file.contains("actions")) throw std::runtime_error("script '" + source + "': expected \"actions\"");
        return FromJson(file["actions"], source);
    }
    const nlohmann::json& list = file;
    if (!list.is_array()) throw std::runtime_error("script '" + source + "': expected a list of actions");
    Script script;
    for (size_t i = 0; i < list.size(); i++) {
        const nlohmann::json& item = list[i];
        const std::string where = "script '" + source + "', item " + std::to_string(i);
        if (!item.is_object()) throw std::runtime_error(where + ": expected an object");
        // An item without "frame" is a goal. Goals keep their order in the file and run one after
        // another, independent of the frames of the timed items around them.
        if (!item.contains("frame")) {
            script.goals.push_back(ReadGoal(item, where));
            continue;
        }
        // Read as 64 bits so that a large number is refused rather than cut to an int. An unsigned
        // value too big even for int64_t turns negative in the conversion and fails the test
        // against 1.
        if (!item.contains("frame") || !item["frame"].is_number_integer() || item["frame"].get<int64_t>() < 1 ||
            item["frame"].get<int64_t>() > INT32_MAX)
            throw std::runtime_error(where + ": expected \"frame\" as a frame number from 1");
        const int frame = item["frame"].get<int>();
        if (item.contains("call") || item.contains("click")) {
            Action action;
            action.frame = frame;
            // If an item has both "click" and "call", it is taken as a click, and the check below
            // then refuses "call" as an unknown member.
            action.click = item.contains("click");
            const char* verb = action.click ? "click" : "call";
            for (auto it = item.begin(); it != item.end(); ++it) {
                const bool known = it.key() == "frame" || it.key() == verb ||
                                   (!action.click && (it.key() == "component" || it.key() == "operation" ||
                                                      it.key() == "argument"));
                if (!known) throw std::runtime_error(where + ": unknown member \"" + it.key() + "\" of a " + verb);
            }
            action.object = Text(item, verb, where);
            if (!action.click) {
                action.component = Text(item, "component", where);
                action.operation = Text(item, "operation", where);
                // Null when the item has no argument; the operation is then called with monostate.
                action.argument = item.value("argument", nlohmann::json());
                if (action.argument.is_object() || action.argument.is_array())
                    throw std::runtime_error(where + ": an argument is a number, a truth value or a string");
                // Operations take an int or a float: a number beyond them would arrive as another.
                const nlohmann::json& a = action.argument;
                // The three tests follow how the JSON library stores numbers: 2147483648 is
                // unsigned and fails the first, -2147483649 is signed and fails the second, 1e39
                // is a float and fails the third. is_number_integer is true for unsigned values
                // too, hence the exclusion in the second.
                if ((a.is_number_unsigned() && a.get<uint64_t>() > INT32_MAX) ||
                    (a.is_number_integer() && !a.is_number_unsigned() && !std::in_range<int>(a.get<int64_t>())) ||
                    (a.is_number_float() && !(std::abs(a.get<double>()) <= std::numeric_limits<float>::max())))
                    throw std::runtime_error(where + ": the argument " + a.dump() + " is out of range");
            }
            script.actions.push_back(std::move(action));
            continue;
        }
        if (item.contains("showAd")) {
            Action action;
            action.frame = frame;
            for (auto it = item.begin(); it != item.end(); ++it)
                if (it.key() != "frame" && it.key() != "showAd")
                    throw std::runtime_error(where + ": unknown member \"" + it.key() + "\" of a showAd");
            action.showAd = Text(item, "showAd", where);
            script.actions.push_back(std::move(action));
            continue;
        }
        // Everything else is input, read as the input system reads its scripts.
        engine::InputScript one;
        try {
            // The input reader takes a list, so the item is wrapped in a list of one.
            one = engine::InputScript::FromJson(nlohmann::json::array({item}));
        } catch (const std::invalid_argument& e) {
            // The reader knows nothing of the item's place in this script. Its message is cut
            // after the first ": " and put behind where, which holds the right index.
            std::string reason = e.what();
            if (size_t colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
            throw std::runtime_error(where + ": " + reason + ", or call, click or showAd");
        }
        for (const engine::InputEvent& e : one.Events()) {
            // Names are checked while where is still at hand; an unknown one would otherwise be
            // played without effect.
            if (const std::string why = UnknownName(e); !why.empty()) throw std::runtime_error(where + ": " + why);
            script.input.Add(e);
        }
    }
    return script;
}

// BeginFrame stops at the first action that is not yet due, so the list must ascend by frame. The
// stable sort keeps file order within a frame: frames 5, 3, 5 become 3, 5, 5 with the earlier 5
// still first.
void ScriptPlayer::SetActions(std::vector<Action> actions) {
    std::stable_sort(actions.begin(), actions.end(), [](const Action& a, const Action& b) { return a.frame < b.frame; });
    actions_ = std::move(actions);
    next_ = 0;
}

// Starts the goals from the first one. Clearing havePosition_ keeps the next walk from measuring
// its speed against an old position, and the huge planAge_ makes an awayFrom goal plan its way in
// its first frame.
void ScriptPlayer::SetGoals(std::vector<Goal> goals) {
    goals_ = std::move(goals);
    goal_ = 0;
    goalTime_ = 0;
    havePosition_ = false;
    planAge_ = 1e9f;
}

void ScriptPlayer::BeginFrame() {
    const auto frame = static_cast<int64_t>(engine::Engine::Current().FrameCount());
    // Compares with <=, so actions whose frame has already passed are made up for, and several
    // actions of one frame all run in it. next_ moves on before the action runs: if the action
    // calls SetActions, the reset to 0 stays in force.
    while (next_ < actions_.size() && actions_[next_].frame <= frame) {
        // Copied: an action may reach code that sets another script.
        const Action action = actions_[next_++];
        if (!action.showAd.empty()) {
            engine::Log::Info(Prefix(action) + "show ad '" + action.showAd + "'");
            ads_.Request(action.showAd);
        } else if (action.click) {
            Click(action);
        } else {
            Call(action);
        }
    }
    // Goals come after the timed actions, so a goal sees what this frame's actions have changed.
    if (goal_ < goals_.size()) PlayGoals(frame);
}

namespace {

// Degrees in one radian.
constexpr float kDegrees = 57.2957795f;
// Degrees turned a frame by a look axis of 1, as the touch controls' sensitivity gives them; a
// guess only, the steering corrects itself frame by frame.
constexpr float kLookDegreesPerUnit = 2;
constexpr float kLookMaxDegrees = 10;   // a frame
constexpr float kWalkWithin = 20;       // degrees off the way at most while walking
constexpr float kFacedWithin = 1.5f;    // degrees
constexpr float kBrakeSeconds = 0.25f;  // the walk is released this long before the goal
constexpr float kStillSpeed = 0.6f;     // metres a second
// Walking away: how often the way is chosen again, how far ahead it looks, how close to a danger
// a way may pass, and how near the point it heads for counts as there.
constexpr float kReplanSeconds = 0.2f;
constexpr float kAwayReach = 8;
constexpr float kAwayClearance = 3.5f;
constexpr float kAwayWithin = 0.4f;

// An object that is not loaded counts as hidden, so a goal that waits for hidden is also reached
// when the object is gone or was never there.
bool IsShown(const std::string& path) {
    engine::GameObject* o = engine::ObjectPath::FindLoaded(path);
    return o && o->ActiveInHierarchy();
}

// Brings an angle difference to the shorter way round: from -170 to 170 is 340, which becomes -20.
float Wrapped(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

// Turns an error in degrees into an axis value for one frame, limited to 10 degrees: an error of
// 90 gives 5, an error of -3 gives -1.5.
float LookAxis(float errorDegrees) {
    return std::clamp(errorDegrees, -kLookMaxDegrees, kLookMaxDegrees) / kLookDegreesPerUnit;
}

engine::InputSystem& Input() { return engine::Engine::Current().GetSystem<engine::InputSystem>(); }

}  // namespace

void ScriptPlayer::ReleaseAxes() {
    // Axes are zeroed only if a goal has steered. Otherwise the end of a wait or click would wipe
    // out axis values set by the script's timed input.
    if (!steering_) return;
    for (const char* axis : {"Vertical", "Horizontal", "Mouse X", "Mouse Y"}) Input().SetAxis(axis, 0);
    steering_ = false;
}

// Plays one frame of the current goal. The goal ends when its "until" condition holds, when its
// walking time is up or when Pursue reports it reached; past its timeout it fails and takes the
// later goals with it.
void ScriptPlayer::PlayGoals(int64_t frame) {
    const Goal& goal = goals_[goal_];
    // Goal times, timeouts and the walking speed all count this unscaled time.
    const float dt = engine::Time::UnscaledDeltaTime();
    const std::string prefix = "Script, frame " + std::to_string(frame) + ": ";
    bool reached = !goal.endsWhen.empty() && IsShown(goal.endsWhen) == goal.endsWhenShown;
    // Half a frame of tolerance absorbs rounding in the summed time. With frames of 0.02 s and a
    // limit of 1 s, a sum of 0.99999 counts as done, while 0.98 + 0.01 does not.
    if (goal.walkFor > 0 && goalTime_ + dt * 0.5f >= goal.walkFor) reached = true;
    // Not called once the goal has ended, so no axis is set after the end condition holds.
    if (!reached) reached = Pursue(goal, dt);
    if (reached) {
        ReleaseAxes();
        // A click writes its own line.
        if (goal.kind != Goal::Kind::Click) engine::Log::Info(prefix + goal.text + " (" + Number(goalTime_) + " s)");
        // The next goal starts in the next frame, with its own clock and, for awayFrom, a new
        // plan.
        goal_++;
        goalTime_ = 0;
        planAge_ = 1e9f;
        return;
    }
    goalTime_ += dt;
    if (goalTime_ <= goal.timeout) return;
    ReleaseAxes();
    std::string where;
    // The camera stands for the player's position in the message; without a camera the message
    // leaves it out.
    if (engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera")) {
        const engine::Vector3 p = camera->GetTransform().Position();
        where = " (the camera at (" + Number(p.x) + ", " + Number(p.z) + "))";
    }
    engine::Log::Error(prefix + goal.text + " not done in " + Number(goal.timeout) + " s" + where +
                       "; the goals after it are dropped");
    // Later goals build on the place and state this one should have reached. Timed actions are not
    // affected and go on.
    goal_ = goals_.size();
}

// Does one frame of work for a goal and returns true when it is reached. Until, wait, click and
// quit are settled in the switch; the walking and facing goals go on to steer the camera toward a
// target.
bool ScriptPlayer::Pursue(const Goal& goal, float dt) {
    using Kind = Goal::Kind;
    switch (goal.kind) {
        case Kind::Until: return IsShown(goal.object) == goal.shown;
        case Kind::Wait: return goalTime_ + dt * 0.5f >= goal.seconds;
        case Kind::Click:
            Click(goal.object, "Script, frame " + std::to_string(engine::Time::FrameCount()) + ": ");
            // Done after one try, whether or not the button could be clicked; Click logs the
            // reason.
            return true;
        case Kind::Quit: engine::Application::Quit(); return true;
        case Kind::WalkTo:
        case Kind::Face:
        case Kind::AwayFrom: break;
    }
    engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
    // No camera yet, for instance between scenes: the goal stays open and its timeout keeps
    // counting.
    if (!camera) return false;
    const engine::Transform& view = camera->GetTransform();
    const engine::Vector3 at = view.Position();
    // Speed is measured from the distance covered since the last steering frame, on the ground
    // only: 0.1 in 0.02 s is 5. The first frame has nothing to compare with, and a dt of 0 would
    // divide by zero.
    if (havePosition_ && dt > 0)
        walkedSpeed_ = std::hypot(at.x - lastX_, at.z - lastZ_) / dt;
    havePosition_ = true;
    lastX_ = at.x;
    lastZ_ = at.z;

    // A point has no height of its own, so the camera's height is used.
    engine::Vector3 target{goal.x, at.y, goal.z};
    float within = goal.within;
    if (goal.kind == Kind::AwayFrom) {
        planAge_ += dt;
        // The plan is kept for 0.2 s, since PlanAway searches up to 48 paths.
        if (planAge_ >= kReplanSeconds) {
            PlanAway(goal, at.x, at.z);
            planAge_ = 0;
        }
        target = {awayX_, at.y, awayZ_};
        within = kAwayWithin;
    } else if (!goal.object.empty()) {
        // Looked up again in each frame, so a moving target is followed and one that is not loaded
        // yet is waited for.
        engine::GameObject* o = engine::ObjectPath::FindLoaded(goal.object);
        if (!o) return false;
        target = o->GetTransform().Position();
    }
    const engine::Vector3 forward = view.Forward();
    const float dx = target.x - at.x, dz = target.z - at.z;
    const float away = std::hypot(dx, dz);
    // atan2(x, z) measures the heading from +z toward +x. Looking along +z at a target with dx =
    // dz gives 45 degrees. Closer than a thousandth there is no usable direction, and the error is
    // taken as 0.
    const float yawError = away > 1e-3f ? Wrapped(std::atan2(dx, dz) * kDegrees - std::atan2(forward.x, forward.z) * kDegrees) : 0;
    // Set before the first SetAxis below, so that ReleaseAxes will clear what this goal leaves
    // behind.
    steering_ = true;
    if (goal.kind == Kind::Face) {
        // Rounding can push forward.y slightly past 1, for which asin would give NaN; hence the
        // clamp.
        const float pitch = std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * kDegrees;
        const float pitchError = std::atan2(target.y - at.y, away) * kDegrees - pitch;
        // Yaw and pitch must both be within 1.5 degrees in the same frame; until then both keep
        // being corrected.
        const bool faced = std::abs(yawError) < kFacedWithin && std::abs(pitchError) < kFacedWithin;
        Input().SetAxis("Vertical", 0);
        Input().SetAxis("Mouse X", faced ? 0 : LookAxis(yawError));
        Input().SetAxis("Mouse Y", faced ? 0 : LookAxis(pitchError));
        return faced;
    }
    Input().SetAxis("Mouse Y", 0);
    // Near enough: stop walking and turning. A walkTo is reached only once the speed has dropped
    // below 0.6, so the next goal does not start while the player is still sliding.
    if (away <= within) {
        Input().SetAxis("Vertical", 0);
        Input().SetAxis("Mouse X", 0);
        // Walking away goes on until its time is up.
        return goal.kind != Kind::AwayFrom && walkedSpeed_ < kStillSpeed;
    }
    Input().SetAxis("Mouse X", LookAxis(yawError));
    const bool onTheWay = std::abs(yawError) < kWalkWithin;
    // With within at 1 and a speed of 4, the walk is released at a distance of 1 + 4 * 0.25 = 2.
    // If the player slows down too early, the braking distance shrinks with the speed and walking
    // starts again.
    const bool braking = goal.kind != Kind::AwayFrom && away <= within + walkedSpeed_ * kBrakeSeconds;
    // While the target is 20 degrees or more to the side, the player turns on the spot instead of
    // walking in an arc.
    Input().SetAxis("Vertical", onTheWay && !braking ? 1.0f : 0.0f);
    return false;
}

namespace {

// Where the shown objects of these names stand (root objects and children alike).
std::vector<engine::Vector3> Dangers(const std::vector<std::string>& names) {
    // Gathered anew for each plan, so objects that have moved, appeared or been hidden since the
    // last one are taken as they are now.
    std::vector<engine::Vector3> at;
    for (engine::GameObject* o : engine::GameObject::AllObjects())
        if (o->ActiveInHierarchy() && std::find(names.begin(), names.end(), o->Name()) != names.end())
            at.push_back(o->GetTransform().Position());
    return at;
}

float FlatDistance(float x, float z, const engine::Vector3& p) { return std::hypot(p.x - x, p.z - z); }

// The ground distance from p to the segment a-b.
float SegmentDistance(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& p) {
    const float ux = b.x - a.x, uz = b.z - a.z;
    const float length2 = ux * ux + uz * uz;
    // t is the place of the nearest point along the segment, held between its ends. From (0, 0) to
    // (10, 0), the point (5, 3) gives t = 0.5 and distance 3; (14, 3) gives 1.4, held to 1, and
    // distance 5. A segment of no length counts as its start point.
    const float t = length2 > 0 ? std::clamp(((p.x - a.x) * ux + (p.z - a.z) * uz) / length2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(a.x + t * ux - p.x, a.z + t * uz - p.z);
}

}  // namespace

// Chooses the point Pursue heads for next. It tries 24 directions at distances 4 and 8, finds a
// path to each and keeps the one whose end lies farthest from its nearest danger, provided the
// path stays clear of them all.
void ScriptPlayer::PlanAway(const Goal& goal, float x, float z) {
    // Staying put is the result unless a better way is found. It is set before the early returns
    // so that an older plan is not followed further.
    awayX_ = x;
    awayZ_ = z;
    const std::vector<engine::Vector3> dangers = Dangers(goal.dangers);
    if (dangers.empty()) return;
    const auto nearest = [&](float px, float pz) {
        float d = std::numeric_limits<float>::max();
        for (const engine::Vector3& danger : dangers) d = std::min(d, FlatDistance(px, pz, danger));
        return d;
    };
    engine::NavigationWorld& mesh = engine::Engine::Current().GetSystem<engine::NavigationSystem>().World();
    const engine::Vector3 extents{1, 3, 1};
    // The mesh is searched around height 0, not at the camera's height. With no mesh near the
    // player there is no path to plan, and the player stays.
    const auto from = mesh.NearestPoint({x, 0, z}, extents);
    if (!from) return;
    // Staying put is a choice too; a way is judged by where it ends, if it keeps clear.
    float best = nearest(x, z);
    // A danger already nearer than the clearance: a way may not take the player nearer still.
    const float limit = std::min(kAwayClearance, best - 0.1f);
    std::vector<engine::Vector3> corners;
    for (const float reach : {kAwayReach / 2, kAwayReach})
        for (int i = 0; i < 24; i++) {
            // Steps of 15 degrees, measured like the heading in Pursue: i = 0 is +z and i = 6 is
            // +x.
            const float angle = static_cast<float>(i) * (6.2831853f / 24);
            const auto end = mesh.NearestPoint({x + reach * std::sin(angle), 0, z + reach * std::cos(angle)}, extents);
            // At least two corners are needed because corners[1] is read below.
            if (!end || !mesh.FindPath(*from, *end, corners) || corners.size() < 2) continue;
            // Each stretch of the path is measured against each danger. The limit is normally 3.5;
            // with a danger already at 2.0 it is 1.9, so that there can still be a way out.
            bool clear = true;
            for (size_t c = 1; c < corners.size() && clear; c++)
                for (const engine::Vector3& danger : dangers)
                    if (SegmentDistance(corners[c - 1], corners[c], danger) < limit) clear = false;
            const float score = nearest(end->x, end->z);
            // Only a strictly better end replaces the choice, so on a tie the way found first
            // stays, and the short reach is tried first.
            if (!clear || score <= best) continue;
            best = score;
            // Toward the way's first corner that is not where the player stands.
            const engine::Vector3& next = corners[1];
            // Pursue treats a point within 0.4 as arrived and would stand still there, so a corner
            // that close is passed over for the one after it, if there is one.
            const bool here = std::hypot(next.x - x, next.z - z) < kAwayWithin && corners.size() > 2;
            awayX_ = here ? corners[2].x : next.x;
            awayZ_ = here ? corners[2].z : next.z;
        }
}

void ScriptPlayer::Call(const Action& a) { CallOperation(a.object, a.component, a.operation, a.argument, Prefix(a)); }

// Finds the object and the component on it, then calls the named operation. False means that no
// target was found, with the reason logged; true means that the call was made and says nothing
// about how the operation went.
bool CallOperation(const std::string& path, const std::string& component, const std::string& operation,
                   const nlohmann::json& argument, const std::string& prefix) {
    // Reads like "Door.Open(true) on 'Hall/Door'"; a null argument leaves the brackets empty.
    const std::string what = component + "." + operation + "(" + (argument.is_null() ? "" : argument.dump()) +
                             ") on '" + path + "'";
    engine::GameObject* object = engine::ObjectPath::FindLoaded(path);
    if (!object) {
        engine::Log::Error(prefix + "cannot call " + what + ": no such object");
        return false;
    }
    const engine::TypeInfo* type = engine::TypeRegistry::Find(component);
    // Still null after the lookup for an unknown type name, a type without a cast and an object
    // lacking the component; all three give the same error below.
    engine::Object* target = nullptr;
    // "GameObject" names the object itself (SetActive), as a designer event's listener does.
    if (type && type->category == engine::TypeCategory::SceneObject) target = object;
    else if (type && type->cast)
        for (const auto& c : object->Components())
            if (!c->IsDestroyed() && type->cast(*c)) {
                // With several matching components, the first one in the object's list is called.
                target = c.get();
                break;
            }
    if (!target) {
        engine::Log::Error(prefix + "cannot call " + what + ": the object has no such component");
        return false;
    }
    // Written before the call, so that lines logged by the operation come after it.
    engine::Log::Info(prefix + "call " + what);
    // An error boundary like any other call from the engine into a component.
    engine::Engine::Guard(dynamic_cast<engine::Component*>(target), "scripted call",
                          [&] { engine::TypeRegistry::Call(*target, operation, Argument(argument)); });
    return true;
}

void ScriptPlayer::Click(const Action& a) { Click(a.object, Prefix(a)); }

void ScriptPlayer::Click(const std::string& path, const std::string& prefix) {
    engine::GameObject* object = engine::ObjectPath::FindLoaded(path);
    // The missing object and the missing button share one error path but get different texts.
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error(prefix + "cannot click '" + path + "': " +
                           (object ? "the object has no Button" : "no such object"));
        return;
    }
    // A player's tap on a hidden or disabled button does nothing either; the script goes on.
    if (!button->IsActiveAndEnabled() || !button->IsInteractable()) {
        engine::Log::Warning(prefix + "click '" + path + "' ignored: the button is not interactable");
        return;
    }
    engine::Log::Info(prefix + "click '" + path + "'");
    button->Click();
}

namespace {
engine::AdService& Ads() { return engine::Engine::Current().GetSystem<engine::AdService>(); }
// Ad failures also go through here as Info, so a failed ad adds no error line of its own.
void AdLine(const std::string& text) { engine::Log::Info("Script: " + text); }
}  // namespace

// Starts the chain that ends in a shown ad: load at once if the service is ready, else keep the
// placement until it is.
void ScriptPlayer::AdRequests::Request(const std::string& placementId) {
    engine::AdService& service = Ads();
    if (service.IsInitialized()) {
        service.Load(placementId, this);
        return;
    }
    // An empty list means that no request is waiting on initialisation. Later requests join the
    // list without starting it a second time.
    if (waiting_.empty()) service.Initialize("script", true, this);
    waiting_.push_back(placementId);
}

void ScriptPlayer::AdRequests::OnInitializationComplete() {
    AdLine("ad service initialised");
    std::vector<std::string> waiting;
    // The list is emptied before loading starts, so the loop runs over its own copy even if a Load
    // call leads back into this object.
    waiting.swap(waiting_);
    for (const std::string& placement : waiting) Ads().Load(placement, this);
}

void ScriptPlayer::AdRequests::OnInitializationFailed(engine::AdInitializationError error, const std::string& message) {
    AdLine("ad service failed to initialise: " + std::string(engine::NameOf(error)) + " " + message);
    // The waiting requests are dropped. With the list empty again, the next request tries to
    // initialise anew.
    waiting_.clear();
}

void ScriptPlayer::AdRequests::OnUnityAdsAdLoaded(const std::string& placementId) {
    AdLine("ad '" + placementId + "' loaded");
    // Shown as soon as it is loaded, with this object as listener for the show as well.
    Ads().Show(placementId, this);
}

// The request ends here without another try; the script needs a new showAd for that.
void ScriptPlayer::AdRequests::OnUnityAdsFailedToLoad(const std::string& placementId, engine::AdLoadError error,
                                                      const std::string& message) {
    AdLine("ad '" + placementId + "' failed to load: " + std::string(engine::NameOf(error)) + " " + message);
}

void ScriptPlayer::AdRequests::OnUnityAdsShowFailure(const std::string& placementId, engine::AdShowError error,
                                                     const std::string& message) {
    AdLine("ad '" + placementId + "' failed to show: " + std::string(engine::NameOf(error)) + " " + message);
}

void ScriptPlayer::AdRequests::OnUnityAdsShowStart(const std::string& placementId) {
    AdLine("ad '" + placementId + "' started");
}

void ScriptPlayer::AdRequests::OnUnityAdsShowClick(const std::string& placementId) {
    AdLine("ad '" + placementId + "' clicked");
}

void ScriptPlayer::AdRequests::OnUnityAdsShowComplete(const std::string& placementId,
                                                      engine::AdShowCompletionState state) {
    // No further ad is loaded after this one.
    AdLine("ad '" + placementId + "' completed: " + std::string(engine::NameOf(state)));
}

}  // namespace runner
