/*
 * Checks that a scene described in JSON text becomes live objects, and that live objects are
 * written back as text that loads the same. One sample scene, kHall, is written to a folder,
 * loaded directly or through the build list, and compared with the live objects by a shared check.
 * The refusal table spoils kHall in one place per row and expects a precise error and no objects.
 * Further tests cover saving, float limits, failed writes, nesting depth, build indices and files
 * read ahead. The shared check pokes listeners and so changes field values, which is why saved
 * texts are compared before it runs.
 */
#include "engine/data/SceneFiles.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/DataFileError.h"
#include "tests/engine/data/DataFixture.h"

namespace datatest {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::ObjectPath;
using engine::SceneFiles;

// Two roots that reference each other (Hall names Yard before Yard exists), a child reached by path,
// an inactive object with a disabled component of a derived type, an asset that names another asset
// and a template, and listeners on two targets; a generator's note at the top.
constexpr const char* kHall = R"({"generated": "by hand",
  "name": "Hall",
  "objects": [
    {"name": "Hall", "tag": "Respawn", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "DataProbe", "fields": {
        "Count": 7, "Speed": 0.1, "Label": "hall", "Flag": true, "Offset": [0.5, 0, -1], "Steps": [1, 2, 3],
        "Target": "Hall/Door/Knob", "Partner": "Yard", "Config": "Probe/Main",
        "OnPoke": [{"target": "Yard", "component": "DataProbe", "operation": "Bump", "argument": 5},
                   {"target": "/Hall/Door", "component": "DerivedDataProbe", "operation": "SetLabel", "argument": "poked"}],
        "Record": {"Level": 3, "Label": "rec"}}}],
     "children": [
       {"name": "Door", "active": false,
        "components": [{"type": "DerivedDataProbe", "enabled": false, "fields": {"Extra": 4, "Count": 2}}],
        "children": [{"name": "Knob"}]}
     ]},
    {"name": "Yard", "components": [{"type": "DataProbe", "fields": {"Partner": "Hall"}}]}
  ]
})";

// Puts the assets that kHall names on disk before each test body runs, so that a test needs to
// write just the scene file. Tests that load kHall depend on this: with Probe/Main absent, the
// scene would be refused for its Config field.
class SceneFilesTest : public DataTest {
protected:
    SceneFilesTest() {
        // Main names a second asset and a template in its own fields, so resolving the one name in
        // kHall's Config leads on to two further files.
        folder_.Write("Probe/Main.asset.json",
                      R"({"type": "DataProbeAsset", "fields": {"Count": 2, "Title": "main", "Next": "Probe/Other", "Spawn": "Probe/Spawn"}})");
        folder_.Write("Probe/Other.asset.json", R"({"type": "DataProbeAsset", "name": "Other", "fields": {"Count": 9}})");
        folder_.Write("Probe/Spawn.template.json", R"({"name": "Spawned"})");
    }

    // Gives null both when no object stands at the path and when the object has no DataProbe, so
    // tests can also use it to show that a scene is gone. It also finds components of derived
    // types, which the check of Hall/Door relies on. The pointer belongs to the loaded scene, so
    // look it up again after a restart or a scene change.
    static DataProbe* Probe(const std::string& path) {
        GameObject* o = ObjectPath::FindLoaded(path);
        return o ? o->GetComponent<DataProbe>() : nullptr;
    }

