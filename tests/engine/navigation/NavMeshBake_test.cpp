/*
 * Checks that a navigation mesh baked to a file can stand in for one built at load, and that a bad
 * bake is replaced by a built mesh. The fixture writes a small room as a scene file, plays its
 * first frame in a new engine and records where the mesh came from, the warnings and a path round
 * a wall. Baking runs through the same play, taking the geometry from the live navigation system.
 * The damage tests bake a good file, spoil one thing in it and play again. A last test covers the
 * geometry hash that tells a stale bake from a matching one.
 */
#include "engine/navigation/NavMeshBake.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFiles.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "tests/engine/storage/TempDataFolder.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A room split by a wall, and an agent south of it: the way north goes round the wall's east end.
std::string Room(float wallX) {
    // With wallX at -2 the wall, 16 wide, spans x from -10 to 6. The floor spans -10 to 10, so the
    // wall closes the west side and leaves 4 units open in the east. The floor's centre at y -0.5
    // with height 1 puts its top at y 0, where the agent and the path ends lie.
    return R"({"name": "Room", "objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}, {"type": "NavigationArea"}]},
      {"name": "Wall", "position": [)" +
           std::to_string(wallX) + R"(, 1.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [16, 3, 0.5]}},
        {"type": "NavigationArea", "fields": {"walkable": false}}]},
      {"name": "King", "position": [-5, 0, -5], "components": [{"type": "NavMeshAgent"}]}]})";
}

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
// cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before anyone reads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct NavMeshBakeTest : ::testing::Test {
    TempDataFolder folder;
    // Both paths are built from the folder, so it must stay declared above them.
    fs::path scene = folder.Path() / "Room.scene.json";
    fs::path bakeFile = folder.Path() / "Room.navmesh";

    // Writes the scene but no bake, so a test's first Play has to build the mesh.
    NavMeshBakeTest() { WriteBytes(scene, Room(-2)); }

    // Loads the room in a fresh engine and plays its first frame; what its log held.
    struct Played {
        bool fromBake = false;
        // Collected before the `after` callback runs, so warnings from baking are not counted
        // here.
        std::vector<LogLine> warnings;
        std::vector<glm::vec3> path;  // south to north through the room
    };
    Played Play(const std::function<void(NavigationSystem&)>& after = {}) {
        // Stands before the engine so that it also captures what is logged while the engine starts
        // and while it shuts down.
        LogCapture log;
        Engine engine;
        engine.Boot(SceneFiles::AddToBuildList(scene));
        engine.Tick(0.02f);
        NavigationSystem& navigation = engine.GetSystem<NavigationSystem>();
        Played played;
        played.fromBake = navigation.MeshFromBake();
        // The ends face each other across the wall, so a straight line between them is blocked.
        navigation.World().FindPath({-5, 0, -5}, {-5, 0, 5}, played.path);
        for (const LogLine& line : log.Lines())
            if (line.level == LogLevel::Warning) played.warnings.push_back(line);
        // Runs while the engine is still alive; the reference handed over must not be kept,
        // because the engine ends with this function.
        if (after) after(navigation);
        return played;
    }
    // Rewrites the baked tile's 32-bit header field at byte `at` (Detour's dtMeshHeader: magic 0,
    // version 4, polyCount 24, vertCount 28) with a sound checksum.
    void SpoilTile(size_t at, const std::function<int(int)>& change) {
        std::string error;
        // Read must accept the file first, so spoil a fresh, good bake; a file already spoiled
        // would stop at the assertion.
        std::optional<NavMeshBake> bake = NavMeshBake::Read(bakeFile, error);
        ASSERT_TRUE(bake) << error;
        int value = 0;
        // Copied rather than read through an int pointer, since the tile is a plain byte buffer.
        std::memcpy(&value, bake->tile.data() + at, sizeof value);
        value = change(value);
        std::memcpy(bake->tile.data() + at, &value, sizeof value);
        ASSERT_TRUE(bake->Write(bakeFile, error)) << error;
    }
    // Where the sections of the baked tile start: the polygons (dtPoly: verts from 4, neis from
    // 16), the detail meshes (dtPolyDetail: triBase 4, triCount 9), the detail triangles (three
    // vertices and the edge flags) and the tree's nodes (dtBVNode: i at 12).
    struct Sections {
        // Byte offsets from the start of the tile.
        size_t polygons, detailMeshes, detailTriangles, tree;
    };
    // Changes the baked tile, keeping its checksum sound.
    void SpoilSections(const std::function<void(unsigned char* tile, const Sections&)>& change) {
        std::string error;
        std::optional<NavMeshBake> bake = NavMeshBake::Read(bakeFile, error);
        ASSERT_TRUE(bake) << error;
        // Reads a 32-bit count from the header at the given byte offset.
        const auto count = [&](size_t field) {
            int v = 0;
            std::memcpy(&v, bake->tile.data() + field, sizeof v);
            return static_cast<size_t>(v);
        };
        // Rounds up to a multiple of 4: 13 gives 16, and 16 stays 16.
        const auto align4 = [](size_t n) { return (n + 3) & ~size_t{3}; };
        Sections at{};
        // Sections follow one another, so each start is the previous start plus the previous
        // section's size. The header takes 100 bytes and a vertex three floats, 12 bytes; with 10
        // vertices the polygons would start at 100 + 120 = 220. All counts must be read before the
        // change is applied.
        at.polygons = 100 + align4(12 * count(28));  // after the header and the vertices
        at.detailMeshes = at.polygons + align4(32 * count(24)) + align4(12 * count(32));  // polygons, links
        at.detailTriangles = at.detailMeshes + align4(12 * count(36)) + align4(12 * count(40));  // detail vertices
        at.tree = at.detailTriangles + align4(4 * count(44));
        change(bake->tile.data(), at);
        ASSERT_TRUE(bake->Write(bakeFile, error)) << error;
    }
    // Writes the value in the machine's byte order and works at any address, aligned or not.
    static void Put16(unsigned char* at, unsigned short value) { std::memcpy(at, &value, sizeof value); }
    // Bakes the room as the bake command does: from the geometry of its first mesh.
    void Bake() {
        // Works whether or not a bake is already there: the scene's input must be available even
        // when the mesh came from a file, as baking twice in a row needs it. An assertion that
        // fails in here leaves just the callback.
        Play([&](NavigationSystem& navigation) {
            ASSERT_TRUE(navigation.FirstInputOfScene());
            auto bake = NavMeshBake::Make(*navigation.FirstInputOfScene());
            ASSERT_TRUE(bake);
            std::string error;
            ASSERT_TRUE(bake->Write(bakeFile, error)) << error;
        });
    }
};

