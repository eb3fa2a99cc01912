#include "app/runner/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/advertising/AdService.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataFileError.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"

namespace runner {

namespace {

std::string Text(const nlohmann::json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
        throw std::runtime_error(where + ": expected \"" + key + "\" as a non-empty string");
    return j[key].get<std::string>();
}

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
        default: break;
    }
    return {};
}

std::string Prefix(const ScriptPlayer::Action& a) { return "Script, frame " + std::to_string(a.frame) + ": "; }

}  // namespace

ScriptPlayer::Script ScriptPlayer::Read(const std::filesystem::path& file) {
    nlohmann::json j;
    try {
        j = engine::JsonFile::Read(file);
    } catch (const engine::DataFileError& e) {
        throw std::runtime_error(std::string("script ") + e.what());
    }
    return FromJson(j, file.string());
}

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
        if (!item.contains("frame") || !item["frame"].is_number_integer() || item["frame"].get<int64_t>() < 1 ||
            item["frame"].get<int64_t>() > INT32_MAX)
            throw std::runtime_error(where + ": expected \"frame\" as a frame number from 1");
        const int frame = item["frame"].get<int>();
        if (item.contains("call") || item.contains("click")) {
            Action action;
            action.frame = frame;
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
                action.argument = item.value("argument", nlohmann::json());
                if (action.argument.is_object() || action.argument.is_array())
                    throw std::runtime_error(where + ": an argument is a number, a truth value or a string");
                // Operations take an int or a float: a number beyond them would arrive as another.
                const nlohmann::json& a = action.argument;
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
            one = engine::InputScript::FromJson(nlohmann::json::array({item}));
        } catch (const std::invalid_argument& e) {
            std::string reason = e.what();
            if (size_t colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
            throw std::runtime_error(where + ": " + reason + ", or call, click or showAd");
        }
        for (const engine::InputEvent& e : one.Events()) {
            if (const std::string why = UnknownName(e); !why.empty()) throw std::runtime_error(where + ": " + why);
            script.input.Add(e);
        }
    }
    return script;
}

void ScriptPlayer::SetActions(std::vector<Action> actions) {
    std::stable_sort(actions.begin(), actions.end(), [](const Action& a, const Action& b) { return a.frame < b.frame; });
    actions_ = std::move(actions);
    next_ = 0;
}

void ScriptPlayer::BeginFrame() {
    const auto frame = static_cast<int64_t>(engine::Engine::Current().FrameCount());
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
}

void ScriptPlayer::Call(const Action& a) {
    const std::string argument = a.argument.is_null() ? "" : a.argument.dump();
    const std::string what = a.component + "." + a.operation + "(" + argument + ") on '" + a.object + "'";
    engine::GameObject* object = engine::ObjectPath::FindLoaded(a.object);
    if (!object) {
        engine::Log::Error(Prefix(a) + "cannot call " + what + ": no such object");
        return;
    }
    const engine::TypeInfo* type = engine::TypeRegistry::Find(a.component);
    engine::Component* target = nullptr;
    if (type && type->cast)
        for (const auto& c : object->Components())
            if (!c->IsDestroyed() && type->cast(*c)) {
                target = c.get();
                break;
            }
    if (!target) {
        engine::Log::Error(Prefix(a) + "cannot call " + what + ": the object has no such component");
        return;
    }
    engine::Log::Info(Prefix(a) + "call " + what);
    // An error boundary like any other call from the engine into a component.
    engine::Engine::Guard(target, "scripted call",
                          [&] { engine::TypeRegistry::Call(*target, a.operation, Argument(a.argument)); });
}

void ScriptPlayer::Click(const Action& a) {
    engine::GameObject* object = engine::ObjectPath::FindLoaded(a.object);
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error(Prefix(a) + "cannot click '" + a.object + "': " +
                           (object ? "the object has no Button" : "no such object"));
        return;
    }
    // A player's tap on a hidden or disabled button does nothing either; the script goes on.
    if (!button->IsActiveAndEnabled() || !button->IsInteractable()) {
        engine::Log::Warning(Prefix(a) + "click '" + a.object + "' ignored: the button is not interactable");
        return;
    }
    engine::Log::Info(Prefix(a) + "click '" + a.object + "'");
    button->Click();
}

namespace {
engine::AdService& Ads() { return engine::Engine::Current().GetSystem<engine::AdService>(); }
void AdLine(const std::string& text) { engine::Log::Info("Script: " + text); }
}  // namespace

void ScriptPlayer::AdRequests::Request(const std::string& placementId) {
    engine::AdService& service = Ads();
    if (service.IsInitialized()) {
        service.Load(placementId, this);
        return;
    }
    if (waiting_.empty()) service.Initialize("script", true, this);
    waiting_.push_back(placementId);
}

void ScriptPlayer::AdRequests::OnInitializationComplete() {
    AdLine("ad service initialised");
    std::vector<std::string> waiting;
    waiting.swap(waiting_);
    for (const std::string& placement : waiting) Ads().Load(placement, this);
}

void ScriptPlayer::AdRequests::OnInitializationFailed(engine::AdInitializationError error, const std::string& message) {
    AdLine("ad service failed to initialise: " + std::string(engine::NameOf(error)) + " " + message);
    waiting_.clear();
}

void ScriptPlayer::AdRequests::OnUnityAdsAdLoaded(const std::string& placementId) {
    AdLine("ad '" + placementId + "' loaded");
    Ads().Show(placementId, this);
}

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
    AdLine("ad '" + placementId + "' completed: " + std::string(engine::NameOf(state)));
}

}  // namespace runner
