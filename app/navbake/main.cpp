// Bakes the navigation mesh of every scene of the content folder's build list that has navigation
// geometry into the file beside the scene (Level 1.scene.json -> Level 1.navmesh), as the game
// would make it: each scene is loaded and plays its first frame, and the mesh is made from the
// geometry the game's first build of that scene sees.
//
//   throne_navbake [--content DIR] [--check]
//
// --check writes nothing and exits with 1 when a bake is missing or out of date.
// Exit status: 0 done, 1 a scene could not be baked (or --check found work), 2 bad command line.
#include <stdlib.h>  // Required for: mkdtemp()

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataFileError.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/storage/DataFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: throne_navbake [--content DIR] [--check]\n";

std::vector<std::string> BuildList(const fs::path& content) {
    const nlohmann::json list = engine::JsonFile::Read(content / "BuildList.json");
    std::vector<std::string> names;
    if (list.is_array())
        for (const auto& name : list)
            if (name.is_string()) names.push_back(name.get<std::string>());
    if (names.empty() || names.size() != list.size())
        throw std::runtime_error((content / "BuildList.json").string() + ": expected a list of scene names");
    return names;
}

// The geometry the game makes scene `index`'s first mesh from; empty when it has none.
engine::NavBuildInput FirstGeometry(const fs::path& content, const std::vector<std::string>& names, int index) {
    engine::Engine engine;
    engine::SceneFiles::LoadBuildList(content, names);
    engine.Boot(index);
    engine.Tick(0.02f);
    const auto& navigation = engine.GetSystem<engine::NavigationSystem>();
    if (navigation.FirstInputOfScene()) return *navigation.FirstInputOfScene();
    return engine::NavigationSystem::CollectInput();
}

// Bakes (or checks) every scene; returns how many failed or, with check, need baking.
int BakeAll(const fs::path& content, bool check) {
    const std::vector<std::string> names = BuildList(content);
    engine::Resources::AddSearchFolder(content);
    int problems = 0;
    for (int i = 0; i < static_cast<int>(names.size()); i++) {
        const fs::path file = engine::NavMeshBake::PathFor(content / (names[i] + ".scene.json"));
        const engine::NavBuildInput input = FirstGeometry(content, names, i);
        if (input.Empty()) continue;
        const std::uint64_t hash = engine::NavMeshBake::HashOf(input);
        std::string error;
        const auto current = engine::NavMeshBake::Read(file, error);
        const bool upToDate = current && current->geometryHash == hash;
        if (upToDate || check) {
            std::cout << file.filename().string() << ": "
                      << (upToDate ? "up to date" : current ? "out of date" : "cannot be used: " + error) << "\n";
            problems += !upToDate;
            continue;
        }
        const auto bake = engine::NavMeshBake::Make(input);
        if (!bake || !bake->Write(file, error)) {
            std::cout << file.filename().string() << ": not baked: " << (bake ? error : "no mesh could be built")
                      << "\n";
            problems++;
            continue;
        }
        std::cout << file.filename().string() << ": baked (" << bake->tile.size() << " bytes)\n";
    }
    return problems;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path content = THRONE_CONTENT_DIR;
    bool check = false;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc) content = argv[++i];
        else if (arg.starts_with("--content=")) content = arg.substr(10);
        else if (arg == "--check") check = true;
        else if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "throne_navbake: unknown argument '" << arg << "'\n" << kUsage;
            return 2;
        }
    }
    // The scenes' first frames read and write preferences: on a folder of their own, removed after.
    std::string data = (fs::temp_directory_path() / "throne-navbake-XXXXXX").string();
    if (mkdtemp(data.data()) == nullptr) {
        std::cerr << "throne_navbake: cannot make a temporary data folder\n";
        return 1;
    }
    engine::DataFolder::Set(data);
    engine::Log::SetConsoleEcho(false);
    int problems = 0;
    try {
        problems = BakeAll(content, check);
    } catch (const std::exception& e) {
        std::cerr << "throne_navbake: " << e.what() << "\n";
        problems = 1;
    }
    engine::DataFolder::Set({});
    std::error_code ignored;
    fs::remove_all(data, ignored);
    return problems > 0 ? 1 : 0;
}
