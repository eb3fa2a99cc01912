/*
 * Tests the singleton base through a small Probe component: creation on first request, the fate of
 * a second component, and survival across scene loads. The flags are set inside a build step,
 * before the component's creation step acts on them. Each loop pass builds its own Engine, so its
 * instance starts afresh.
 */
#include "ads/core/GenericSingleton.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace singleton_test {

class Probe : public VeltoAdScripts::GenericSingleton<Probe> {
public:
    // Zero on a new probe, so a value set by a test tells a survivor from a replacement.
    int mark = 0;
};

}  // namespace singleton_test

namespace {

using singleton_test::Probe;

// Adds a probe whose designer settings are in place before its creation step, as a scene's are.
Probe* AddProbe(Engine& engine, const char* objectName, bool isSingelton = true, bool isPersistant = false) {
    engine.BeginBuild();
    auto* probe = GameObject::Create(objectName)->AddComponent<Probe>();
    probe->IsSingelton = isSingelton;
    probe->IsPersistant = isPersistant;
    engine.EndBuild();
    return probe;
}

TEST(GenericSingleton, InstanceCreatesAComponentOnAnObjectNamedAfterTheType) {
    Engine engine;
    Probe* probe = Probe::Instance();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetGameObject().Name(), "singleton_test.Probe");
    EXPECT_EQ(Probe::Instance(), probe);
    EXPECT_EQ(GameObject::FindObjectsOfType<Probe>().size(), 1u);
}

TEST(GenericSingleton, TheFirstComponentIsTheInstanceAndLaterCopiesGoWhenItSaysSo) {
    for (bool isSingelton : {true, false}) {
        Engine engine;
        LogCapture log;
        Probe* first = AddProbe(engine, "first", isSingelton);
        // Held as a Ref because the copy may already be destroyed, which IsNone() can report. Its
        // own IsSingelton is true in both passes, so only the first component's flag decides
        // whether it stays.
        Ref<Probe> later = AddProbe(engine, "later");
        EXPECT_EQ(Probe::Instance(), first);
        EXPECT_EQ(later.IsNone(), isSingelton) << "IsSingelton " << isSingelton;
        EXPECT_TRUE(log.Has(LogLevel::Info, "GenericSingleton.CheckForImmortality():  first"));
    }
}

TEST(GenericSingleton, APersistentInstanceOutlivesSceneLoadsAndAPlainOneIsReplaced) {
    for (bool isPersistant : {true, false}) {
        Engine engine;
        SceneManager::AddScene("A", [] {});
        SceneManager::AddScene("B", [] {});
        engine.Boot(0);
        engine.Step(1);
        Probe* probe = AddProbe(engine, "probe", true, isPersistant);
        probe->mark = 7;
        Ref<Probe> before = probe;
        SceneManager::LoadScene(1);
        engine.Step(1);
        // When the plain probe went with its scene, this call creates another, whose mark is 0 and
        // not 7.
        Probe* now = Probe::Instance();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(before == now, isPersistant) << "IsPersistant " << isPersistant;
        EXPECT_EQ(now->mark, isPersistant ? 7 : 0);
    }
}

}  // namespace