    // What kHall describes, as live objects.
    void ExpectHall() {
        DataProbe* hall = Probe("Hall");
        DataProbe* yard = Probe("Yard");
        // Door carries a DerivedDataProbe, found here through its base type; the cast gives null
        // if the loader made a plain DataProbe instead, and the assertion below then fails.
        auto* door = dynamic_cast<DerivedProbe*>(Probe("Hall/Door"));
        // A failed assertion leaves this function alone, not the test that called it. It has to
        // stand before the pointers are used below.
        ASSERT_TRUE(hall && yard && door);
        GameObject& h = hall->GetGameObject();
        EXPECT_EQ(h.Tag(), "Respawn");
        EXPECT_EQ(h.GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));
        // The angle is compared with a tolerance of 0.001, while position and scale must match
        // exactly.
        EXPECT_NEAR(h.GetTransform().LocalEulerAngles().y, 90, 1e-3);
        EXPECT_EQ(h.GetTransform().LocalScale(), engine::Vector3(2, 2, 2));
        EXPECT_EQ(hall->Count, 7);
        // The text 0.1 has to end as the float nearest to it. Comparing with the double 0.1 would
        // fail even for a correct load, since the two differ after widening.
        EXPECT_EQ(hall->Speed, 0.1f);
        EXPECT_EQ(hall->Label, "hall");
        EXPECT_TRUE(hall->Flag);
        EXPECT_EQ(hall->Offset, engine::Vector3(0.5f, 0, -1));
        EXPECT_EQ(hall->Steps, (std::vector<int>{1, 2, 3}));
        // Knob lies under the inactive Door, so both the loader's path lookup and FindLoaded must
        // reach below inactive objects.
        EXPECT_EQ(hall->Target.Get(), ObjectPath::FindLoaded("Hall/Door/Knob"));
        // Hall and Yard point at each other, so no order of creation would let both references be
        // resolved while the objects are being made one at a time.
        EXPECT_EQ(hall->Partner.Get(), yard);
        EXPECT_EQ(yard->Partner.Get(), hall);
        EXPECT_EQ(hall->Record.Level, 3);
        EXPECT_EQ(hall->Record.Label, "rec");
        // Rules out null first; otherwise two failed lookups would count as equal on the next
        // line.
        ASSERT_NE(hall->Config.Get(), nullptr);
        // Compares addresses, not contents: the field must hold the same shared asset that
        // Resources gives for this name, not a second copy of it.
        EXPECT_EQ(hall->Config.Get(), engine::Resources::Load<ProbeAsset>("Probe/Main").get());

        EXPECT_FALSE(door->GetGameObject().ActiveSelf());
        EXPECT_FALSE(door->Enabled());
        EXPECT_EQ(door->Extra, 4);
        EXPECT_EQ(door->Count, 2) << "a base field of a derived type";

        // The listeners reach their targets, in order, with their arguments.
        const int before = yard->Count;
        // Pokes for real, so this check leaves its mark: Yard's Count grows by 5 and Door's Label
        // becomes "poked". Taking Yard's count beforehand keeps the check independent of its
        // starting value. A test that compares saved text must do so before calling this function.
        hall->Poke();
        EXPECT_EQ(yard->Count, before + 5);
        EXPECT_EQ(door->Label, "poked");
    }
};

TEST_F(SceneFilesTest, LoadSetsEveryFieldAndReferenceBeforeAnyCreationMoment) {
    // No tick follows the load, so the journal read below shows that the Awake calls have already
    // run by the time Load returns.
    ASSERT_TRUE(SceneFiles::Load(folder_.Write("Hall.scene.json", kHall)));
    // A load can succeed and still have logged errors, so the log is checked apart from the
    // result.
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    // Hall's creation moment already sees Yard, which the file lists after it; the inactive Door has none.
    EXPECT_EQ(DataProbe::Journal(), (std::vector<std::string>{"Hall:Awake Count=7 Partner=Yard",
                                                              "Yard:Awake Count=0 Partner=Hall"}));
    ExpectHall();
}

