/*
 * Turns a JSON list of timed input into InputItems in frame order. ReadInputScript checks the
 * entries one by one, has GlfwKey translate key names to GLFW codes, and splits a tap into a press
 * and a release. What its checks refuse is thrown as runner::UsageError, so the caller gets the
 * whole list or nothing.
 */
#include "app/player/InputScript.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <fstream>
#include <map>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <nlohmann/json.hpp>

#include "app/runner/RunnerOptions.h"
#include "engine/data/JsonFile.h"

namespace player {

namespace {

// Names are case-sensitive: "a" is unknown. The result 0 means no such key, which works because
// GLFW gives no key that code; the caller tests for it.
int GlfwKey(const std::string& name) {
    // GLFW numbers letters and digits consecutively, so "C" is GLFW_KEY_A + 2.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return GLFW_KEY_A + (name[0] - 'A');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return GLFW_KEY_0 + (name[0] - '0');
    static const std::map<std::string, int> named = {
        {"Escape", GLFW_KEY_ESCAPE}, {"Space", GLFW_KEY_SPACE}, {"Enter", GLFW_KEY_ENTER},
        {"Tab", GLFW_KEY_TAB},       {"Up", GLFW_KEY_UP},       {"Down", GLFW_KEY_DOWN},
        {"Left", GLFW_KEY_LEFT},     {"Right", GLFW_KEY_RIGHT}, {"LeftShift", GLFW_KEY_LEFT_SHIFT},
    };
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        const int n = std::atoi(name.c_str() + 1);
        // Rebuilding the name from the number rejects spellings that atoi lets through, such as
        // "F05" or "F1x". "F12" passes and gives GLFW_KEY_F1 + 11.
        if (n >= 1 && n <= 12 && name == "F" + std::to_string(n)) return GLFW_KEY_F1 + (n - 1);
    }
    const auto found = named.find(name);
    return found == named.end() ? 0 : found->second;
}

}  // namespace

std::vector<InputItem> ReadInputScript(const std::filesystem::path& file) {
    nlohmann::json list;
    try {
        list = engine::JsonFile::Read(file);
    } catch (const std::exception& e) {
        throw runner::UsageError(std::string("--input: ") + e.what());
    }
    if (!list.is_array()) throw runner::UsageError("--input " + file.string() + ": not a JSON list");
    std::vector<InputItem> items;
    for (size_t i = 0; i < list.size(); i++) {
        const nlohmann::json& j = list[i];
        // Builds the error for the caller to throw; items are counted from 1 in the message.
        auto bad = [&](const std::string& why) {
            return runner::UsageError("--input " + file.string() + ", item " + std::to_string(i + 1) + ": " + why);
        };
        // The order of the tests matters: indexing a const JSON object by a key it lacks is
        // undefined, so contains comes first.
        if (!j.is_object() || !j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<int>() < 1)
            throw bad("needs a \"frame\" from 1");
        InputItem item;
        item.frame = j["frame"].get<int>();
        // Expects the named member to exist, which the branches below check before calling it.
        auto pair = [&](const char* name) {
            const nlohmann::json& v = j[name];
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                throw bad(std::string("\"") + name + "\" needs two numbers");
            item.x = v[0].get<float>();
            item.y = v[1].get<float>();
        };
        if (j.contains("key")) {
            item.kind = InputItem::Kind::Key;
            item.key = j["key"].is_string() ? GlfwKey(j["key"].get<std::string>()) : 0;
            if (!item.key) throw bad("unknown key " + j["key"].dump());
            const std::string action = j.value("action", "tap");
            if (action != "press" && action != "release" && action != "tap") throw bad("unknown action " + action);
            // A tap starts out as a press; its release is added below.
            item.action = action == "release" ? GLFW_RELEASE : GLFW_PRESS;
            items.push_back(item);
            if (action == "tap") {
                item.action = GLFW_RELEASE;
                // The list already holds its own copy of the press, so the same item can become
                // the release: a tap at frame 5 gives a press at 5 and a release at 6.
                item.frame++;
                items.push_back(item);
            }
            continue;
        }
        // The first kind found wins: an item with both "move" and "click" is a move.
        if (j.contains("move")) {
            item.kind = InputItem::Kind::Move;
            pair("move");
        } else if (j.contains("clickAt")) {
            item.kind = InputItem::Kind::ClickAt;
            pair("clickAt");
        } else if (j.contains("click") && j["click"].is_string()) {
            item.kind = InputItem::Kind::Click;
            item.path = j["click"].get<std::string>();
        } else {
            throw bad("needs one of \"key\", \"move\", \"clickAt\", \"click\"");
        }
        items.push_back(item);
    }
    // A tap's release can stand ahead of later entries: a tap at 5 followed by a move at 5 gives
    // frames 5, 6, 5. The sort must be stable so that items of one frame keep the order of the
    // file.
    std::stable_sort(items.begin(), items.end(), [](const InputItem& a, const InputItem& b) { return a.frame < b.frame; });
    return items;
}

}  // namespace player
