#include "app/runner/Session.h"

#include <sstream>

#include "engine/advertising/AdService.h"
#include "engine/advertising/ConsentService.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/ContentName.h"
#include "engine/data/DataFileError.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/DataFolder.h"

namespace runner {

namespace {

// <content>/BuildList.json, when present: the scene names of the build list in index order.
// Returns the names listed.
std::vector<std::string> LoadBuildList(const std::filesystem::path& content) {
    const std::filesystem::path listFile = content / "BuildList.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(listFile, ec)) return {};
    try {
        const nlohmann::json list = engine::JsonFile::Read(listFile);
        if (!list.is_array()) throw std::runtime_error("'" + listFile.string() + "': expected a list of scene names");
        std::vector<std::string> names;
        for (const auto& n : list) {
            if (!n.is_string()) throw std::runtime_error("'" + listFile.string() + "': expected a list of scene names");
            if (!engine::StaysInContentFolder(n.get<std::string>()))
                throw std::runtime_error("'" + listFile.string() + "': the scene name '" + n.get<std::string>() +
                                         "' leads outside the content folder");
            names.push_back(n.get<std::string>());
        }
        engine::SceneFiles::LoadBuildList(content, names);
        return names;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Build list refused: ") + e.what());
    }
    return {};
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

bool IsIndex(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() < 9;
}

// The build index to boot: an index of the build list, or a scene file: the build index of that
// file when the build list holds it (so that the level saves its progress under its own number),
// else appended to the list. Without --scene: the first scene of the build list (the splash), else
// the demo scene.
int ResolveScene(const RunnerOptions& options, const std::vector<std::string>& buildList) {
    const int count = engine::SceneManager::SceneCountInBuildSettings();
    if (options.scene.empty() && count > 0) return 0;
    if (IsIndex(options.scene)) {
        const int index = std::stoi(options.scene);
        if (index >= count)
            throw UsageError("--scene " + options.scene + ": the build list has " + std::to_string(count) + " scenes");
        return index;
    }
    const std::string wanted = options.scene.empty() ? "Demo" : options.scene;
    const std::filesystem::path candidates[] = {wanted, options.contentDir / wanted,
                                                options.contentDir / (wanted + ".scene.json")};
    for (const auto& file : candidates) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // Checked now, so that a refused file stops the run before any frame; its first load
        // builds from what was read here.
        engine::SceneFiles::ReadAhead(file);
        for (size_t i = 0; i < buildList.size(); i++)
            if (SameFile(file, options.contentDir / (buildList[i] + ".scene.json"))) return static_cast<int>(i);
        return engine::SceneFiles::AddToBuildList(file);
    }
    throw UsageError("--scene: no scene file '" + wanted + "' (nor in " + options.contentDir.string() + ")");
}

// The --ads file; a file that cannot be read or is refused is a bad command line.
engine::AdServiceSettings ReadAdSettings(const std::filesystem::path& file) {
    try {
        return engine::AdServiceSettings::FromJson(engine::JsonFile::Read(file));
    } catch (const std::exception& e) {
        throw UsageError(std::string("--ads: ") + e.what());
    }
}

// Writes every scene change to the log, so a run's output shows where the player went.
class SceneChangeLog : public engine::EngineSystem {
public:
    void SceneLoaded(int buildIndex) override {
        engine::Log::Info("Runner, frame " + std::to_string(engine::Time::FrameCount()) + ": scene '" +
                          engine::SceneManager::GetSceneByBuildIndex(buildIndex).name + "' loaded (build index " +
                          std::to_string(buildIndex) + ")");
    }
};

}  // namespace

std::string NumberText(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

SessionInput SessionInput::FromCommandLine(const std::vector<std::string>& args,
                                           const std::filesystem::path& defaultContent) {
    SessionInput input;
    input.options = RunnerOptions::Parse(args, defaultContent);
    if (input.options.help) return input;
    if (!input.options.script.empty()) {
        try {
            input.script = ScriptPlayer::Read(input.options.script);
        } catch (const std::runtime_error& e) {
            throw UsageError(e.what());
        }
    }
    if (!input.options.adSettings.empty()) input.adSettings = ReadAdSettings(input.options.adSettings);
    if (!input.options.dataDir.empty()) engine::DataFolder::Set(input.options.dataDir);
    return input;
}

int SetUpSession(engine::Engine& engine, SessionInput input) {
    const RunnerOptions& options = input.options;
    engine.Settings() = options.platform;
    engine.GetSystem<engine::ConsentService>().Configure(input.adSettings.consent);
    engine.GetSystem<engine::AdService>().Configure(std::move(input.adSettings));
    engine::Resources::AddSearchFolder(options.contentDir);
    const std::vector<std::string> buildList = LoadBuildList(options.contentDir);
    int scene = 0;
    try {
        scene = ResolveScene(options, buildList);
    } catch (const engine::DataFileError& e) {
        engine::Log::Error(std::string("Scene file refused: ") + e.what());
        return -1;
    }
    // Input first: a scripted call of frame F sees the input of frame F.
    engine.GetSystem<engine::InputSystem>().SetScript(std::move(input.script.input));
    engine.GetSystem<ScriptPlayer>().SetActions(std::move(input.script.actions));
    engine.GetSystem<ScriptPlayer>().SetGoals(std::move(input.script.goals));
    engine.GetSystem<SceneChangeLog>();
    engine::Log::Info("Runner: scene '" + engine::SceneManager::GetSceneByBuildIndex(scene).name + "' (build index " +
                      std::to_string(scene) + "), " +
                      (input.pacing.empty() ? std::to_string(options.frames) + " frames of " + NumberText(options.dt) + " s"
                                            : input.pacing));
    const engine::PlatformSettings& p = options.platform;
    engine::Log::Info(std::string("Runner: ") + (p.isDebugBuild ? "debug" : "release") + " build, " +
                      (p.internetReachability == engine::NetworkReachability::NotReachable ? "offline" : "online") +
                      ", " + std::to_string(p.systemMemorySizeMb) + " MB, screen " + std::to_string(p.screenWidth) +
                      "x" + std::to_string(p.screenHeight) + " at " + NumberText(p.screenDpi) + " dpi");
    engine.Boot(scene);
    return scene;
}

int FinishSession() {
    const int errors = engine::Log::ErrorCount();
    engine::Log::Info("Runner: " + std::to_string(errors) + (errors == 1 ? " error" : " errors"));
    return errors > 0 ? 1 : 0;
}

}  // namespace runner
