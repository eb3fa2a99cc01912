#include "app/runner/ScriptPlayer.h"

#include <algorithm>
#include <stdexcept>

#include "app/runner/ScriptedInputSink.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataFileError.h"
#include "engine/data/JsonFile.h"
#include "engine/data/TypeRegistry.h"

namespace runner {

namespace {

std::string Text(const nlohmann::json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
        throw std::runtime_error(where + ": expected \"" + key + "\" as a non-empty string");
    return j[key].get<std::string>();
}

bool Down(const nlohmann::json& j, const std::string& where) {
    if (!j.contains("down")) return true;
    if (!j["down"].is_boolean()) throw std::runtime_error(where + ": expected \"down\" as true or false");
    return j["down"].get<bool>();
}

engine::OperationArgument Argument(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    return std::monostate{};
}

std::string Describe(const nlohmann::json& argument) { return argument.is_null() ? "" : argument.dump(); }

// The first root with the path's first name, then the first child of each further name.
engine::GameObject* FindByPath(const std::string& path) {
    std::string_view rest = path;
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    const size_t slash = rest.find('/');
    const std::string_view first = rest.substr(0, slash);
    for (const auto& o : engine::Engine::Current().Objects()) {
        if (o->IsDestroyed() || o->Parent() || o->Name() != first) continue;
        if (slash == std::string_view::npos) return o.get();
        engine::Transform* t = o->GetTransform().Find(rest.substr(slash + 1));
        return t ? &t->GetGameObject() : nullptr;
    }
    return nullptr;
}

}  // namespace

std::vector<ScriptPlayer::Action> ScriptPlayer::Read(const std::filesystem::path& file) {
    nlohmann::json j;
    try {
        j = engine::JsonFile::Read(file);
    } catch (const engine::DataFileError& e) {
        throw std::runtime_error(std::string("script ") + e.what());
    }
    if (!j.is_array()) throw std::runtime_error("script '" + file.string() + "': expected a list of actions");
    std::vector<Action> actions;
    for (size_t i = 0; i < j.size(); i++) {
        const nlohmann::json& a = j[i];
        const std::string where = "script '" + file.string() + "', action " + std::to_string(i);
        if (!a.is_object()) throw std::runtime_error(where + ": expected an object");
        Action action;
        if (!a.contains("frame") || !a["frame"].is_number_integer() || a["frame"].get<int>() < 1)
            throw std::runtime_error(where + ": expected \"frame\" as a frame number from 1");
        action.frame = a["frame"].get<int>();
        action.kind = Text(a, "action", where);
        if (action.kind == "call") {
            action.object = Text(a, "object", where);
            action.component = Text(a, "component", where);
            action.operation = Text(a, "operation", where);
            action.argument = a.value("argument", nlohmann::json());
            if (action.argument.is_object() || action.argument.is_array())
                throw std::runtime_error(where + ": an argument is a number, a truth value or a string");
        } else if (action.kind == "click") {
            action.object = Text(a, "object", where);
        } else if (action.kind == "axis") {
            action.name = Text(a, "name", where);
            if (!a.contains("value") || !a["value"].is_number())
                throw std::runtime_error(where + ": expected \"value\" as a number");
            action.value = a["value"].get<float>();
        } else if (action.kind == "button") {
            action.name = Text(a, "name", where);
            action.down = Down(a, where);
        } else if (action.kind == "key") {
            if (a.contains("key") && a["key"].is_number_integer()) action.name = std::to_string(a["key"].get<int>());
            else action.name = Text(a, "key", where);
            action.down = Down(a, where);
        } else {
            throw std::runtime_error(where + ": unknown action '" + action.kind +
                                     "' (call, click, axis, button or key)");
        }
        actions.push_back(std::move(action));
    }
    return actions;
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
        Run(action);
    }
}

void ScriptPlayer::Run(const Action& a) {
    const std::string prefix = "Script, frame " + std::to_string(a.frame) + ": ";
    if (a.kind == "call") return Call(a);
    if (a.kind == "click") return Click(a);
    if (!input_) {
        engine::Log::Warning(prefix + a.kind + " '" + a.name + "' ignored: no scripted input device");
        return;
    }
    engine::Log::Info(prefix + a.kind + " '" + a.name + "' " +
                      (a.kind == "axis" ? std::to_string(a.value) : (a.down ? "down" : "up")));
    if (a.kind == "axis") input_->SetAxis(a.name, a.value);
    else if (a.kind == "button") input_->SetButton(a.name, a.down);
    else input_->SetKey(a.name, a.down);
}

void ScriptPlayer::Call(const Action& a) {
    const std::string what = a.component + "." + a.operation + "(" + Describe(a.argument) + ") on '" + a.object + "'";
    const std::string prefix = "Script, frame " + std::to_string(a.frame) + ": ";
    engine::GameObject* object = FindByPath(a.object);
    if (!object) {
        engine::Log::Error(prefix + "cannot call " + what + ": no such object");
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
        engine::Log::Error(prefix + "cannot call " + what + ": the object has no such component");
        return;
    }
    engine::Log::Info(prefix + "call " + what);
    // An error boundary like any other call from the engine into a component.
    engine::Engine::Guard(target, "scripted call", [&] { engine::TypeRegistry::Call(*target, a.operation, Argument(a.argument)); });
}

void ScriptPlayer::Click(const Action& a) {
    const std::string prefix = "Script, frame " + std::to_string(a.frame) + ": ";
    engine::GameObject* object = FindByPath(a.object);
    if (!object) {
        engine::Log::Error(prefix + "cannot click '" + a.object + "': no such object");
        return;
    }
    // Whatever registers a "Click" operation is clickable; the runner needs no UI types.
    for (const auto& c : object->Components()) {
        if (c->IsDestroyed()) continue;
        const engine::TypeInfo* type = engine::TypeRegistry::Find(typeid(*c));
        if (!type || !type->FindOperation("Click")) continue;
        engine::Log::Info(prefix + "click '" + a.object + "'");
        engine::Component* target = c.get();
        engine::Engine::Guard(target, "scripted click", [&] { engine::TypeRegistry::Call(*target, "Click"); });
        return;
    }
    engine::Log::Error(prefix + "cannot click '" + a.object + "': no component on it can be clicked");
}

}  // namespace runner
