// How the product's scenes move and sit their characters and props, checked as they ship: a clip
// curve that names a part its object does not have moves nothing (the engine skips it quietly),
// a clip the game plays that moves nothing leaves a figure standing stiff, and a seat that faces
// into its throne sits the king with his nose to the back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"
#include "tests/engine/storage/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

const fs::path kContent = fs::path(THRONE_SOURCE_DIR) / "content";

const std::set<std::string> kProperties = {
    "localPosition.x",    "localPosition.y",    "localPosition.z", "localEulerAngles.x", "localEulerAngles.y",
    "localEulerAngles.z", "localScale.x",       "localScale.y",    "localScale.z"};

// Loads each scene of the build list in turn and hands it to check.
template <class Check>
void ForEachScene(const std::vector<std::string>& scenes, Check check, engine::Engine** running = nullptr) {
    std::vector<std::string> names;
    for (const auto& name : engine::JsonFile::Read(kContent / "BuildList.json")) names.push_back(name);
    engine::Resources::AddSearchFolder(kContent);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        const auto at = std::find(names.begin(), names.end(), scene);
        ASSERT_NE(at, names.end());
        engine::TempDataFolder data;
        {
            engine::Engine engine;
            engine::SceneFiles::LoadBuildList(kContent, names);
            engine.Boot(static_cast<int>(at - names.begin()));
            engine.Tick(0.02f);
            if (running) *running = &engine;
            check();
        }
        RigidbodyFirstPersonController::PlayerContOff = 0;
    }
}

const std::vector<std::string> kMovingScenes = {"MainMenu", "Level 1", "Level 2", "Level 3",
                                                "Level 4",  "Level 5", "Level 6", "Ending"};

TEST(ProductLooks, EveryClipCurveMovesAPartItsObjectHas) {
    ForEachScene(kMovingScenes, [] {
        int curves = 0;
        for (const engine::Animation* animation : GameObject::FindObjectsOfType<engine::Animation>(true))
            for (const engine::AnimationClipInfo& clip : animation->clips)
                for (const engine::AnimationCurveBinding& b : clip.curves) {
                    const std::string where = animation->GetGameObject().Path() + " '" + clip.name + "' " + b.path;
                    EXPECT_TRUE(b.path.empty() || animation->GetTransform().Find(b.path)) << where << ": no such part";
                    EXPECT_TRUE(kProperties.count(b.property)) << where << ": " << b.property;
                    EXPECT_FALSE(b.curve.keys.empty()) << where;
                    curves++;
                }
        EXPECT_GT(curves, 0);
    });
}

// The clips the game plays on each kind of figure, by name, each moving some of its parts.
TEST(ProductLooks, TheClipsTheGamePlaysMoveTheFiguresTheyArePlayedOn) {
    const struct {
        std::string scene, figure;
        std::vector<std::string> clips;
    } figures[] = {
        {"Level 1", "King0", {"Mutant Walking", "Sitting", "Laughing", "Falling Flat Impact", "Joyful Jump", "Terrified", "KnockOut"}},
        {"Level 3", "Enemies", {"Grab"}},
        {"Level 4", "Soldier1", {"KnightRunning", "Standing"}},
        {"Level 5", "Knight/Figure", {"Attack"}},
        {"Level 6", "CageDoor", {"Open"}},
        {"MainMenu", "Characters/King0", {"Sitting", "Standing"}},
    };
    for (const auto& f : figures)
        ForEachScene({f.scene}, [&] {
            const size_t slash = f.figure.find('/');
            GameObject* root = GameObject::Find(f.figure.substr(0, slash));
            ASSERT_NE(root, nullptr) << f.figure;
            engine::Transform* t = slash == std::string::npos ? &root->GetTransform()
                                                              : root->GetTransform().Find(f.figure.substr(slash + 1));
            ASSERT_NE(t, nullptr) << f.figure;
            const auto* animation = t->GetGameObject().GetComponent<engine::Animation>();
            ASSERT_NE(animation, nullptr) << f.figure;
            for (const std::string& name : f.clips) {
                const engine::AnimationClipInfo* clip = animation->FindClip(name);
                ASSERT_NE(clip, nullptr) << f.figure << " has no clip '" << name << "'";
                EXPECT_FALSE(clip->curves.empty()) << f.figure << " '" << name << "' moves nothing";
            }
        });
}

