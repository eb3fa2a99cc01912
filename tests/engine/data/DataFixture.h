#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/DataProbe.h"

namespace datatest {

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

    TempFolder folder_;
    engine::LogCapture log_;

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace datatest
