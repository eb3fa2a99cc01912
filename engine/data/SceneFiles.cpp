#include "engine/data/SceneFiles.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/DataFileError.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectTreeBuilder.h"
#include "engine/data/ObjectTreeReader.h"
#include "engine/data/ObjectTreeWriter.h"

namespace engine {

namespace {
constexpr std::string_view kExtension = ".scene.json";

// The file behind each build index that came from one, for the engine it was listed in.
class SceneSources : public EngineSystem {
public:
    struct Source {
        std::string name;
        std::filesystem::path file;
    };
    std::vector<Source> byIndex;
    // The file ReadAhead read, and what it read, until the file's next load.
    std::filesystem::path readAheadFile;
    std::optional<SceneDocument> readAhead;

    // What ReadAhead kept for file, or nullptr.
    SceneDocument* ReadAheadOf(const std::filesystem::path& file) {
        if (!readAhead) return nullptr;
        std::error_code ec;
        return file == readAheadFile || std::filesystem::equivalent(file, readAheadFile, ec) ? &*readAhead : nullptr;
    }
};
}  // namespace

std::string SceneFiles::NameFromPath(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    // "Level 1.scene.json" has 18 characters and the extension 11, so 7 remain. A file called just
    // ".scene.json" keeps its whole name rather than getting an empty one.
    if (name.size() > kExtension.size() && name.ends_with(kExtension)) name.resize(name.size() - kExtension.size());
    return name;
}

SceneDocument SceneFiles::Read(const std::filesystem::path& file) {
    const std::string source = file.string();
    try {
        const nlohmann::json j = JsonFile::Read(file);
        if (!j.is_object()) throw DataFileError({}, "expected {\"name\", \"objects\"}");
        SceneDocument doc;
        doc.name = NameFromPath(file);
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "name") {
                if (!it->is_string()) throw DataFileError({.field = "name"}, "expected the scene's name");
                doc.name = it->get<std::string>();
            } else if (it.key() == "objects") {
                doc.roots = ObjectTreeReader::ReadRoots(*it);
            } else if (it.key() == "generated") {
                // Who writes the file (a generator of tools/): for its readers, not the engine.
                if (!it->is_string()) throw DataFileError({.field = "generated"}, "expected a note");
            } else {
                throw DataFileError({.field = it.key()}, "unknown member of a scene");
            }
        }
        ObjectTreeReader::CheckValues(doc.roots);
        return doc;
    } catch (const DataFileError& e) {
        throw e.Within({.file = source});
    }
}

void SceneFiles::ReadAhead(const std::filesystem::path& file) {
    SceneSources& sources = Engine::Current().GetSystem<SceneSources>();
    sources.readAhead.reset();
    SceneDocument doc = Read(file);
    sources.readAheadFile = file;
    sources.readAhead = std::move(doc);
}

bool SceneFiles::Load(const std::filesystem::path& file) {
    try {
        SceneDocument doc;
        SceneSources* sources = Engine::Current().FindSystem<SceneSources>();
        if (SceneDocument* ahead = sources ? sources->ReadAheadOf(file) : nullptr) {
            doc = std::move(*ahead);
            sources->readAhead.reset();
        } else {
            doc = Read(file);
        }
        ObjectTreeBuilder::Build(doc.roots);
        return true;
    } catch (const DataFileError& e) {
        Log::Error(std::string("Scene file refused: ") + e.what());
        return false;
    }
}

int SceneFiles::AddToBuildList(const std::filesystem::path& file) {
    std::string name = NameFromPath(file);
    auto& sources = Engine::Current().GetSystem<SceneSources>();
    if (const SceneDocument* ahead = sources.ReadAheadOf(file)) {
        name = ahead->name;
    } else {
        try {
            // Only the name, and whether the text is JSON at all: the scene is read as a whole
            // when it loads.
            if (std::optional<std::string> named = JsonFile::ReadTopLevelString(file, "name")) name = std::move(*named);
        } catch (const DataFileError& e) {
            // Still listed, so that the build indices after it stay as the list gives them;
            // loading it will be refused with the same error.
            Log::Error(std::string("Scene file refused: ") + e.what());
        }
    }
    const int index = SceneManager::AddScene(name, [file] { Load(file); });
    auto& byIndex = sources.byIndex;
    if (byIndex.size() <= static_cast<std::size_t>(index)) byIndex.resize(index + 1);
    byIndex[index] = {name, file};
    return index;
}

std::filesystem::path SceneFiles::FileOf(int buildIndex) {
    const auto* sources = Engine::Current().FindSystem<SceneSources>();
    if (!sources || buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= sources->byIndex.size()) return {};
    const SceneSources::Source& source = sources->byIndex[buildIndex];
    // A build list cleared and listed anew holds other scenes at these indices.
    const SceneInfo scene = SceneManager::GetSceneByBuildIndex(buildIndex);
    return scene.IsValid() && scene.name == source.name ? source.file : std::filesystem::path{};
}

int SceneFiles::LoadBuildList(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    // Taken before appending, so with two scenes already listed the first name gets index 2, which
    // is returned.
    int first = SceneManager::SceneCountInBuildSettings();
    for (const std::string& name : names) AddToBuildList(folder / (name + std::string(kExtension)));
    return first;
}

bool SceneFiles::Save(const std::filesystem::path& file) {
    Engine& engine = Engine::Current();
    const int scene = engine.ActiveSceneIndex();
    std::vector<GameObject*> roots;
    // Roots alone are collected, as the writer receives whole trees. Destroyed objects can still
    // be in the engine's list and are left out.
    for (const auto& o : engine.Objects())
        if (!o->IsDestroyed() && !o->Parent() && o->SceneIndex() == scene) roots.push_back(o.get());
    // The ordered type keeps insertion order, which puts "name" ahead of "objects" in the file.
    nlohmann::ordered_json j;
    const SceneInfo active = SceneManager::GetActiveScene();
    j["name"] = active.IsValid() ? active.name : NameFromPath(file);
    j["objects"] = ObjectTreeWriter::Write(roots);
    try {
        JsonFile::Write(file, j);
        return true;
    } catch (const DataFileError& e) {
        Log::Error(std::string("Scene file not saved: ") + e.what());
        return false;
    }
}

}  // namespace engine
