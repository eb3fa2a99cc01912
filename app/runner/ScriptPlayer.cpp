#include "app/runner/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataFileError.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/TypeRegistry.h"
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

ScriptPlayer::Script ScriptPlayer::FromJson(const nlohmann::json& list, const std::string& source) {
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
        // Everything else is input, read as the input system reads its scripts.
        try {
            const engine::InputScript one = engine::InputScript::FromJson(nlohmann::json::array({item}));
            for (const engine::InputEvent& e : one.Events()) script.input.Add(e);
        } catch (const std::invalid_argument& e) {
            std::string reason = e.what();
            if (size_t colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
            throw std::runtime_error(where + ": " + reason + ", or call or click");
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
        if (action.click) Click(action);
        else Call(action);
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

}  // namespace runner