// The king is put on a throne's seat pose (its second child) with its rotation: it must look out
// of the throne, away from its back, wherever the throne faces.
TEST(ProductLooks, EveryThroneSeatsTheKingFacingOutOfIt) {
    ForEachScene({"MainMenu", "Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Level 6"}, [] {
        GameObject* throne = GameObject::Find("Throne");
        ASSERT_NE(throne, nullptr);
        const engine::Transform& seat = throne->GetTransform().GetChild(1);
        const engine::Transform* back = throne->GetTransform().Find("Back");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(seat.GetGameObject().Name(), "Seat");
        const engine::Vector3 out = seat.Position() - back->Position();
        EXPECT_GT(glm::dot(seat.Forward(), glm::normalize(engine::Vector3(out.x, 0, out.z))), 0.99f);
    });
}

// Level 4's bell, rung through the level's own pick-up: it swings to and fro while it sounds
// (7 s), then dies away and hangs as it did.
TEST(ProductLooks, TheRungBellSwingsWhileItSoundsThenHangsStill) {
    engine::Engine* engine = nullptr;
    ForEachScene({"Level 4"}, [&] {
        GameObject* bell = GameObject::Find("bell");
        ASSERT_NE(bell, nullptr);
        const engine::Quaternion rest = bell->GetTransform().Rotation();
        auto tilt = [&] { return glm::degrees(glm::angle(glm::inverse(rest) * bell->GetTransform().Rotation())); };
        PlayerPosition& level = *GameObject::FindObjectOfType<PlayerPosition>();
        level.getHit = bell;
        level.PickUpBtn();
        float widest = 0, latest = 0;
        for (int frame = 0; frame < 340; frame++) {
            engine->Step(1, 0.02f);
            widest = std::max(widest, tilt());
            if (frame >= 290) latest = std::max(latest, tilt());
        }
        EXPECT_GT(widest, 10.0f) << "seen to swing";
        EXPECT_GT(latest, 5.0f) << "still swinging in its seventh second";
        engine->Step(250, 0.02f);
        EXPECT_LT(tilt(), 0.01f) << "hangs still again";
    }, &engine);
}

// Props that turn where they wait, from when they are switched on: the golden keys, and the
// portal's swirl once the portal opens.
TEST(ProductLooks, KeysAndThePortalsSwirlTurn) {
    engine::Engine* engine = nullptr;
    const struct {
        std::string scene, prop, part;
        bool switchOn;
    } props[] = {{"Level 2", "Key", "Model", false}, {"Level 3", "Portal5", "Swirl", true}};
    for (const auto& p : props)
        ForEachScene({p.scene}, [&] {
            GameObject* prop = nullptr;
            for (GameObject* o : GameObject::AllObjects())
                if (o->Name() == p.prop) prop = o;
            ASSERT_NE(prop, nullptr) << p.prop;
            if (p.switchOn) prop->SetActive(true);
            const engine::Transform* part = prop->GetTransform().Find(p.part);
            ASSERT_NE(part, nullptr) << p.part;
            const engine::Quaternion before = part->LocalRotation();
            engine->Step(10, 0.02f);
            EXPECT_GT(glm::degrees(glm::angle(glm::inverse(before) * part->LocalRotation())), 10.0f) << p.prop;
        }, &engine);
}

// Level 4's soldiers, sent off as the bell level sends them to their king, march while they go and
// stand once they have got there.
TEST(ProductLooks, TheSoldiersMarchWhileTheyGoAndStandWhereTheyStop) {
    engine::Engine* engine = nullptr;
    ForEachScene({"Level 4"}, [&] {
        GameObject* soldier = GameObject::Find("Soldier1");
        ASSERT_NE(soldier, nullptr);
        auto* agent = soldier->GetComponent<engine::NavMeshAgent>();
        auto* animation = soldier->GetComponent<engine::Animation>();
        ASSERT_TRUE(agent && animation);
        engine->Step(5, 0.02f);
        EXPECT_FALSE(animation->isPlaying()) << "waiting for the call, he stands as placed";
        const engine::Vector3 from = soldier->GetTransform().Position();
        ASSERT_TRUE(agent->SetDestination(from + engine::Vector3(-4, 0, 0)));
        animation->CrossFade("KnightRunning");
        engine->Step(50, 0.02f);
        EXPECT_TRUE(animation->IsPlaying("KnightRunning")) << "on his way";
        engine->Step(150, 0.02f);
        EXPECT_LT(glm::distance(soldier->GetTransform().Position(), from + engine::Vector3(-4, 0, 0)), 1.0f);
        EXPECT_TRUE(animation->IsPlaying("Standing")) << "there, he stands";
    }, &engine);
}

}  // namespace
