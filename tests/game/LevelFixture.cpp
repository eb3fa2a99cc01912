/*
 * Builds a small playable level in code and runs it through the engine in frames of 0.02 s, so
 * that tests can act on it and read the outcome. The constructor registers a list of scenes with
 * BuildLevel standing at levelIndex; BootLevel then boots that index, which runs the build, and
 * steps one frame. The pointers to the player, controller, walker, camera and body are null until
 * that has happened, so Walk, LookAt, Find and ScreenAt belong after BootLevel. Settings such as
 * screenCount and configure are read during the build and must be set before it.
 */
#include "tests/game/LevelFixture.h"
#include "tests/game/KingRig.h"

#include <iostream>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneManager.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationArea.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/KEy.h"
#include "game/gameplay/King.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"
#include "game/gameplay/Spikes.h"
#include "game/menus/LEVEL.h"

using namespace engine;

namespace testsupport {

namespace {
GameObject* Box(const std::string& name, Vector3 position, Vector3 size, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform().SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}
}  // namespace

// Scenes are added in index order, so the position in the list is the build index that BootLevel
// passes on. The level's callback captures this and runs at boot, not here, which is why a test
// can still change screenCount or configure after construction.
LevelFixture::LevelFixture(int index, std::string name) : levelIndex(index), levelName(std::move(name)) {
    // The entry at levelIndex is skipped in favour of levelName. With the default index 4 both
    // read "Level 2"; another index needs its own name passed in. An index outside 0 to 10 would
    // register no level at all.
    const char* names[] = {"Splash", "Loading", "MainMenu", "Level 1", "Level 2", "Level 3",
                           "Level 4", "Level 5", "Level 6", "Ending", "AdTest"};
    for (int i = 0; i < 11; i++) {
        if (i == levelIndex) SceneManager::AddScene(levelName, [this] { BuildLevel(); });
        else SceneManager::AddScene(names[i], [] { GameObject::Create("Placeholder"); });
    }
}

// Members are destroyed after this body has run, so the captured log can still be read here.
LevelFixture::~LevelFixture() {
    // A failing test shows what the level logged as errors.
    if (HasFailure())
        for (const LogLine& line : log.Lines())
            if (line.level == LogLevel::Error) std::cerr << "logged: " << line.text << "\n";
}

void LevelFixture::BootLevel() {
    engine.Boot(levelIndex);
    Step();
}

// Returns the first match, so among objects of the same name the order of AllObjects decides. A
// missing name throws with the name in the message instead of handing back a null for the test to
// trip over.
GameObject& LevelFixture::Find(const std::string& name) {
    for (GameObject* o : GameObject::AllObjects())
        if (o->Name() == name) return *o;
    throw std::runtime_error("no object named " + name);
}

GameObject& LevelFixture::ScreenAt(int index) { return controller->Screen(index); }

void LevelFixture::Walk(float forward) { CrossPlatformInputManager::SetAxis("Vertical", forward); }

// Only the camera turns; the player's body keeps its heading. The rotation comes first because
// Init is handed the camera to continue from. The point must differ from the camera's position, or
// there is no direction to look in.
void LevelFixture::LookAt(const Vector3& point) {
    camera->SetRotation(math::LookRotation(point - camera->Position()));
    // The look goes on from there, as after a turn by the look stick.
    walker->mouseLook.Init(player->GetTransform(), *camera);
}

// The order matters: BuildKing takes both the player and the throne, so they are created before
// the kings, and configure runs after every default is in place.
void LevelFixture::BuildLevel() {
    // Centred at -0.5 with height 1, the floor has its top at y = 0. It spans -30 to 30 in x and
    // z, which takes in the kings and the throne.
    Box("Floor", {0, -0.5f, 0}, {60, 1, 60})->AddComponent<NavigationArea>();

    player = GameObject::Create("trollerdyFPSController");
    player->GetTransform().SetPosition({0, 1, 0});
    body = player->AddComponent<Rigidbody>();
    body->mass = 10;
    // Contacts can push the body but not tip it over.
    body->constraints = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    player->AddComponent<CapsuleCollider>();
    GameObject* cam = GameObject::Create("MainCamera", player);
    cam->SetTag("MainCamera");
    cam->GetTransform().SetLocalPosition({0, 0.6f, 0});
    auto* camComponent = cam->AddComponent<Camera>();
    camera = &cam->GetTransform();
    GameObject::Create("Lamp", cam);
    GameObject* hold = GameObject::Create("HoldPoint", cam);
    // As a child of the camera the hold point follows the look. At the start it lies at y = 1 +
    // 0.6 - 0.3 = 1.3, 1.2 in front of the player.
    hold->GetTransform().SetLocalPosition({0, -0.3f, 1.2f});
    GameObject::Create("Cape", player);
    GameObject* lookPoint = GameObject::Create("PortalLook", player);
    lookPoint->GetTransform().SetLocalPosition({5, 0.6f, 0});
    auto* scream = player->AddComponent<AudioSource>();
    scream->playOnAwake = true;
    // Disabled during the build, so the scream does not sound at level start although it is marked
    // to play on awake.
    scream->SetEnabled(false);

    walker = player->AddComponent<RigidbodyFirstPersonController>();
    walker->cam = camComponent;
    controller = player->AddComponent<PlayerPosition>();
    PlayerPosition& pp = *controller;
    pp.playerDeathScream = scream;

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < screenCount; i++) {
        GameObject* screen = GameObject::Create("Screen" + std::to_string(i), canvas);
        screen->SetActive(i == 1);
        pp.allScreens.push_back(screen);
    }
    // With a screenCount of 0 or 1 there is no screen 1, and the play controls hang on the canvas
    // instead. The timer and the three buttons are children of this screen and so go with it,
    // while the loading bar, prize, pointer and hint stay independent of the screen shown.
    GameObject* inPlay = pp.allScreens.size() > 1 ? pp.allScreens[1].Get() : canvas;
    GameObject* timer = GameObject::Create("Timer", inPlay);
    pp.showTime = timer->AddComponent<Text>();
    pp.totaltimeRemaining = 120;
    pp.pickBtn = GameObject::Create("PickBtn", inPlay);
    pp.pickBtn->SetActive(false);
    pp.dropBtn = GameObject::Create("DropBtn", inPlay);
    pp.dropBtn->SetActive(false);
    pp.spikeBtn = GameObject::Create("SpikeBtn", inPlay);
    pp.spikeBtn->SetActive(false);
    GameObject* bar = GameObject::Create("LoadingBar", canvas);
    pp.loadingBar = bar->AddComponent<Image>();
    pp.loadingBar->SetFillAmount(0);
    GameObject* prize = GameObject::Create("Prize", canvas);
    pp.totalPrice = prize->AddComponent<Text>();
    pp.totalPrice->text = "150";
    GameObject* pointer = GameObject::Create("Pointer", canvas);
    pointer->AddComponent<RectTransform>()->sizeDelta = {80, 60};
    pp.pointerImg = pointer->AddComponent<Image>();
    GameObject* hint = GameObject::Create("Hint5", canvas);
    hint->SetActive(false);
    pp.descriptionChange5 = hint;

