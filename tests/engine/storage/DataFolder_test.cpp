/*
 * Checks how DataFolder chooses the folder for stored files, tidies its path and creates it, and
 * that PlayerPrefs moves to another database when the folder changes. The chosen folder and the
 * environment variables belong to the whole process, so each test calls Set itself, and
 * ScopedVariable puts the variables back. Paths are built under the fixture's folder_, except in
 * the check of a relative path.
 */
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>  // Required for: setenv(), unsetenv()

#include <optional>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/TempDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets (or, given none, unsets) an environment variable for its lifetime.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string at once, because the setenv or unsetenv below may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps over a newer value.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Not copied: the name must outlive this object, as the string literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

using DataFolderTest = StorageTest;

TEST_F(DataFolderTest, ResolvesInOrderSetThenEnvironmentThenXdgThenHome) {
    const std::string root = folder_.Path().string();
    struct Case {
        const char* name;
        std::optional<std::string> set, throneDataDir, xdgDataHome, home;
        std::string expected;
    };
    // In these rows {} leaves a source unset, while "" sets the variable to an empty string.
    const std::vector<Case> cases = {
        {"Set wins", root + "/set", root + "/env", root + "/xdg", root + "/home", root + "/set"},
        {"THRONE_DATA_DIR", {}, root + "/env", root + "/xdg", root + "/home", root + "/env"},
        {"XDG_DATA_HOME", {}, {}, root + "/xdg", root + "/home", root + "/xdg/ThroneTrouble"},
        {"HOME", {}, {}, {}, root + "/home", root + "/home/.local/share/ThroneTrouble"},
        {"empty variables count as unset",
         {},
         "",
         "",
         root + "/home",
         root + "/home/.local/share/ThroneTrouble"},
        {"relative XDG_DATA_HOME is ignored",
         {},
         {},
         "relative/xdg",
         root + "/home",
         root + "/home/.local/share/ThroneTrouble"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three variables hold until the end of the iteration and are restored before the next
        // case sets its own.
        ScopedVariable throne("THRONE_DATA_DIR", c.throneDataDir);
        ScopedVariable xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedVariable home("HOME", c.home);
        DataFolder::Set(c.set.value_or(""));
        // Get comes before the directory check because asking for the folder is what creates it.
        EXPECT_EQ(DataFolder::Get(), fs::path(c.expected));
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(DataFolderTest, CreatesTheFolderOnFirstUse) {
    const fs::path nested = folder_.Path() / "a" / "b" / "c";
    DataFolder::Set(nested);
    // Set only notes the path; the Get below creates it together with the missing parents a and b.
    EXPECT_FALSE(fs::exists(nested));
    EXPECT_EQ(DataFolder::Get(), nested);
    EXPECT_TRUE(fs::is_directory(nested));
}

TEST_F(DataFolderTest, FolderIsMadeAbsoluteAndNormal) {
    // The "." drops out, "y/.." cancels itself and the trailing slash goes, which leaves x/z.
    DataFolder::Set(folder_.Path() / "x" / "." / "y" / ".." / "z" / "");
    EXPECT_EQ(DataFolder::Get(), folder_.Path() / "x" / "z");

    DataFolder::Set("relative/data");
    EXPECT_EQ(DataFolder::Get(), fs::current_path() / "relative" / "data");
    // This folder was made in the working directory, outside folder_, so the test removes it
    // itself.
    fs::remove_all(fs::current_path() / "relative");
}

TEST_F(DataFolderTest, ChangingTheFolderSwitchesToItsDatabase) {
    const fs::path first = folder_.Path() / "first";
    const fs::path second = folder_.Path() / "second";
    DataFolder::Set(first);
    PlayerPrefs::SetInt("Currency", 1);
    DataFolder::Set(second);
    EXPECT_FALSE(PlayerPrefs::HasKey("Currency"));
    PlayerPrefs::SetInt("Currency", 2);
    // Going back must find the old value 1, neither the 2 from the second folder nor a copy kept
    // in memory.
    DataFolder::Set(first);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1);
    DataFolder::Set(second);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 2);
    EXPECT_TRUE(fs::exists(first / "prefs.sqlite"));
    EXPECT_TRUE(fs::exists(second / "prefs.sqlite"));
}

}  // namespace
}  // namespace engine