TEST_F(NavMeshBakeTest, BakedMeshLoadsSilentlyAndWalksAsTheBuiltOne) {
    const Played built = Play();
    // A straight path has two points, so a third one means there is at least one bend.
    ASSERT_GE(built.path.size(), 3u) << "the path bends round the wall";
    Bake();
    const Played baked = Play();
    EXPECT_TRUE(baked.fromBake);
    // The streamed text is evaluated only when the check fails, that is when there is a first
    // warning to show.
    EXPECT_TRUE(baked.warnings.empty()) << baked.warnings.front().text;
    // Exact equality of the points: the baked mesh must give the same path, not a similar one.
    EXPECT_EQ(baked.path, built.path);

    // Baking again gives the very same file.
    const std::string first = ReadBytes(bakeFile);
    Bake();
    EXPECT_EQ(ReadBytes(bakeFile), first);
}

// Whatever is wrong with the bake, the level still gets its mesh, with one warning saying why.
TEST_F(NavMeshBakeTest, MissingStaleOrDamagedBakeIsRebuiltWithOneWarning) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* why;
    };
    // Neighbours are stored one higher than the polygon they name, so 30000 is reported as 29999
    // and 1 means polygon 0 itself. Filling the node's index with 0x80 bytes makes the int
    // -2139062144, and a negative index is a skip count, hence the number in the message. The
    // 40-fold polygon count is refused because the sizes no longer add up, the 100,000-fold one
    // because the count itself is out of range.
    const Case cases[] = {
        {"missing", [&] { fs::remove(bakeFile); }, "cannot be used: there is none"},
        {"geometry moved", [&] { WriteBytes(scene, Room(-1)); }, "does not match the scene's geometry"},
        {"a byte flipped",
         [&] {
             std::string bytes = ReadBytes(bakeFile);
             // XOR with a nonzero value is certain to change the byte, so the checksum cannot
             // match whatever the byte was.
             bytes[bytes.size() / 2] ^= 0x5a;
             WriteBytes(bakeFile, bytes);
         },
         "cannot be used: it is damaged"},
        {"cut short", [&] { WriteBytes(bakeFile, ReadBytes(bakeFile).substr(0, 40)); }, "it is cut short"},
        {"not a bake", [&] { WriteBytes(bakeFile, "navmesh"); }, "it is not a baked navigation mesh"},
        // Sound checksums over tiles whose header or sections lie (a file made by hand).
        {"polygons counted 40 times over", [&] { SpoilTile(24, [](int v) { return v * 40; }); },
         "it is damaged: its header's counts make"},
        {"polygons counted 100,000 times over", [&] { SpoilTile(24, [](int v) { return v * 100000; }); },
         "it is damaged: a count in its header is out of range"},
        {"another Detour version", [&] { SpoilTile(4, [](int) { return 6; }); }, "it is Detour data of version 6, not 7"},
        {"not Detour's magic", [&] { SpoilTile(0, [](int v) { return v ^ 1; }); }, "it is not Detour tile data"},
        {"a polygon's vertex out of range", [&] { SpoilSections([](unsigned char* t, const Sections& at) { Put16(t + at.polygons + 4, 60000); }); }, "it is damaged: polygon 0 names vertex 60000"},
        {"a polygon's neighbour out of range", [&] { SpoilSections([](unsigned char* t, const Sections& at) { Put16(t + at.polygons + 16, 30000); }); },
         "it is damaged: polygon 0 names neighbour 29999"},
        // Found by the fuzzer: each made Detour read through a null pointer or past the tile.
        {"a detail mesh without triangles",
         [&] { SpoilSections([](unsigned char* t, const Sections& at) { t[at.detailMeshes + 9] = 0; }); },
         "it is damaged: the detail mesh of polygon 0 has no triangles"},
        {"a detail mesh with no edge marked",
         [&] {
             SpoilSections([](unsigned char* t, const Sections& at) {
                 unsigned first = 0;
                 std::memcpy(&first, t + at.detailMeshes + 4, sizeof first);
                 // A triangle takes four bytes, its flags last, so triangle n has them at 4n + 3.
                 // Every triangle of the first mesh must be cleared, since one marked edge would
                 // make the mesh acceptable again.
                 for (unsigned i = 0; i < t[at.detailMeshes + 9]; i++) t[at.detailTriangles + (first + i) * 4 + 3] = 0;
             });
         },
         "it is damaged: the detail mesh of polygon 0 marks none of its edges"},
        {"a polygon its own neighbour",
         [&] { SpoilSections([](unsigned char* t, const Sections& at) { Put16(t + at.polygons + 16, 1); }); },
         "it is damaged: polygon 0 names polygon 0 across an edge that one does not have"},
        {"a vertex a thousand kilometres out",
         [&] {
             SpoilSections([](unsigned char* t, const Sections&) {
                 // Large but finite, so it is the distance limit that refuses it.
                 const float far = 2e6f;
                 std::memcpy(t + 100, &far, sizeof far);  // the first vertex's x
             });
         },
         "it is damaged: a vertex is not finite or lies too far out"},
        {"a tree node skipping out of the tree",
         [&] { SpoilSections([](unsigned char* t, const Sections& at) { std::memset(t + at.tree + 12, 0x80, 4); }); },
         "it is damaged: tree node 0 skips 2139062144 nodes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the case that moves the wall. The order matters: the scene is restored, then
        // baked, then spoiled, because the spoiling helpers need a bake they can read.
        WriteBytes(scene, Room(-2));
        Bake();
        c.spoil();
        const Played played = Play();
        EXPECT_FALSE(played.fromBake);
        // Asserted, not just expected, since the checks below read the first warning.
        ASSERT_EQ(played.warnings.size(), 1u);
        EXPECT_NE(played.warnings[0].text.find(bakeFile.string()), std::string::npos) << played.warnings[0].text;
        EXPECT_NE(played.warnings[0].text.find(c.why), std::string::npos) << played.warnings[0].text;
        EXPECT_NE(played.warnings[0].text.find("scripts/bake-navmesh.sh"), std::string::npos);
        // The same bend as in the undamaged case, which shows that a usable mesh was built in
        // place of the bad one.
        EXPECT_GE(played.path.size(), 3u) << "the built mesh still leads round the wall";
    }
}

