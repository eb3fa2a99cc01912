// The level's checklist and the one hint drawn under the crosshair: a hint that speaks of a step is
// drawn only while that step is the current one.
#include "game/gameplay/LevelSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "engine/ui/Text.h"
#include "tests/engine/storage/TempDataFolder.h"

using namespace engine;

namespace {

// The names of the hint labels drawn now.
std::vector<std::string> Drawn(const LevelSteps& steps) {
    // A label counts as drawn when its object is active in the hierarchy and its Text is enabled,
    // so hiding it either way takes it off this list. Comparing the whole list with one name
    // therefore also proves that no other hint is drawn.
    std::vector<std::string> drawn;
    for (const Ref<GameObject>& hint : steps.hints)
        if (hint && hint->ActiveInHierarchy() && hint->GetComponent<Text>()->Enabled()) drawn.push_back(hint->Name());
    return drawn;
}

}  // namespace

TEST(LevelSteps, AHintOfAStepIsDrawnOnlyWhileThatStepIsTheCurrentOne) {
    Engine engine;
    GameObject* door = GameObject::Create("Door");
    GameObject* lamp = GameObject::Create("Lamp");
    GameObject* canvas = GameObject::Create("Canvas");
    auto label = [&](const char* name) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetParent(&canvas->GetTransform());
        o->AddComponent<Text>()->text = name;
        return o;
    };
    GameObject* dropHint = label("DropHint");   // speaks of the second step, shown from the start
    GameObject* comingHint = label("Coming");   // speaks of no step
    GameObject* stepsObject = GameObject::Create("ObjectiveCanvas");
    auto* steps = stepsObject->AddComponent<LevelSteps>();
    // The last field is the hint's full path from the scene root, which is why the labels are
    // parented to Canvas before the steps run. "Coming" appears in no step, so it may be drawn
    // whenever no hint of the current step applies.
    steps->steps = {{"Open the door", "hidden", "Door", ""},
                    {"Drop the lamp", "hidden", "Lamp", "Canvas/DropHint"},
                    {"Win", "won", "", ""}};
    steps->hints = {dropHint, comingHint};
    engine.Step(1, 0.02f);
    ASSERT_EQ(steps->Current(), 0);
    EXPECT_EQ(Drawn(*steps), std::vector<std::string>{"Coming"}) << "the first listed hint is a step ahead";

    // Hiding the object named by a "hidden" step completes it. The following frame must run before
    // Current() moves on.
    door->SetActive(false);
    engine.Step(1, 0.02f);
    ASSERT_EQ(steps->Current(), 1);
    EXPECT_EQ(Drawn(*steps), std::vector<std::string>{"DropHint"}) << "its step is the current one";

    lamp->SetActive(false);
    engine.Step(1, 0.02f);
    ASSERT_EQ(steps->Current(), 2);
    EXPECT_EQ(Drawn(*steps), std::vector<std::string>{"Coming"}) << "its step is done";
}

TEST(LevelSteps, EveryLevelStartsWithAHintOfItsFirstStepOrOfNone) {
    const std::string content = std::string(THRONE_SOURCE_DIR) + "/content";
    for (int level = 1; level <= 6; level++) {
        SCOPED_TRACE("Level " + std::to_string(level));
        TempDataFolder data;
        Engine engine;
        // The folder list is static and does not belong to this round's engine. Clearing it first
        // makes content the one folder searched.
        Resources::ClearSearchFolders();
        Resources::AddSearchFolder(content);
        engine.Boot(SceneFiles::AddToBuildList(content + "/Level " + std::to_string(level) + ".scene.json"));
        engine.Step(2, 0.02f);
        const auto* steps = GameObject::FindObjectOfType<LevelSteps>();
        ASSERT_TRUE(steps);
        ASSERT_EQ(steps->Current(), 0);
        const GameObject* hint = steps->ShownHint();
        // Starts at 1 because a hint of the first step is allowed. A level with no hint, or a step
        // with an empty hint path, passes as well.
        for (size_t i = 1; i < steps->steps.size(); i++)
            if (hint && !steps->steps[i].hint.empty()) EXPECT_NE(hint->Path(), steps->steps[i].hint) << "a later step's hint";
        Resources::ClearSearchFolders();
    }
}
