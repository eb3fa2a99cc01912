#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "tests/engine/data/DataProbe.h"

namespace datatest {

// A change that makes a good scene file refused: the text to replace, what replaces it, and the
// error that follows "Scene file refused: '<file>'".
struct Refusal {
    const char* what;
    std::string replace;
    std::string with;
    std::string message;
};

// A fresh engine, an empty resource store that reads from a fresh temporary folder, an empty
// probe journal and a capture of the log.
class DataTest : public ::testing::Test {
protected:
    DataTest() : engine_(std::make_unique<engine::Engine>()) {
        engine::Resources::ClearCache();
        engine::Resources::ClearSearchFolders();
        engine::Resources::AddSearchFolder(folder_.Path());
        DataProbe::Journal().clear();
    }
    ~DataTest() override {
        engine_.reset();
        engine::Resources::ClearCache();
        engine::Resources::ClearSearchFolders();
    }

    // Replaces the engine by a fresh one (the resource store keeps what it holds).
    void Restart() {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
        DataProbe::Journal().clear();
    }
    engine::Engine& Engine() { return *engine_; }

    static std::string ReadText(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Loads the scene text with the refusal's change and expects one error line naming the file,
    // the object, the component and the field; nothing of the file is created and no creation
    // moment runs.
    void ExpectRefused(std::string text, const Refusal& r) {
        const size_t at = text.find(r.replace);
        ASSERT_NE(at, std::string::npos) << r.replace;
        text.replace(at, r.replace.size(), r.with);
        const auto file = folder_.Write("Bad.scene.json", text);

        EXPECT_FALSE(engine::SceneFiles::Load(file));
        const std::string expected = "Scene file refused: '" + file.string() + "'" + r.message;
        EXPECT_TRUE(log_.HasFragment(engine::LogLevel::Error, expected))
            << "expected: " << expected << "\nlast error: " << (log_.Lines().empty() ? "" : log_.Lines().back().text);
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(engine::GameObject::AllObjects().empty());
        EXPECT_TRUE(DataProbe::Journal().empty());
    }

    TempFolder folder_;
    engine::LogCapture log_;

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace datatest
