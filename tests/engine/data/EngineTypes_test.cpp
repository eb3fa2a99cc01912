// The engine's own components as scene files see them: registered, creatable by type name, their
// designer values written and read back unchanged, their operations callable from listeners.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/data/DesignerFields.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/SceneFiles.h"
#include "engine/data/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "tests/engine/data/DataFixture.h"

namespace datatest {
namespace {

using engine::ArgumentKind;
using engine::GameObject;
using engine::LogLevel;
using engine::TypeRegistry;

// One row of the table below. The name is the registered type name, and the scene test also uses
// it as the object's name.
struct EngineType {
    const char* name;
    std::vector<std::pair<const char*, ArgumentKind>> operations;  // some that listeners call
};

// Two tests walk this table, so a new row is checked for registration and for creation from a
// scene file. An empty operation list leaves just those checks. Animation lists Play twice because
// it has one overload without an argument and one taking a string.
const std::vector<EngineType> kEngineTypes = {
    {"Text", {}},
    {"Image", {}},
    {"RawImage", {}},
    {"Button", {{"Click", ArgumentKind::None}}},
    {"Slider", {{"SetValue", ArgumentKind::Float}}},
    {"Canvas", {}},
    {"CanvasGroup", {}},
    {"RectTransform", {}},
    {"Animation",
     {{"Play", ArgumentKind::None}, {"Play", ArgumentKind::String}, {"CrossFade", ArgumentKind::String},
      {"Stop", ArgumentKind::None}}},
    {"Animator", {{"Play", ArgumentKind::String}, {"SetTrigger", ArgumentKind::String}}},
    {"AudioSource", {{"Play", ArgumentKind::None}, {"Stop", ArgumentKind::None}}},
    {"AudioListener", {}},
    {"Camera", {}},
    {"Light", {}},
    {"BoxCollider", {{"SetTrigger", ArgumentKind::Bool}}},
    {"SphereCollider", {{"SetTrigger", ArgumentKind::Bool}}},
    {"CapsuleCollider", {{"SetTrigger", ArgumentKind::Bool}}},
    {"MeshCollider", {{"SetTrigger", ArgumentKind::Bool}}},
    {"Rigidbody", {{"SetKinematic", ArgumentKind::Bool}, {"SetUseGravity", ArgumentKind::Bool}, {"WakeUp", ArgumentKind::None}}},
    {"NavMeshAgent", {{"SetIsStopped", ArgumentKind::Bool}, {"ResetPath", ArgumentKind::None}}},
    {"NavigationArea", {}},
    {"MeshFilter", {}},
    {"MeshRenderer", {}},
};

using EngineTypesTest = DataTest;

TEST_F(EngineTypesTest, EveryEngineComponentIsRegisteredWithItsOperations) {
    for (const EngineType& t : kEngineTypes) {
        SCOPED_TRACE(t.name);
        const engine::TypeInfo* info = TypeRegistry::Find(t.name);
        // Asserted, not expected, because info is dereferenced next; a missing type therefore also
        // ends the test for the rows after it.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->category, engine::TypeCategory::Component);
        EXPECT_TRUE(info->addTo && info->create) << "scene files can create it";
        for (const auto& [operation, kind] : t.operations) {
            // A fresh argument stands for ArgumentKind::None. A kind without a branch here would
            // also be matched as None, so a row using a new kind needs its own line. The values
            // 1.0f, true and "x" matter only for their kind.
            engine::OperationArgument arg;
            if (kind == ArgumentKind::Float) arg = 1.0f;
            if (kind == ArgumentKind::Bool) arg = true;
            if (kind == ArgumentKind::String) arg = std::string("x");
            const engine::OperationInfo* op = info->MatchOperation(operation, arg);
            ASSERT_NE(op, nullptr) << operation;
            EXPECT_EQ(op->argument, kind) << operation;
        }
    }
}

// What a fresh component writes, a fresh component reads, and then writes the same again: no
// designer value is lost or refused on its way through a file.
TEST_F(EngineTypesTest, DefaultValuesOfEveryRegisteredComponentSurviveAFile) {
    // Walks the registry instead of the table, so the probes registered for these tests take part
    // too. Types that cannot be created on their own are skipped.
    for (const engine::TypeInfo* info : TypeRegistry::All()) {
        if (info->category != engine::TypeCategory::Component || !info->create) continue;
        SCOPED_TRACE(info->name);
        engine::NoReferences ctx;
        auto written = info->create();
        const nlohmann::ordered_json values = engine::DesignerFields::Write(*info, *written, ctx);
        auto read = info->create();
        // Going through dump and parse puts the values through real text, as a file would. The
        // parsed json sorts its keys while the written one keeps its order, so reading must not
        // depend on the order of the fields.
        ASSERT_NO_THROW(engine::DesignerFields::Read(*info, *read, nlohmann::json::parse(values.dump()), ctx));
        // Comparing two written forms avoids needing an equality operator on each component. A
        // field that Write leaves out goes unnoticed here, as it is missing from both sides.
        EXPECT_EQ(engine::DesignerFields::Write(*info, *read, ctx), values);
    }
}

TEST_F(EngineTypesTest, SceneFileCreatesEachEngineComponentByName) {
    nlohmann::json objects = nlohmann::json::array();
    // For "Text" this adds {"name": "Text", "components": [{"type": "Text"}]}. No fields are
    // given, so each component starts with its default values.
    for (const EngineType& t : kEngineTypes)
        objects.push_back({{"name", t.name}, {"components", nlohmann::json::array({{{"type", t.name}}})}});
    const auto file = folder_.Write("All.scene.json", nlohmann::json{{"name", "All"}, {"objects", objects}}.dump());
    ASSERT_TRUE(engine::SceneFiles::Load(file));
    // Stepping before the checks means that an error logged while the new components run also
    // fails the error count at the end.
    Engine().Step(3);
    for (const EngineType& t : kEngineTypes) {
        GameObject* o = engine::ObjectPath::FindLoaded(t.name);
        ASSERT_NE(o, nullptr) << t.name;
        // Exactly one: creating a component from a file must not bring others along. The next line
        // relies on it, since it looks at the front component.
        ASSERT_EQ(o->Components().size(), 1u) << t.name;
        // typeid on the dereferenced pointer yields the object's real class, so a component
        // created as some other type would show up under the wrong name.
        EXPECT_EQ(TypeRegistry::NameOf(typeid(*o->Components().front())), t.name);
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// Listeners pick the operation of a name by the kind of their argument, and whole numbers serve
// where a float is expected.
TEST_F(EngineTypesTest, ListenersChooseOverloadsByArgumentKind) {
    // The two buttons are named after the clip they start. "Walk" passes a string and so picks
    // Play with a clip name; "Idle" passes nothing and picks the Play without an argument, which
    // uses the component's own clip. Automatic play is off so that the first check finds the
    // animation still, and maxValue 10 leaves room for the 7.
    const auto file = folder_.Write("Menu.scene.json", R"({"objects": [
      {"name": "King", "components": [
        {"type": "Animation", "fields": {"clip": "Idle", "playAutomatically": false,
          "clips": [{"name": "Idle"}, {"name": "Walk"}]}},
        {"type": "Slider", "fields": {"maxValue": 10}}]},
      {"name": "Walk", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "King", "component": "Animation", "operation": "Play", "argument": "Walk"},
        {"target": "King", "component": "Slider", "operation": "SetValue", "argument": 7}]}}]},
      {"name": "Idle", "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "King", "component": "Animation", "operation": "Play"}]}}]}
    ]})");
    ASSERT_TRUE(engine::SceneFiles::Load(file));
    GameObject* king = engine::ObjectPath::FindLoaded("King");
    auto* animation = king->GetComponent<engine::Animation>();
    EXPECT_FALSE(animation->isPlaying());

    // One click runs both listeners of the button: the animation starts "Walk" and the slider goes
    // to 7, given as a whole number in the file and read back as 7.0f.
    engine::ObjectPath::FindLoaded("Walk")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(animation->IsPlaying("Walk"));
    EXPECT_EQ(king->GetComponent<engine::Slider>()->Value(), 7.0f);
    engine::ObjectPath::FindLoaded("Idle")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(animation->IsPlaying("Idle"));

    // Play exists, but neither overload takes a number, so 3 is refused for its kind. Jump below
    // fails earlier, on its name. Both calls return false and log an error that tells the two
    // cases apart.
    EXPECT_FALSE(TypeRegistry::Call(*animation, "Play", 3));
    EXPECT_TRUE(log_.Has(LogLevel::Error, "Cannot call Animation.Play(): wrong argument kind"));
    EXPECT_FALSE(TypeRegistry::Call(*animation, "Jump"));
    EXPECT_TRUE(log_.Has(LogLevel::Error, "Cannot call Animation.Jump(): no such operation"));
}

}  // namespace
}  // namespace datatest