TEST_F(NavMeshBakeTest, HashFollowsGeometryAndSettingsButNotFloatNoise) {
    NavBuildInput input;
    input.AddBox({0, -0.5f, 0}, {10, 0.5f, 10});
    const std::uint64_t hash = NavMeshBake::HashOf(input);
    NavBuildInput noisy;
    // Moves the height to the very next float towards zero, the smallest difference there is. If
    // the hash reacted to it, a rounding difference in a transform would make a good bake look
    // stale.
    noisy.AddBox({0, std::nextafter(-0.5f, 0.0f), 0}, {10, 0.5f, 10});
    EXPECT_EQ(NavMeshBake::HashOf(noisy), hash);
    NavBuildInput moved;
    // A shift of 0.01 is a real change, so the tolerance has to lie below that.
    moved.AddBox({0, -0.5f, 0.01f}, {10, 0.5f, 10});
    EXPECT_NE(NavMeshBake::HashOf(moved), hash);
    NavBuildInput obstacle = input;
    obstacle.AddBox({0, 1, 0}, {1, 1, 1}, glm::identity<glm::quat>(), NavArea::Obstacle);
    EXPECT_NE(NavMeshBake::HashOf(obstacle), hash);
    NavBuildInput wider = input;
    // Same boxes, different agent: the radius shapes the mesh, so a bake made for another radius
    // must not match.
    wider.settings.agentRadius = 0.6f;
    EXPECT_NE(NavMeshBake::HashOf(wider), hash);
    // The whole ".scene.json" ending is replaced; removing just the last extension would give
    // "Level 1.scene.navmesh". The space in the name is kept.
    EXPECT_EQ(NavMeshBake::PathFor("content/Level 1.scene.json"), fs::path("content/Level 1.navmesh"));
}

}  // namespace
