#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>  // Required for: mkdtemp()

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/storage/DataFolder.h"
#include "engine/storage/StorageDatabase.h"

namespace engine {

// A fresh temporary folder, made the data folder while the object lives. Afterwards storage is
// closed, the data folder goes back to the environment's, and the folder is removed.
class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "throne-data-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
        DataFolder::Set(path_);
    }
    ~TempDataFolder() {
        DataFolder::Set({});
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path DatabaseFile() const { return path_ / StorageDatabase::kFileName; }

private:
    std::filesystem::path path_;
};

// Each test of the fixture runs in its own data folder.
class StorageTest : public ::testing::Test {
protected:
    TempDataFolder folder_;
};

}  // namespace engine
