// Every product level loads the navigation mesh baked beside it, so that it appears at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"
#include "tests/engine/storage/TempDataFolder.h"

namespace {

TEST(ProductNavMesh, EveryLevelLoadsItsBakeWithoutAWarning) {
    const std::filesystem::path content = std::filesystem::path(THRONE_SOURCE_DIR) / "content";
    std::vector<std::string> names;
    for (const auto& name : engine::JsonFile::Read(content / "BuildList.json")) names.push_back(name);
    engine::Resources::AddSearchFolder(content);
    for (int level = 1; level <= 6; level++) {
        const std::string scene = "Level " + std::to_string(level);
        SCOPED_TRACE(scene);
        engine::TempDataFolder data;
        engine::LogCapture log;
        {
            engine::Engine engine;
            engine::SceneFiles::LoadBuildList(content, names);
            engine.Boot(level + 2);
            engine.Tick(0.02f);
            ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
            // A level whose agents all start switched off (the sleeping king of level 5) needs its
            // mesh only later: ask for it now.
            engine.GetSystem<engine::NavigationSystem>().EnsureBuilt();
            EXPECT_TRUE(engine.GetSystem<engine::NavigationSystem>().MeshFromBake() &&
                        !log.HasFragment(engine::LogLevel::Warning, "baked navigation mesh"))
                << "content/" << scene << ".navmesh is missing or out of date: run scripts/bake-navmesh.sh";
        }
        RigidbodyFirstPersonController::PlayerContOff = 0;
    }
}

}  // namespace
