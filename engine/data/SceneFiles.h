#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/ObjectPlan.h"

namespace engine {

// A scene file read and checked, not yet created.
struct SceneDocument {
    std::string name;  // the scene's name in the build list
    std::vector<ObjectPlan> roots;
};

// Scene files: <name>.scene.json holding {"name": "Level 1", "objects": [ ...object trees... ]}
// and, in a file a generator writes, a note "generated" that names it (ignored here).
// (object trees: see ObjectTreeReader). References name their targets by path within the scene,
// "Canvas/Panel/Button", the first object of that name at each level, a leading '/' allowed.
//
// A file is read and checked as a whole before anything is created: a malformed or inconsistent
// file is refused with one error line naming the file, the object path and the field, and leaves
// no object behind. Main thread only.
class SceneFiles {
public:
    // Reads and checks a file. Throws DataFileError.
    static SceneDocument Read(const std::filesystem::path& file);

    // Reads and checks a file as Read does, and keeps what it read: the file's next load builds
    // from that instead of reading it again (the loads after read it anew), and AddToBuildList
    // takes the file's name from it. One file is kept at a time. Throws DataFileError.
    static void ReadAhead(const std::filesystem::path& file);

    // Creates the file's objects in the active scene; their creation and enable moments run after
    // every field is set. false, with the error line, when the file is refused.
    static bool Load(const std::filesystem::path& file);

    // Appends the file to the build list under the "name" it holds (its file name without
    // ".scene.json" when it has none, or when it cannot be read, which is an error line then); the
    // file is read again each time the scene loads. Returns the build index.
    static int AddToBuildList(const std::filesystem::path& file);
    // The file a build index of the current engine's list was added from by AddToBuildList; empty
    // for a scene built in code.
    static std::filesystem::path FileOf(int buildIndex);
    // Appends folder/<name>.scene.json for each name, in order; returns the first build index.
    static int LoadBuildList(const std::filesystem::path& folder, const std::vector<std::string>& names);

    // Writes the objects of the active scene (those not kept across loads; every object before any
    // scene was loaded) with every registered field of their registered components. Loading the
    // file gives the same objects, fields and references. A reference to an object outside the
    // scene, or one that another object of the same path would shadow, is written as none or
    // loads as that object: both are warning lines. false, with an error line, when the file cannot
    // be written.
    static bool Save(const std::filesystem::path& file);

    // "Level 1" for ".../Level 1.scene.json".
    static std::string NameFromPath(const std::filesystem::path& file);
};

}  // namespace engine
