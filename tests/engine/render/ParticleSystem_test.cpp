#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

struct ParticleSystemTest : ::testing::Test {
    Engine engine;

    void SetUp() override {
        engine.Settings().screenWidth = 800;
        engine.Settings().screenHeight = 600;
    }

    // A system that does not start by itself, on a new object at position.
    static ParticleSystem* Make(const std::string& name, Vector3 position = {0, 0, 0}, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->GetTransform().SetPosition(position);
        auto* p = o->AddComponent<ParticleSystem>();
        p->Stop();
        return p;
    }
};

// A looping fire: rate a second while it plays, capped at its most, each gone after its lifetime;
// stopped, the live ones finish. Its store is grown once: a running system does not allocate.
TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsMostAndEachLivesItsLifetimeWithoutGrowing) {
    ParticleSystem* fire = Make("Fire");
    fire->rate = 50;
    fire->lifetime = 1;
    fire->lifetimeSpread = 0;
    fire->maxParticles = 20;
    fire->Play();
    engine.Step(10, 0.02f);  // 0.2 s: 10 due
    EXPECT_EQ(fire->Particles().size(), 10u);
    const Particle* store = fire->Particles().data();
    const size_t capacity = fire->Particles().capacity();
    EXPECT_GE(capacity, 20u);
    engine.Step(25, 0.02f);  // 0.7 s: 35 due, none out yet, but at most 20
    EXPECT_EQ(fire->Particles().size(), 20u);
    EXPECT_EQ(fire->Particles().data(), store);
    EXPECT_EQ(fire->Particles().capacity(), capacity);
    fire->Stop();
    engine.Step(25, 0.02f);  // 1.2 s: those of the first 0.2 s are out, the rest burn on
    EXPECT_GT(fire->Particles().size(), 0u);
    EXPECT_LT(fire->Particles().size(), 20u);
    engine.Step(11, 0.02f);  // a second after the last one started: all out
    EXPECT_TRUE(fire->Particles().empty());
    EXPECT_FALSE(fire->IsPlaying());
}

// A burst: all at once when it starts, then no more once its duration is over; each flies along
// the object's up, falls under gravity and goes from the start size and colour to the end ones.
TEST_F(ParticleSystemTest, ABurstFliesUpFallsAndFadesFromItsStartLookToItsEnd) {
    ParticleSystem* coins = Make("Coins", {1, 2, 3});
    coins->looping = false;
    coins->duration = 0.1f;
    coins->rate = 0;
    coins->burst = 8;
    coins->spread = 0;
    coins->speed = 10;
    coins->speedSpread = 0;
    coins->lifetime = 2;
    coins->lifetimeSpread = 0;
    coins->gravity = {0, -10, 0};
    coins->startSize = 1;
    coins->endSize = 0;
    coins->startColor = {1, 1, 0, 1};
    coins->endColor = {1, 0, 0, 0};
    coins->Play();
    EXPECT_EQ(coins->Particles().size(), 8u);
    engine.Step(50, 0.02f);  // 1 s: at the top of the throw, 5 m up, half way through its life
    EXPECT_FALSE(coins->IsPlaying());
    ASSERT_EQ(coins->Particles().size(), 8u);
    for (const Particle& p : coins->Particles()) {
        EXPECT_NEAR(p.position.x, 1, 1e-4f);
        EXPECT_NEAR(p.position.y, 2 + 5, 0.15f);
        EXPECT_NEAR(p.velocity.y, 0, 1e-3f);
        EXPECT_NEAR(p.size, 0.5f, 1e-3f);
        EXPECT_NEAR(p.color.g, 0.5f, 1e-3f);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    }
    engine.Step(51, 0.02f);
    EXPECT_TRUE(coins->Particles().empty());
}

// A clip's "Emit" event reaches the system on the clip's object (a king's dust as he lands).
TEST_F(ParticleSystemTest, AnAnimationEventEmitsTheCountItCarries) {
    ParticleSystem* dust = Make("King");
    auto* animation = dust->GetGameObject().AddComponent<Animation>();
    AnimationClipInfo fall{"Fall", 1, false, {}};
    fall.events.push_back({0.5f, "Emit", 12});
    animation->clips.push_back(fall);
    animation->Play("Fall");
    engine.Step(20, 0.02f);
    EXPECT_TRUE(dust->Particles().empty());
    engine.Step(10, 0.02f);
    EXPECT_EQ(dust->Particles().size(), 12u);
}

// In the world its specks go to the 3D draw list; on a canvas they are pictures of the interface,
// round the rect's centre in canvas pixels.
TEST_F(ParticleSystemTest, WorldSpecksAreDrawnInTheSceneAndCanvasOnesAsPicturesAroundTheirRect) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    ParticleSystem* sparks = Make("Sparks", {0, 1, 5});
    sparks->burst = 5;
    sparks->Play();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* coinsObject = GameObject::Create("Coins", canvas);
    auto* rect = coinsObject->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {400, 300};
    rect->sizeDelta = {10, 10};
    auto* coins = coinsObject->AddComponent<ParticleSystem>();
    coins->Stop();
    coins->texture = "Coin";
    coins->burst = 3;
    coins->speed = 0;
    coins->startSize = 40;
    coins->Play();

    const DrawList scene = BuildDrawList(800, 600);
    ASSERT_EQ(scene.particles.size(), 1u) << "the canvas' coins are not in the scene";
    EXPECT_EQ(scene.particles[0].particles, &sparks->Particles());
    const UiDrawList ui = BuildUiDrawList(800, 600, {});
    int pictures = 0;
    for (const UiElement& e : ui.elements) {
        if (e.texture != "Coin") continue;
        pictures++;
        EXPECT_FALSE(e.raycastTarget);
        EXPECT_NEAR(e.rect.x + e.rect.width / 2, 400, 0.01f);
        EXPECT_NEAR(e.rect.y + e.rect.height / 2, 300, 0.01f);
        EXPECT_FLOAT_EQ(e.rect.width, 40);
    }
    EXPECT_EQ(pictures, 3);
}

}  // namespace
