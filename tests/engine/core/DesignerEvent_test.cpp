/*
 * Checks the call order of a UnityEvent and the lookup of components by type. Door serves both
 * tests: its operations are registered by name, so persistent listeners can call them from a
 * target, a name and an argument, and each call writes the object's name to a shared journal.
 * Runtime listeners are plain lambdas writing to the same journal, which makes the order of the
 * two kinds visible.
 */
#include "engine/core/DesignerEvent.h"

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Register.h"

using namespace engine;

namespace {

struct Door : Component {
    // Must be set before Open or Lift is called, as both write through it unchecked.
    std::vector<std::string>* journal = nullptr;
    void Open() { journal->push_back(GetGameObject().Name() + ":Open"); }
    void Lift(int h) { journal->push_back(GetGameObject().Name() + ":Lift" + std::to_string(h)); }
};

const bool registered = [] {
    RegisterComponent<Door>("TestDoor").Operation("Open", &Door::Open).Operation("Lift", &Door::Lift);
    return true;
}();

TEST(DesignerEvent, PersistentListenersRunFirstInOrderThenRuntimeOnesAndGoneTargetsAreSkipped) {
    Engine engine;
    std::vector<std::string> journal;
    auto make = [&](const char* name) {
        Door* d = GameObject::Create(name)->AddComponent<Door>();
        d->journal = &journal;
        return d;
    };
    Door* a = make("a");
    Door* b = make("b");
    Door* c = make("c");
    UnityEvent ev;
    // The target, the operation and its argument: this listener calls Lift(3) on b and records
    // "b:Lift3". b comes before a here, so the journal shows the order of adding, not of creation.
    ev.AddPersistentListener({b, "Lift", 3});
    ev.AddPersistentListener({a, "Open", {}});
    ev.AddPersistentListener({c, "Open", {}});
    int id = ev.AddListener([&] { journal.push_back("runtime1"); });
    ev.AddListener([&] { journal.push_back("runtime2"); });
    // Two runtime listeners are present as well; the count covers the persistent ones alone.
    EXPECT_EQ(ev.GetPersistentEventCount(), 3);

    // c goes after it has been wired, so Invoke meets a listener whose target no longer exists and
    // passes over it.
    GameObject::DestroyImmediate(&c->GetGameObject());
    ev.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"b:Lift3", "a:Open", "runtime1", "runtime2"}));

    journal.clear();
    ev.RemoveListener(id);
    ev.RemoveAllListeners();
    ev.Invoke();
    EXPECT_EQ(journal, (std::vector<std::string>{"b:Lift3", "a:Open"})) << "persistent listeners stay";
}

TEST(DesignerEvent, FindObjectOfTypeSeesActiveObjectsUnlessAskedForInactiveOnes) {
    Engine engine;
    GameObject* hidden = GameObject::Create("hidden");
    Door* inHidden = hidden->AddComponent<Door>();
    // Deactivating the object is enough to hide its component from the plain search; the component
    // itself was not disabled.
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::FindObjectOfType<Door>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Door>(true), inHidden);
    Door* shown = GameObject::Create("shown")->AddComponent<Door>();
    EXPECT_EQ(GameObject::FindObjectOfType<Door>(), shown);
    EXPECT_EQ(GameObject::FindObjectsOfType<Door>(true).size(), 2u);
}

}  // namespace