    GameObject* throne = GameObject::Create("Throne");
    throne->GetTransform().SetPosition({20, 0, 25});
    GameObject::Create("Back", throne);
    // Seat is the throne's second child, after Back, and lies at (20, 0.5, 25) in the world.
    GameObject::Create("Seat", throne)->GetTransform().SetLocalPosition({0, 0.5f, 0});
    for (int i = 0; i < 2; i++) {
        // Both kings stand on the same spot, and the number in the name is what lets Find tell
        // them apart. They are about 28 units from the player, and at speed 0.5 a king covers at
        // most 0.01 a frame.
        const KingRig rig = BuildKing("King" + std::to_string(i), {20, 0, 20}, player, throne);
        // A slow king: he starts far from the player and the tests here are not about his chase.
        rig.agent->speed = 0.5f;
        rig.king->descriptionText2->SetActive(false);
        pp.angryKing.push_back(rig.object);
    }

    // Half a unit high and centred at 0.25, the skull rests on the floor, two units from the
    // player along z.
    GameObject* skull = Box("Skull", {0, 0.25f, 2}, {0.5f, 0.5f, 0.5f});
    skull->SetTag("PickUp");
    skull->AddComponent<Rigidbody>();
    pp.skull = skull;
    pp.minScale = {0.5f, 0.5f, 0.5f};

    GameObject* door = Box("No Name", {-10, 1, 0}, {2, 2, 0.2f});
    auto* doorAnimation = door->AddComponent<Animation>();
    doorAnimation->clips.push_back({"Open", 1, false, {}});
    // The default clip is chosen by name, so this must match the entry pushed above. It does not
    // start by itself.
    doorAnimation->clip = "Open";
    doorAnimation->playAutomatically = false;
    pp.bridgeDoor = door;

    // The sliding doors are bare transforms without colliders: their positions can be checked, but
    // nothing bumps into them.
    pp.slidingDoor1 = GameObject::Create("SlidingDoor1");
    pp.slidingDoor1->GetTransform().SetPosition({8, 2, 8});
    pp.slidingDoor2 = GameObject::Create("SlidingDoor2");
    pp.slidingDoor2->GetTransform().SetPosition({-8, 2, 8});

    GameObject* spawn = GameObject::Create("Arrival");
    spawn->GetTransform().SetPosition({10, 1, 0});
    pp.spawnPosition.push_back(spawn);

    GameObject* objective = GameObject::Create("Objective");
    // The camera starts at y = 1 + 0.6 = 1.6, so the objective is level with it, ten units along
    // z.
    objective->GetTransform().SetPosition({0, 1.6f, 10});
    pp.allObjectives.push_back(objective);

    GameObject* complete = GameObject::Create("LevelComplete");
    complete->AddComponent<LEVEL>();
    complete->SetActive(false);
    // The listener counts each raise, so a test can tell one completion from two. It captures the
    // local pointer by value because it runs long after this function has returned.
    pp.LEVELCOMPLETE.AddListener([this, complete] {
        levelCompleteRaised++;
        complete->SetActive(true);
    });
    // An empty configure is skipped, since calling an empty std::function throws.
    if (configure) configure(pp);
}

}  // namespace testsupport