TEST_F(SceneFilesTest, SavedSceneLoadsBackToTheSameObjectsFieldsAndReferences) {
    ASSERT_TRUE(SceneFiles::Load(folder_.Write("Hall.scene.json", kHall)));
    const auto file = folder_.Path() / "Saved.scene.json";
    ASSERT_TRUE(SceneFiles::Save(file));
    const std::string first = ReadText(file);
    // The comma is part of the search: it rules out a longer number such as 0.10000000149011612,
    // which is what the float 0.1 becomes when printed as a double.
    EXPECT_NE(first.find("\"Speed\": 0.1,"), std::string::npos) << "floats are written as they read";

    // Restarting between the save and the load makes the second half start from the file alone.
    // The scene is then saved over the same file, so `first` has to be read before this point.
    Restart();
    ASSERT_TRUE(SceneFiles::Load(file));
    ASSERT_TRUE(SceneFiles::Save(file));
    // Equal text after a full round trip shows that nothing was lost, added or reordered,
    // including fields that the shared check does not look at.
    EXPECT_EQ(ReadText(file), first);
    // Comes after the second save, because its poke changes Yard's Count and Door's Label, which
    // would then differ in the saved text.
    ExpectHall();
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

// Floats at the ends of their range are written so that they read back (the shortest text of the
// largest float, 3.4028235e+38, stands beyond it).
TEST_F(SceneFilesTest, FloatsAtTheirLimitsLoadBackAsTheyWere) {
    // Covers the largest magnitude with both signs, the smallest normal value and the smallest
    // denormal. The large ones risk being refused as out of range when read back, the small ones
    // risk turning into zero.
    for (const float value : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min()}) {
        SCOPED_TRACE(value);
        // Clears what the previous round left loaded, so that the lookup of Hall finds this
        // round's object.
        Restart();
        ASSERT_TRUE(SceneFiles::Load(folder_.Write("Hall.scene.json", kHall)));
        // Set on the live object rather than in the JSON, so the text under test is the one Save
        // produces.
        Probe("Hall")->Speed = value;
        const auto file = folder_.Path() / "Limits.scene.json";
        ASSERT_TRUE(SceneFiles::Save(file));
        Restart();
        ASSERT_TRUE(SceneFiles::Load(file));
        // Stops with a clear failure if the scene did not come back, instead of reading through
        // null on the next line.
        ASSERT_NE(Probe("Hall"), nullptr);
        // Exact equality on purpose: a neighbouring float, or a denormal flushed to zero, must
        // fail here.
        EXPECT_EQ(Probe("Hall")->Speed, value);
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(SceneFilesTest, ReferenceOutsideTheSavedSceneIsWrittenAsNoneWithAWarning) {
    GameObject* kept = GameObject::Create("Kept");
    // Has to happen before the scene is booted, so that Kept stays alive next to the scene without
    // belonging to it.
    GameObject::DontDestroyOnLoad(kept);
    Engine().Boot(SceneFiles::AddToBuildList(folder_.Write("Hall.scene.json", kHall)));
    Engine().Tick(0.02f);
    // Replaces the reference to Knob, which the scene could have written as a path, with one to an
    // object outside the scene.
    Probe("Hall")->Target = kept;
    const auto file = folder_.Path() / "Out.scene.json";
    // The save still succeeds: a reference that cannot be written costs a warning, not the file.
    ASSERT_TRUE(SceneFiles::Save(file));
    EXPECT_TRUE(log_.HasFragment(LogLevel::Warning, "a reference to 'Kept', which is not in the scene, is written as none"));
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("\"Target\": null"), std::string::npos);
    EXPECT_EQ(text.find("Kept"), std::string::npos) << "kept objects are not part of the scene";
}

TEST_F(SceneFilesTest, FailedSaveIsAnErrorAndKeepsTheFileThatWasThere) {
    const auto file = folder_.Write("Hall.scene.json", kHall);
    ASSERT_TRUE(SceneFiles::Load(file));
    // A directory with this name cannot be opened as a file, so the write fails on whatever
    // account the tests run under, which removing write permission would not ensure.
    std::filesystem::create_directory(folder_.Path() / "Hall.scene.json.partial");  // in the way of the write
    EXPECT_FALSE(SceneFiles::Save(file));
    EXPECT_TRUE(log_.Has(LogLevel::Error, "Scene file not saved: '" + file.string() + "': cannot be written"));
    // The earlier content must be intact byte for byte, so a save may not truncate the target
    // before the new text is complete.
    EXPECT_EQ(ReadText(file), kHall);

    // A second way to fail: the parent folder does not exist, and Save is not expected to create
    // it.
    EXPECT_FALSE(SceneFiles::Save(folder_.Path() / "missing" / "Hall.scene.json"));
    // One error per failed save, two in all; neither failure may be reported twice.
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
}

// Inherits the fixture so that the assets kHall names exist. The row's own change is then the one
// thing wrong with the scene, and the expected message cannot be hidden by a missing asset.
class SceneFileRefusal : public SceneFilesTest, public ::testing::WithParamInterface<Refusal> {};

// Each refusal is one error line naming the file, the object, the component and the field; nothing
// of the file is created and no creation moment runs.
TEST_P(SceneFileRefusal, NamesFileObjectAndFieldAndCreatesNothing) { ExpectRefused(kHall, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileRefusal,
    ::testing::Values(
        Refusal{"MalformedJson", "\"tag\": \"Respawn\",", "\"tag\": \"Respawn\",,",
                ": malformed JSON at line 4, column 39"},
        Refusal{"UnknownComponentType", "{\"type\": \"DataProbe\", \"fields\": {\"Partner\"",
                "{\"type\": \"Probe\", \"fields\": {\"Partner\"", ", object 'Yard', component Probe: unknown component type 'Probe'"},
        Refusal{"UnknownField", "\"Extra\": 4", "\"Extar\": 4",
                ", object 'Hall/Door', component DerivedDataProbe, field 'Extar': unknown field of DerivedDataProbe"},
        Refusal{"UnknownObjectMember", "\"scale\": [2, 2, 2]", "\"scael\": [2, 2, 2]",
                ", object 'Hall', field 'scael': unknown member of an object"},
        Refusal{"MissingReferenceTarget", "\"Target\": \"Hall/Door/Knob\"", "\"Target\": \"Hall/Knob\"",
                ", object 'Hall', component DataProbe, field 'Target': no object at path 'Hall/Knob'"},
        Refusal{"ReferenceToObjectWithoutTheComponent", "\"Partner\": \"Hall\"", "\"Partner\": \"Hall/Door/Knob\"",
                ", object 'Yard', component DataProbe, field 'Partner': object 'Hall/Door/Knob' has no DataProbe"},
        Refusal{"ListenerTargetMissing", "{\"target\": \"Yard\"", "{\"target\": \"Garden\"",
                ", object 'Hall', component DataProbe, field 'OnPoke': listener 0: no object at path 'Garden'"},
        Refusal{"ListenerOperationMissing", "\"operation\": \"Bump\"", "\"operation\": \"Jump\"",
                ", object 'Hall', component DataProbe, field 'OnPoke': listener 0: DataProbe has no operation 'Jump'"},
        Refusal{"ListenerArgumentOfAnotherKind", "\"argument\": \"poked\"", "\"argument\": true",
                ", object 'Hall', component DataProbe, field 'OnPoke': listener 1: DerivedDataProbe.SetLabel takes another "
                "kind of argument"},
        Refusal{"MissingAsset", "\"Config\": \"Probe/Main\"", "\"Config\": \"Probe/Gone\"",
                ", object 'Hall', component DataProbe, field 'Config': no DataProbeAsset asset named 'Probe/Gone'"},
        Refusal{"ValueOfTheWrongKind", "\"Count\": 7", "\"Count\": \"seven\"",
                ", object 'Hall', component DataProbe, field 'Count': expected an integer"},
        Refusal{"IntegerOutOfRange", "\"Count\": 7", "\"Count\": 4294967303",
                ", object 'Hall', component DataProbe, field 'Count': the integer 4294967303 is out of range"},
        Refusal{"FloatOutOfRange", "\"Speed\": 0.1", "\"Speed\": 1e300",
                ", object 'Hall', component DataProbe, field 'Speed': the number 1e+300 is out of range"},
        Refusal{"EnumerationOutOfRange", "\"Count\": 7", "\"Count\": 7, \"Mode\": 99",
                ", object 'Hall', component DataProbe, field 'Mode': the enumeration value 99 is out of range (0 to 2)"},
        Refusal{"EnumerationBeyondAnInt", "\"Count\": 7", "\"Count\": 7, \"Mode\": 1099511627776",
                ", object 'Hall', component DataProbe, field 'Mode': the enumeration value 1099511627776 is out of range"},
        Refusal{"NegativeEnumeration", "\"Count\": 7", "\"Count\": 7, \"Mode\": -1",
                ", object 'Hall', component DataProbe, field 'Mode': the enumeration value -1 is out of range"},
        Refusal{"BelowItsRange", "\"Count\": 7", "\"Count\": 7, \"Delay\": -0.5",
                ", object 'Hall', component DataProbe, field 'Delay': the value -0.5 is out of range (0 to 60)"},
        Refusal{"AboveItsRange", "\"Count\": 7", "\"Count\": 7, \"Delay\": 60.25",
                ", object 'Hall', component DataProbe, field 'Delay': the value 60.25 is out of range (0 to 60)"},
        Refusal{"ListItemOutOfItsRange", "\"Steps\": [1, 2, 3]", "\"Steps\": [1, 2, 3, 101]",
                ", object 'Hall', component DataProbe, field 'Steps': item 3: the value 101 is out of range (0 to 100)"},
        Refusal{"NumberTooLargeForADouble", "\"Speed\": 0.1", "\"Speed\": 1e400",
                ": malformed JSON at line 6, column 30: number overflow parsing '1e400'"},
        Refusal{"IntegerTooLargeForADouble", "\"Count\": 7", "\"Count\": " + std::string(400, '7'),
                ": malformed JSON at line 6, column 18: number overflow parsing '" + std::string(400, '7') + "'"},
        Refusal{"FieldOf50000NestedLists", "\"Steps\": [1, 2, 3]", "\"Steps\": " + std::string(50000, '[') + std::string(50000, ']'),
                ": nested deeper than 128 levels at line 6, column "},
        Refusal{"PositionBeyondAFloat", "\"position\": [1, 2, 3]", "\"position\": [1, 2e300, 3]",
                ", object 'Hall', field 'position': the number 2e+300 is out of range"},
        Refusal{"ListenerArgumentBeyondAnInt", "\"argument\": 5", "\"argument\": 1099511627776",
                ", object 'Hall', component DataProbe, field 'OnPoke': listener 0: the integer 1099511627776 is out of range"},
        Refusal{"BadRecordMember", "\"Level\": 3", "\"Levle\": 3",
                ", object 'Hall', component DataProbe, field 'Record': unknown field 'Levle' of DataProbeRecord"},
        Refusal{"GeneratorNoteNotAText", "\"generated\": \"by hand\"", "\"generated\": 3",
                ", field 'generated': expected a note"},
        Refusal{"UnnamedObject", "{\"name\": \"Knob\"}", "{\"tag\": \"Knob\"}",
                ", object 'Hall/Door/children[0]', field 'name': expected the object's name"},
        Refusal{"ObjectNameWithASlash", "{\"name\": \"Knob\"}", "{\"name\": \"Door/Knob\"}",
                ", object 'Hall/Door/children[0]', field 'name': an object's name may hold neither '/' nor a NUL character"},
        Refusal{"ObjectNameWithANul", "{\"name\": \"Knob\"}", "{\"name\": \"Kn\\u0000ob\"}",
                ", object 'Hall/Door/children[0]', field 'name': an object's name may hold neither '/' nor a NUL character"},
        Refusal{"SecondFieldsMember", "\"fields\": {\"Extra\": 4, \"Count\": 2}}", "\"fields\": {\"Extra\": 4, \"Count\": 2}, \"fields\": {}}",
                ": malformed JSON at line 13, column 107: the member \"fields\" is named twice in one object"},
        Refusal{"SecondComponentsList", "\"children\": [{\"name\": \"Knob\"}]}", "\"children\": [{\"name\": \"Knob\"}], \"components\": []}",
                ": malformed JSON at line 14, column 41: the member \"components\" is named twice in one object"},
        Refusal{"NameTwiceInAnEscapedForm", "{\"name\": \"Knob\"}", "{\"name\": \"Knob\", \"n\\u0061me\": \"Bell\"}",
                ": malformed JSON at line 14, column 39: the member \"name\" is named twice in one object"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

TEST_F(SceneFilesTest, ObjectsNestedTooDeeplyAreRefused) {
    std::string open, close;
    // Each round opens two levels, an object and its children list, so the file is about 6000
    // levels deep, far past the limit of 128.
    for (int i = 0; i < 3000; i++) {
        open += R"({"name": "o", "children": [)";
        close += "]}";
    }
    const auto file = folder_.Write("Deep.scene.json", R"({"objects": [)" + open + close + "]}");
    EXPECT_FALSE(SceneFiles::Load(file));
    // The column follows from the text: the opening takes 13 characters and 2 levels, and each
    // nested object takes 27 characters and 2 levels. After 63 of them the depth is 128 at column
    // 13 + 63 * 27 = 1714, so the next brace, at 1715, is one level too many.
    EXPECT_TRUE(log_.Has(LogLevel::Error,
                         "Scene file refused: '" + file.string() + "': nested deeper than 128 levels at line 1, column 1715"));
    EXPECT_TRUE(GameObject::AllObjects().empty());
}

// A refused scene keeps its place, so the scenes after it keep their build indices and load.
TEST_F(SceneFilesTest, BuildListKeepsTheScenesAfterARefusedOne) {
    // 1e400 is beyond a double, so this file already fails while its JSON is parsed.
    folder_.Write("Huge.scene.json", R"({"name": "Huge", "objects": [{"name": "A", "position": [1e400, 0, 0]}]})");
    folder_.Write("Empty.scene.json", R"({"objects": []})");
    const int first = SceneFiles::LoadBuildList(folder_.Path(), {"Huge", "Empty"});
    // Both names take an index although the first file was refused; dropping Huge would move Empty
    // to the index that belongs to Huge.
    EXPECT_EQ(engine::SceneManager::SceneCountInBuildSettings(), first + 2);
    EXPECT_EQ(engine::SceneManager::GetSceneByBuildIndex(first + 1).name, "Empty");
    EXPECT_TRUE(log_.HasFragment(LogLevel::Error, "Huge.scene.json': malformed JSON at line 1, column 57: number overflow"));
}

TEST_F(SceneFilesTest, BuildListNamesScenesByTheirFileAndReloadsThemOnEachLoad) {
    folder_.Write("Hall.scene.json", kHall);
    // This file has no "name" member, so the name expected below can come from the file name
    // alone.
    folder_.Write("Empty.scene.json", R"({"objects": []})");
    const int first = SceneFiles::LoadBuildList(folder_.Path(), {"Hall", "Empty"});
    EXPECT_EQ(engine::SceneManager::GetSceneByBuildIndex(first).name, "Hall");
    EXPECT_EQ(engine::SceneManager::GetSceneByBuildIndex(first + 1).name, "Empty");

    Engine().Boot(first);
    Engine().Tick(0.02f);
    ExpectHall();
    engine::SceneManager::LoadScene(first + 1);
    Engine().Tick(0.02f);
    Engine().Tick(0.02f);
    // The Empty scene has no objects, so a null here shows that Hall's objects went away with
    // their scene.
    EXPECT_EQ(Probe("Hall"), nullptr);
    engine::SceneManager::LoadScene(first);
    Engine().Tick(0.02f);
    // The same index must build the whole scene a second time, with references and listeners
    // leading to the new objects.
    ExpectHall();
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// A file read ahead (checked before the first frame) is not read again at its first load; the
// loads after read it anew.
TEST_F(SceneFilesTest, AFileReadAheadLoadsOnceFromWhatWasRead) {
    const std::filesystem::path file = folder_.Write("Hall.scene.json", kHall);
    SceneFiles::ReadAhead(file);
    const int index = SceneFiles::AddToBuildList(file);
    EXPECT_EQ(engine::SceneManager::GetSceneByBuildIndex(index).name, "Hall");
    // Overwrites the file after it was read ahead. From here the two sources differ, so what gets
    // loaded tells where it came from: a full Hall from the text read earlier, no objects from the
    // disk.
    folder_.Write("Hall.scene.json", R"({"name": "Hall", "objects": []})");
    Engine().Boot(index);
    Engine().Tick(0.02f);
    ExpectHall();
    // The text read ahead was used up by the first load, so this one must see the emptied file.
    engine::SceneManager::LoadScene(index);
    Engine().Tick(0.02f);
    Engine().Tick(0.02f);
    EXPECT_EQ(Probe("Hall"), nullptr);
    // A refused file is refused as Read refuses it, and keeps nothing.
    folder_.Write("Bad.scene.json", R"({"name": "Bad", "objects": [{"name": "A", "position": [1e400, 0, 0]}]})");
    // ReadAhead reports a bad file by throwing, where Load returns false and logs an error. The
    // check after it confirms that nothing was logged as well.
    EXPECT_THROW(SceneFiles::ReadAhead(folder_.Path() / "Bad.scene.json"), engine::DataFileError);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace datatest
