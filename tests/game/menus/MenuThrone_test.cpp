// The menu's king sits on the throne of the room behind the menu, and stands before it in the shop.
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/menus/MenuThrone.h"

using namespace engine;

TEST(MenuThrone, TheShownKingSitsOnTheThroneAndStandsBeforeItWhileTheShopIsOpen) {
    Engine engine;
    GameObject* seat = GameObject::Create("Seat");
    seat->GetTransform().SetPositionAndRotation({0, 0.5f, 4.6f}, math::Euler(0, 180, 0));
    GameObject* shop = GameObject::Create("Shop");
    shop->SetActive(false);
    GameObject* characters = GameObject::Create("Characters");
    characters->GetTransform().SetPosition({0, 0, 3});
    MenuThrone* throne = characters->AddComponent<MenuThrone>();
    throne->seat = seat;
    throne->shop = shop;
    std::vector<Animation*> kings;
    for (int i = 0; i < 2; i++) {
        GameObject* king = GameObject::Create("King" + std::to_string(i), characters);
        Animation* a = king->AddComponent<Animation>();
        a->playAutomatically = false;
        for (const char* name : {"Sitting", "Standing"}) {
            AnimationClipInfo clip;
            clip.name = name;
            clip.loop = true;
            a->clips.push_back(clip);
        }
        king->SetActive(i == 0);
        kings.push_back(a);
    }
    const Transform& t = characters->GetTransform();
    engine.Step(2, 0.02f);
    EXPECT_TRUE(throne->Seated());
    EXPECT_EQ(t.Position(), seat->GetTransform().Position());
    EXPECT_TRUE(kings[0]->IsPlaying("Sitting"));

    // The shop opens and shows the other king: he stands where the characters were placed.
    shop->SetActive(true);
    kings[0]->GetGameObject().SetActive(false);
    kings[1]->GetGameObject().SetActive(true);
    engine.Step(2, 0.02f);
    EXPECT_FALSE(throne->Seated());
    EXPECT_EQ(t.Position(), Vector3(0, 0, 3));
    EXPECT_TRUE(kings[1]->IsPlaying("Standing"));

    // Closed again: the king chosen there sits down.
    shop->SetActive(false);
    engine.Step(2, 0.02f);
    EXPECT_EQ(t.Position(), seat->GetTransform().Position());
    EXPECT_TRUE(kings[1]->IsPlaying("Sitting"));
}
