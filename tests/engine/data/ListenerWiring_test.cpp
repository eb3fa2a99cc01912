/*
 * Loads a scene whose one event carries four listeners, pokes it, and checks that each listener
 * hit its target with its argument. The same scene text feeds the later tests: one destroys an
 * object that listeners refer to, one calls operations directly with arguments of the wrong type.
 * A table of one-fragment edits then shows which message a bad listener gets at load. Expected
 * listener lists are taken from the scene text itself, so changing that text, or the order of its
 * listeners, also changes the indices and edits used further down.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/SceneFiles.h"
#include "engine/data/TypeRegistry.h"
#include "tests/engine/data/DataFixture.h"

namespace datatest {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::ObjectPath;
using engine::SceneFiles;

// Listeners on an object itself (SetActive), on a component's enabled switch (SetEnabled, shared
// by every component type) and with object arguments: an object (Follow takes GameObject*) and a
// component of an object named after its owner in the file (Pair takes DataProbe&).
constexpr const char* kWiring = R"({
  "name": "Wiring",
  "objects": [
    {"name": "Hall", "components": [{"type": "DataProbe", "fields": {"OnPoke": [
       {"target": "Hall/Panel", "component": "GameObject", "operation": "SetActive", "argument": false},
       {"target": "Yard", "component": "DataProbe", "operation": "SetEnabled", "argument": false},
       {"target": "Hall", "component": "DataProbe", "operation": "Follow", "argument": {"object": "Yard"}},
       {"target": "Hall", "component": "DataProbe", "operation": "Pair",
        "argument": {"object": "Yard", "component": "DataProbe"}}]}}],
     "children": [{"name": "Panel"}]},
    {"name": "Yard", "components": [{"type": "DataProbe"}]}
  ]
})";

class ListenerWiringTest : public DataTest {
protected:
    // The path must name a loaded object, because the lookup result is used unchecked. An object
    // without a DataProbe gives null, which the callers can still assert on.
    static DataProbe* Probe(const std::string& path) { return ObjectPath::FindLoaded(path)->GetComponent<DataProbe>(); }

    // Hall's listeners as a scene file holds them.
    static nlohmann::json HallListeners(const std::string& sceneText) {
        // The indices follow the layout of kWiring: Hall has to stay the first object and
        // DataProbe its first component, in the source text and in saved text alike.
        return nlohmann::json::parse(sceneText)["objects"][0]["components"][0]["fields"]["OnPoke"];
    }

    // Pokes Hall and checks that every listener of kWiring reached its target with its argument.
    void ExpectWiringWorks() {
        // Needs a scene in its starting state, with Panel active and Yard's probe enabled. One
        // poke uses that state up, so a second call has to be preceded by switching both back on.
        DataProbe* hall = Probe("Hall");
        DataProbe* yard = Probe("Yard");
        GameObject* panel = ObjectPath::FindLoaded("Hall/Panel");
        ASSERT_TRUE(hall && yard && panel);
        // Without this check, the two false results after the poke could come from a scene that
        // was already switched off.
        ASSERT_TRUE(panel->ActiveSelf() && yard->Enabled());
        hall->Poke();
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_FALSE(yard->Enabled());
        EXPECT_EQ(hall->Target.Get(), &yard->GetGameObject());
        EXPECT_EQ(hall->Partner.Get(), yard);
        // Pair runs after Follow, yet Follow's line is still the last one, so Pair leaves no
        // journal line and is checked through Partner instead.
        EXPECT_EQ(DataProbe::Journal().back(), "Follow:Yard");
    }
};

// The scene is poked before it is saved, so the file must keep the listeners unchanged although
// the objects they act on have changed state.
TEST_F(ListenerWiringTest, ObjectTargetsEnabledSwitchAndObjectArgumentsSurviveASaveAndReload) {
    ASSERT_TRUE(SceneFiles::Load(folder_.Write("Wiring.scene.json", kWiring)));
    ExpectWiringWorks();

    const auto file = folder_.Path() / "Saved.scene.json";
    ASSERT_TRUE(SceneFiles::Save(file));
    const std::string first = ReadText(file);
    // Compared as parsed JSON, so spacing and the order of members in an object do not matter, but
    // the order of the listeners does.
    EXPECT_EQ(HallListeners(first), HallListeners(kWiring));

    Restart();
    ASSERT_TRUE(SceneFiles::Load(file));
    ASSERT_TRUE(SceneFiles::Save(file));
    // Here the comparison is on the text: loading a saved file and saving it again must reproduce
    // it exactly, or scene files would change on every save.
    EXPECT_EQ(ReadText(file), first);
    // The saved scene holds the state after the poke: bring it back before poking again.
    ObjectPath::FindLoaded("Hall/Panel")->SetActive(true);
    // The poke also switched this probe off, and the saved file kept that. ExpectWiringWorks would
    // stop at its opening assertions otherwise.
    Probe("Yard")->SetEnabled(true);
    ExpectWiringWorks();
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

// Yard plays two parts in kWiring: target of listener 1, and argument of listeners 2 and 3.
// Destroying it therefore covers a lost target and a lost argument at once.
TEST_F(ListenerWiringTest, ADestroyedArgumentReadsAsNoneAndIsSavedAsNone) {
    ASSERT_TRUE(SceneFiles::Load(folder_.Write("Wiring.scene.json", kWiring)));
    DataProbe* hall = Probe("Hall");
    // Partner starts as none here, so the null check after the poke shows that the refused Pair
    // call did not assign anything.
    hall->Partner = nullptr;
    GameObject::DestroyImmediate(ObjectPath::FindLoaded("Yard"));

    hall->Poke();
    EXPECT_EQ(DataProbe::Journal().back(), "Follow:none") << "a pointer parameter gets none";
    EXPECT_EQ(hall->Partner.Get(), nullptr);
    EXPECT_TRUE(log_.Has(LogLevel::Error, "Cannot call DataProbe.Pair(): no DataProbe given"))
        << "a reference parameter refuses none";
    EXPECT_FALSE(ObjectPath::FindLoaded("Hall/Panel")->ActiveSelf()) << "the other listeners still ran";

    // None stays an object argument, so the listeners still match their operations when read back.
    const auto file = folder_.Path() / "Saved.scene.json";
    ASSERT_TRUE(SceneFiles::Save(file));
    nlohmann::json expected = HallListeners(kWiring);
    // Erasing moves the later listeners down by one: Follow goes from index 2 to 1 and Pair from 3
    // to 2, which are the indices the next line uses.
    expected.erase(1);  // its target, Yard, is gone
    // The whole argument is replaced, so Pair's "component" member is expected to disappear too,
    // leaving just an object member that holds null.
    expected[1]["argument"] = expected[2]["argument"] = {{"object", nullptr}};
    EXPECT_EQ(HallListeners(ReadText(file)), expected);
    Restart();
    EXPECT_TRUE(SceneFiles::Load(file));
    EXPECT_EQ(Probe("Hall")->OnPoke.GetPersistentEventCount(), 3) << "the listener on the destroyed Yard is gone";
}

// Calls go straight to the type registry, without a listener. A refused call returns false and
// logs an error, and the two refusals differ in how far the argument gets.
TEST_F(ListenerWiringTest, ACallWithAnArgumentOfAnotherTypeIsRefused) {
    ASSERT_TRUE(SceneFiles::Load(folder_.Write("Wiring.scene.json", kWiring)));
    DataProbe* hall = Probe("Hall");
    GameObject* panel = ObjectPath::FindLoaded("Hall/Panel");
    // Panel is an object reference, so its kind fits Pair and the call fails on the type it refers
    // to. The integer given to Follow below already fails on its kind.
    EXPECT_FALSE(engine::TypeRegistry::Call(*hall, "Pair", engine::Ref<engine::Object>(panel)));
    EXPECT_TRUE(log_.Has(LogLevel::Error, "Cannot call DataProbe.Pair(): its argument is not a DataProbe"));
    EXPECT_FALSE(engine::TypeRegistry::Call(*hall, "Follow", 3));
    EXPECT_TRUE(log_.Has(LogLevel::Error, "Cannot call DataProbe.Follow(): wrong argument kind"));
    // The accepted call shows that the refusals come from the arguments and not from calling by
    // name.
    EXPECT_TRUE(engine::TypeRegistry::Call(*panel, "SetActive", false));
    EXPECT_FALSE(panel->ActiveSelf());
}

class ListenerWiringRefusal : public ListenerWiringTest, public ::testing::WithParamInterface<Refusal> {};

// Every row edits kWiring, which loads without errors when left alone, so the edit is the reason
// for the refusal.
TEST_P(ListenerWiringRefusal, NamesFileObjectAndFieldAndCreatesNothing) { ExpectRefused(kWiring, GetParam()); }

// The part of the message that the rows share. The file comes before it, and the listener's number
// and the reason follow.
const std::string kOnPoke = ", object 'Hall', component DataProbe, field 'OnPoke': ";

// Each row holds a test name, a fragment of kWiring, its replacement and the expected message. The
// fragments must match kWiring character for character, and each occurs there once. For example,
// {"object": "Yard"} with its closing brace matches only Follow's argument, since Pair's goes on
// with a component. Listener numbers count from 0 in file order, so editing Follow reports
// listener 2.
INSTANTIATE_TEST_SUITE_P(
    Table, ListenerWiringRefusal,
    ::testing::Values(
        Refusal{"ObjectTargetMissing", R"("Hall/Panel", "component": "GameObject")", R"("Hall/Door", "component": "GameObject")",
                kOnPoke + "listener 0: no object at path 'Hall/Door'"},
        Refusal{"ObjectOperationMissing", R"("operation": "SetActive")", R"("operation": "SetEnabled")",
                kOnPoke + "listener 0: GameObject has no operation 'SetEnabled'"},
        Refusal{"EnabledSwitchWithoutATruthValue", R"("SetEnabled", "argument": false)", R"("SetEnabled", "argument": 1)",
                kOnPoke + "listener 1: DataProbe.SetEnabled takes another kind of argument"},
        Refusal{"ArgumentObjectMissing", R"({"object": "Yard"})", R"({"object": "Garden"})",
                kOnPoke + "listener 2: argument: no object at path 'Garden'"},
        Refusal{"ArgumentObjectWithoutTheComponent", R"({"object": "Yard", "component")", R"({"object": "Hall/Panel", "component")",
                kOnPoke + "listener 3: argument: object 'Hall/Panel' has no DataProbe"},
        Refusal{"ArgumentOfAnotherType", R"({"object": "Yard", "component": "DataProbe"})", R"({"object": "Yard"})",
                kOnPoke + "listener 3: DataProbe.Pair takes a DataProbe argument"},
        Refusal{"ArgumentComponentTypeUnknown", R"("component": "DataProbe"})", R"("component": "Probe"})",
                kOnPoke + "listener 3: unknown component type 'Probe'"},
        Refusal{"ObjectArgumentForAnIntegerOperation", R"("operation": "Follow")", R"("operation": "Bump")",
                kOnPoke + "listener 2: DataProbe.Bump takes another kind of argument"},
        Refusal{"UnknownMemberOfAnObjectArgument", R"({"object": "Yard"})", R"({"path": "Yard"})",
                kOnPoke + "listener 2: unknown member 'path' of an object argument"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace datatest
