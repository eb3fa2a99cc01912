/*
 * Runs a level from the player object: Start resets the play state and picks the king, then Update
 * drives one frame after another from a few integer states. Button operations and collision
 * callbacks mostly just set those states (loadbarFill, pickNDrop, playerFloat, rotatePlayer), and
 * the next Update carries them out. The look ray stores its target in getHit, which PickUpBtn
 * later acts on by object name, so scene object names are part of the logic. Losing goes through
 * BeginLoss, which admits one reason per level, and ShowFailureScreen, which changes the screen;
 * Update then derives the time scale from screenCounter.
 */
#include "game/gameplay/PlayerPosition.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Register.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/DesignerList.h"
#include "game/gameplay/KEy.h"
#include "game/gameplay/King.h"
#include "game/gameplay/Required.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"
#include "game/gameplay/GameSounds.h"

using namespace engine;

namespace {

// The lambda runs during static initialization, so the type is registered before any code in main.
// The strings are what scene data and delayed calls refer to: "LEVEL" and "RingTheBell" are also
// passed to Invoke below, so renaming one here means renaming it there too.
const bool registered = [] {
    RegisterComponent<PlayerPosition>("PlayerPosition")
        .Field("totaltimeRemaining", &PlayerPosition::totaltimeRemaining)
        .Field("showTime", &PlayerPosition::showTime)
        .Field("rotatePlayer", &PlayerPosition::rotatePlayer)
        .Field("performAction", &PlayerPosition::performAction)
        .Field("ringTheBell", &PlayerPosition::ringTheBell)
        .Field("Key", &PlayerPosition::Key)
        .Field("LEVELCOMPLETE", &PlayerPosition::LEVELCOMPLETE)
        .Field("kng", &PlayerPosition::kng)
        .Field("descriptionChange5", &PlayerPosition::descriptionChange5)
        .Field("playerFloat", &PlayerPosition::playerFloat)
        .Field("spawnPosition", &PlayerPosition::spawnPosition)
        .Field("allScreens", &PlayerPosition::allScreens)
        .Field("allObjectives", &PlayerPosition::allObjectives)
        .Field("angryKing", &PlayerPosition::angryKing)
        .Field("loadingBar", &PlayerPosition::loadingBar)
        .Field("pointerImg", &PlayerPosition::pointerImg)
        .Field("objConter", &PlayerPosition::objConter)
        .Field("playerDeathScream", &PlayerPosition::playerDeathScream)
        .Field("screenCounter", &PlayerPosition::screenCounter)
        .Field("loadbarFill", &PlayerPosition::loadbarFill)
        .Field("getPickedObj", &PlayerPosition::getPickedObj)
        .Field("getHit", &PlayerPosition::getHit)
        .Field("pickNDrop", &PlayerPosition::pickNDrop)
        .Field("pickBtn", &PlayerPosition::pickBtn)
        .Field("dropBtn", &PlayerPosition::dropBtn)
        .Field("spikeBtn", &PlayerPosition::spikeBtn)
        .Field("minScale", &PlayerPosition::minScale)
        .Field("skull", &PlayerPosition::skull)
        .Field("slidingDoor1", &PlayerPosition::slidingDoor1)
        .Field("slidingDoor2", &PlayerPosition::slidingDoor2)
        .Field("skeleton", &PlayerPosition::skeleton)
        .Field("bridgeDoor", &PlayerPosition::bridgeDoor)
        .Field("Spikes", &PlayerPosition::Spikes)
        .Field("Throne2", &PlayerPosition::Throne2)
        .Field("king", &PlayerPosition::king)
        .Field("totalPrice", &PlayerPosition::totalPrice)
        .Operation("ChangeScreens", &PlayerPosition::ChangeScreens)
        .Operation("DelayChangeScreen", &PlayerPosition::DelayChangeScreen)
        .Operation("SpikesBoard", &PlayerPosition::SpikesBoard)
        .Operation("RestartBtn", &PlayerPosition::RestartBtn)
        .Operation("NEXT", &PlayerPosition::NEXT)
        .Operation("EndingAnimation", &PlayerPosition::EndingAnimation)
        .Operation("PickUpBtn", &PlayerPosition::PickUpBtn)
        .Operation("DropBtn", &PlayerPosition::DropBtn)
        .Operation("lvlComplete", &PlayerPosition::lvlComplete)
        .Operation("LEVEL", &PlayerPosition::LEVEL)
        .Operation("RingTheBell", &PlayerPosition::RingTheBell)
        .Operation("Indicator", &PlayerPosition::Indicator)
        .Operation("RectangleAD", &PlayerPosition::RectangleAD)
        .Operation("LevelFailed", &PlayerPosition::StartLevelFailed);
    return true;
}();

// These indices follow the order of allScreens, and the build indices below follow the order of
// scenes in the build; reordering either list means changing them here.
constexpr int kInPlayScreen = 1;
constexpr int kLevelFailedScreen = 3;
constexpr int kCompletionScreen = 4;
constexpr int kFailureScreen = 5;
constexpr int kMenuBuildIndex = 2;
constexpr int kEndingBuildIndex = 9;
// The skull's collider wakes when the player is this close to the king, metres.
constexpr float kSkullWakeDistance = 7;
// A carried thing keeps this far from anything solid along the look, metres (the skull, shrunk).
constexpr float kCarriedRadius = 0.25f;

// A decimal integer with optional sign and surrounding blanks, within int range.
bool ParseDecimalInt(const std::string& text, int& out) {
    // For " +250\n" begin is 1 and end is 5, which leaves "+250" as the digits and 1 as the first
    // position to check.
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return false;
    size_t end = text.find_last_not_of(" \t\r\n") + 1;
    std::string digits = text.substr(begin, end - begin);
    // The text is not empty here, since a character other than a blank was found, so reading
    // digits[0] is within bounds.
    size_t first = (digits[0] == '+' || digits[0] == '-') ? 1 : 0;
    // A sign with nothing after it is not a number.
    if (first == digits.size()) return false;
    // strtoll would stop quietly at the first odd character and read "12a" as 12, so each
    // character is checked beforehand.
    for (size_t i = first; i < digits.size(); i++)
        if (digits[i] < '0' || digits[i] > '9') return false;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise be taken for this one.
    errno = 0;
    long long value = std::strtoll(digits.c_str(), nullptr, 10);
    // A value such as 3000000000 fits long long but not int, so it needs the range test besides
    // ERANGE. On failure out keeps its old value.
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// The share of the remaining way that an eased motion covers this frame: 0.02 s gives 2 percent.
// The upper limit of 1 keeps a frame longer than a second from overshooting the goal.
float FrameFactor() { return math::Clamp01(Time::DeltaTime()); }

Vector3 LerpVector(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

}  // namespace

GameObject& PlayerPosition::Screen(int index) const { return LevelScreen(*this, index); }

void PlayerPosition::SetScreenActive(int index, bool active) const { Screen(index).SetActive(active); }

Transform& PlayerPosition::CameraTransform() const { return GetTransform().GetChild(0); }

void PlayerPosition::Awake() { QualitySettings::SetQualityLevel(0); }

// Several of the fields reset here are also registered for scene data, so whatever the scene
// stores for them is overwritten before play.
void PlayerPosition::Start() {
    Time::SetTimeScale(1);
    // A first choice only: it stays if no king gets selected below, or if the selected one has no
    // King component.
    kng = GameObject::FindObjectOfType<King>();
    BellRinging = 0;
    objConter = 0;
    playerFloat = 0;
    pickNDrop = 0;
    loadbarFill = 0;
    screenCounter = 1;
    completed_ = false;
    failed_ = false;
    // An empty reason is what Lost() reads as not lost.
    lossReason_.clear();

    const std::string& prize = totalPrice->text;
    // A failed parse leaves TotalPrize untouched, and it is process-wide, so without the explicit
    // 0 it would still hold the previous level's prize.
    if (!ParseDecimalInt(prize, TotalPrize)) {
        TotalPrize = 0;
        Log::Error("The prize label's text '" + prize + "' is not a decimal integer; the level's prize is 0");
    }

    int selected = PlayerPrefs::GetInt("SelectedKing");
    const int kingCount = static_cast<int>(angryKing.size());
    // With 3 kings and a stored selection of 5, selected becomes 0, so king 0 is activated and
    // kings 1 and 2 are switched off. An empty list skips this and leaves king as the scene set
    // it.
    if (kingCount > 0 && (selected < 0 || selected >= kingCount)) {
        // Without a king nothing would free the player: play with the first character instead.
        Log::Warning("The level has no king for character " + std::to_string(selected) + " (it has " +
                     std::to_string(kingCount) + "); playing with character 0");
        selected = 0;
    }
    for (int i = 0; i < kingCount; i++) {
        GameObject& candidate = angryKing[i].Checked();
        if (i == selected) {
            candidate.SetActive(true);
            king = &candidate;
        } else {
            candidate.SetActive(false);
        }
    }
    // Every character's king is active in the scene file until the line above: the active one
    // is now the selected king.
    if (king)
        if (King* selectedKing = king->GetComponent<King>()) kng = selectedKing;
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    ApplyLookSettings();
}

// The order matters: the countdown may change the screen, the time scale follows from that screen,
// and the motions come after. Since the time scale is written each frame, a value set elsewhere
// lasts only until the next Update.
void PlayerPosition::Update() {
    // The skull check compares the positions from before anything in this frame moved them.
    const Vector3 playerAtStart = GetTransform().Position();
    // Remembered because the position below is a mere placeholder without a king; the distance
    // test must not use it then.
    const bool hasKing = static_cast<bool>(king);
    const Vector3 kingAtStart = hasKing ? king->GetTransform().Position() : Vector3{0, 0, 0};

    // Comes before the time scale is set, so that running out of time freezes the world in this
    // same frame.
    Countdown();
    // A failure screen is chosen through ChangeScreens: the world stays frozen behind it, its
    // buttons and the bar still work.
    Time::SetTimeScale(screenCounter == kInPlayScreen ? 1.0f : 0.0f);
    FillLoadingBar();
    if (rotatePlayer == 1) TurnCameraToward(GetTransform().GetChild(1).Position());
    CastLookRay();
    if (pickNDrop == 1) CarryPickedObject();
    // The test for free hands keeps a carried skull's collider off, as PickUpBtn left it;
    // otherwise walking up to the king with it would switch the collider on in the player's hands.
    if (hasKing && glm::distance(playerAtStart, kingAtStart) <= kSkullWakeDistance && pickNDrop == 0)
        RequireComponent<BoxCollider>(*skull).SetEnabled(true);
    // Each door covers a share of its remaining height per frame, toward 0 for the first and 4 for
    // the second: from 0, a 0.02 s frame lifts the second to 0.08. The approach slows down and has
    // no end test, so performAction is raised for as long as the state stays 3, and its listeners
    // must bear repeated calls.
    if (pickNDrop == 3) {
        Transform& door1 = slidingDoor1->GetTransform();
        Transform& door2 = slidingDoor2->GetTransform();
        const Vector3 p1 = door1.Position();
        const Vector3 p2 = door2.Position();
        door1.SetPosition(LerpVector(p1, {p1.x, 0, p1.z}, FrameFactor()));
        door2.SetPosition(LerpVector(p2, {p2.x, 4, p2.z}, FrameFactor()));
        performAction.Invoke();
        // Once, when the doors start: the state changes once, however long they slide.
        if (!doorsLogged_) Log::Info("DoorClosed");
        doorsLogged_ = true;
    } else {
        // Leaving the state arms the log line again for the next time the doors start.
        doorsLogged_ = false;
    }
    if (playerFloat == 1) FloatAway();
    UpdateControls();
}

void PlayerPosition::Countdown() {
    // Over() turns true as soon as a loss is recorded, so the time-up branch below is not entered
    // again on later frames.
    if (!showTime || Over()) return;
    if (totaltimeRemaining > 0) {
        // Both parts round down: 125.4 s gives 2 minutes and 5 seconds, shown as "02:05". The
        // display therefore reads "00:00" during the last fraction of a second before the loss.
        const int minutes = static_cast<int>(std::floor(totaltimeRemaining / 60.0f));
        const int seconds = static_cast<int>(std::floor(std::fmod(totaltimeRemaining, 60.0f)));
        // Formatted only when the shown time changes (or the display does).
        Text* display = showTime.Get();
        if (display != shownOn_ || minutes != shownMinutes_ || seconds != shownSeconds_) {
            // The width in %02d is a minimum, not a limit; two ints of up to 11 characters, the
            // colon and the terminator still fit in 32.
            char text[32];
            std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
            display->text = text;
            shownOn_ = display;
            shownMinutes_ = minutes;
            shownSeconds_ = seconds;
        }
        // Taken off after the display is written, so a remainder that drops to zero or below here
        // leads to the failure in the next Update.
        totaltimeRemaining -= Time::DeltaTime();
    } else {
        ShowFailureScreen(kFailureScreen, "time is up", "Time's up!");
    }
}

void PlayerPosition::FillLoadingBar() {
    if (loadbarFill < 1 || loadbarFill > 3) return;
    Image& bar = loadingBar.Checked();
    // A fixed step per frame rather than per second, because the bar has to fill behind screens
    // where the time scale is 0. An empty bar takes about 100 frames.
    bar.SetFillAmount(bar.FillAmount() + 0.01f);
    if (bar.FillAmount() < 1.0f) return;
    switch (loadbarFill) {
        case 1:
            // Loading the active scene's own index restarts the level.
            SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
            break;
        case 2:
            SceneManager::LoadScene(kMenuBuildIndex);
            break;
        // Given the guard at the top, this can only be 3.
        default:
            SceneManager::LoadScene(kEndingBuildIndex);
            break;
    }
}

void PlayerPosition::TurnCameraToward(const Vector3& target) {
    Transform& cam = CameraTransform();
    // The target must not coincide with the camera's position, since a zero vector has no
    // direction to look in.
    const Quaternion look = math::LookRotation(target - cam.Position());
    // Turns by a share of the remaining angle, so the motion starts fast and eases out; it stands
    // still while time is frozen.
    cam.SetRotation(math::Slerp(cam.Rotation(), look, Time::DeltaTime()));
    // The first-person controller re-applies its own look targets every frame; without taking
    // the turned camera as its target it would undo the turn while the player can move.
    if (auto* walker = GetComponent<RigidbodyFirstPersonController>()) walker->mouseLook.Init(GetTransform(), cam);
}

// Refreshes hit, getHit and the action button once per frame. PickUpBtn depends on it, because it
// casts no ray of its own.
void PlayerPosition::CastLookRay() {
    Transform& cam = CameraTransform();
    // The camera sits inside the player's own capsule, which the ray passes through.
    auto result = Physics::Raycast(cam.Position(), cam.Forward(), kLookReach, true, &GetGameObject());
    if (!result) {
        // getHit stays; the button goes, so that nothing is offered while looking at nothing.
        ShowActionFor(nullptr);
        return;
    }
    hit = *result;
    GameObject& target = *hit->gameObject;
    getHit = &target;
    ShowActionFor(&target);
    // The name works as the lock: PickUpBtn gives the door this name when "Key" is taken, and
    // DropBtn takes it away. Once the name is set, looking at the door within reach opens it
    // without a button press.
    if (target.Name() == "BridgeDoor") {
        GameSounds::At(GameSounds::kGate, *bridgeDoor);
        RequireComponent<Animation>(*bridgeDoor).Play();
        // With the box collider off, the ray no longer meets it; otherwise the sound, the
        // animation and LEVELCOMPLETE would start again each frame the player looks at the door.
        RequireComponent<BoxCollider>(*bridgeDoor).SetEnabled(false);
        LEVELCOMPLETE.Invoke();
    }
    // The spelling must match the scene object's name exactly.
    if (spikeBtn) spikeBtn->SetActive(getHit->Name() == "Thone2");
}

// Needs getPickedObj to be set, which PickUpBtn does before it sets pickNDrop to 1.
void PlayerPosition::CarryPickedObject() {
    Transform& carried = getPickedObj->GetTransform();
    // At the hold point, or short of it where something solid stands between: a carried thing
    // never passes into or through a wall, so it drops where the player is.
    Transform& cam = CameraTransform();
    const Vector3 from = cam.Position();
    Vector3 place = cam.GetChild(1).Position();
    const float reach = glm::distance(from, place);
    // Avoids dividing by zero when the hold point lies on the camera.
    if (reach > 1e-4f) {
        const Vector3 way = (place - from) / reach;
        // The distance is how far the sphere's centre travels before touching: with the hold point
        // 1.5 m away and a touch after 0.9 m, the object is placed at 0.9 m. The carried object's
        // box collider was switched off at pick-up, so the cast does not stop on it.
        if (auto wall = Physics::SphereCast(from, kCarriedRadius, way, reach, false, &GetGameObject()))
            place = from + way * wall->distance;
    }
    carried.SetPosition(place);
    carried.SetLocalScale(LerpVector(carried.LocalScale(), minScale, FrameFactor()));
}

// Runs each frame while playerFloat is 1; repeating the component settings changes nothing
// further. The body is made kinematic so that physics does not work against the position written
// below, and the capsule is disabled so that nothing blocks the rise toward height 6.
void PlayerPosition::FloatAway() {
    Rigidbody& body = RequireComponent<Rigidbody>(GetGameObject());
    body.SetUseGravity(false);
    body.SetKinematic(true);
    playerDeathScream->SetEnabled(true);
    RequireComponent<CapsuleCollider>(GetGameObject()).SetEnabled(false);
    Transform& self = GetTransform();
    const Vector3 p = self.Position();
    self.SetPosition(LerpVector(p, {p.x, 6, p.z}, FrameFactor()));
    // OnTriggerEnter sets skeleton in the same call as playerFloat, so it is there by the time
    // Update gets here.
    TurnCameraToward(skeleton->GetTransform().Position());
}

// An index beyond allScreens raises no error here: all screens go dark, and the game freezes
// because the value is not 1.
void PlayerPosition::ChangeScreens(int val) {
    screenCounter = val;
    for (int i = 0; i < static_cast<int>(allScreens.size()); i++) SetScreenActive(i, i == val);
    AudioListener::SetPause(val != kInPlayScreen);
}

// Only switches the screen; no loss is recorded, unlike with ShowFailureScreen.
void PlayerPosition::DelayChangeScreen() { ChangeScreens(kFailureScreen); }

void PlayerPosition::SpikesBoard() {
    if (Spikes) Spikes->SetActive(true);
}

// These three only note the destination; FillLoadingBar loads it once the bar is full. Choosing
// another while the bar is filling changes the destination and keeps the progress made.
void PlayerPosition::RestartBtn() { loadbarFill = 1; }
void PlayerPosition::NEXT() { loadbarFill = 2; }
void PlayerPosition::EndingAnimation() { loadbarFill = 3; }

// Works on getHit, which survives a ray that hits nothing, so the action still applies just after
// the player looks away. An object whose name is not listed is ignored.
void PlayerPosition::PickUpBtn() {
    GameObject* target = getHit.Get();
    if (!target) return;
    const std::string& name = target->Name();
    if (name == "Skull") {
        GameSounds::At(GameSounds::kPickUp, *target);
        getPickedObj = target;
        pickBtn->SetActive(false);
        pickNDrop = 1;
        // Gravity would pull at the object between the positions CarryPickedObject writes, and an
        // active collider would get in the way of its wall check.
        RequireComponent<Rigidbody>(*target).SetUseGravity(false);
        RequireComponent<BoxCollider>(*target).SetEnabled(false);
        dropBtn->SetActive(true);
    } else if (name == "Key") {
        GameSounds::At(GameSounds::kKeys, *target);
        Key.Invoke();
        // This rename is what lets CastLookRay open the door.
        bridgeDoor->SetName("BridgeDoor");
        ShowActionFor(nullptr);
    } else if (name == "Key2") {
        GameSounds::At(GameSounds::kKeys, *target);
        KEy::Key = 1;
        Key.Invoke();
        descriptionChange5->SetActive(true);
        ShowActionFor(nullptr);
    } else if (name == "Button") {
        // Tested before the state changes, so pressing again while the doors slide does not repeat
        // the sound.
        if (pickNDrop != 3) GameSounds::At(GameSounds::kDoor, *slidingDoor2);
        pickNDrop = 3;
    } else if (name == "bell") {
        // The bell calls the king away; the level is won when he falls on the spiked throne
        // (the bell-and-soldiers component), not by the ringing itself.
        StartCoroutine(BELL(target));
    } else if (name == "CageDoor") {
        // The cage opens; the way out beyond it (the level-end zone) completes the level.
        GameSounds::At(GameSounds::kDoor, *target);
        // Only plays the opening; LEVELCOMPLETE is not raised here.
        RequireComponent<Animation>(*target).Play();
    }
}

void PlayerPosition::DropBtn() {
    GameObject* carried = getPickedObj.Get();
    if (!carried) return;
    // Stops Update from placing the object and lets the skull's distance check apply again.
    pickNDrop = 0;
    GameSounds::At(GameSounds::kDrop, *carried);
    RequireComponent<Rigidbody>(*carried).SetUseGravity(true);
    RequireComponent<BoxCollider>(*carried).SetEnabled(true);
    // Undoes the shrinking done while carrying. The scale from before the pick-up is not stored,
    // so carried objects are expected to have a scale of 1.
    carried->GetTransform().SetLocalScale({1, 1, 1});
    dropBtn->SetActive(false);
    getPickedObj = nullptr;
    // With any name other than "BridgeDoor" the look ray no longer opens the door, until "Key" is
    // picked up again.
    bridgeDoor->SetName("No Name");
}

void PlayerPosition::lvlComplete() {
    // Shown in addition to the current screen: screenCounter stays as it is, so this call alone
    // does not freeze the game.
    SetScreenActive(kCompletionScreen, true);
    GameSounds::Interface(GameSounds::kComplete);
}
void PlayerPosition::LEVEL() { LEVELCOMPLETE.Invoke(); }
void PlayerPosition::RingTheBell() { ringTheBell.Invoke(); }

// Works in screen pixels. Half the pointer's size serves as the margin: on a 1920 pixel wide
// screen a pointer 100 wide keeps its x between 50 and 1870.
void PlayerPosition::Indicator() {
    const Rect rect = RequireComponent(pointerImg->GetGameObject(), pointerRect_).PixelAdjustedRect();
    const float w = rect.width / 2;
    const float h = rect.height / 2;
    const int screenW = engine::Screen::Width();
    const int screenH = engine::Screen::Height();

    const Vector3 objective = ListElement(allObjectives, objConter, "allObjectives")->GetTransform().Position();
    Transform& camTransform = CameraTransform();
    Camera& camera = RequireComponent(camTransform.GetGameObject(), camera_);
    Vector3 pos = camera.WorldToScreenPoint(objective);
    if (glm::dot(objective - camTransform.Position(), camTransform.Forward()) < 0) {
        // Behind the camera the projection is mirrored: pin the pointer to the opposite edge.
        pos.x = pos.x < static_cast<float>(screenW / 2) ? screenW - w : w;
    }
    // An objective behind the camera that projects to x 300 on that screen was moved to 1870
    // above, and this clamp leaves it there.
    pos.x = math::Clamp(pos.x, w, screenW - w);
    pos.y = math::Clamp(pos.y, h, screenH - h);
    pointerImg->GetTransform().SetPosition({pos.x, pos.y, 0});
}

Routine PlayerPosition::LevelFailed() {
    // Counted in game time, so the wait stands still while another screen freezes the game.
    co_await WaitForSeconds(4);
    // The reason must equal, letter for letter, the one OnTriggerEnter gives to BeginLoss; with
    // different words the earlier loss would win and this screen would not appear.
    ShowFailureScreen(kLevelFailedScreen, "caught by an enemy", "Caught by a skeleton!");
}

// Being a coroutine, LevelFailed has to be handed to StartCoroutine, so the operation named
// "LevelFailed" is bound to this plain method.
void PlayerPosition::StartLevelFailed() { StartCoroutine(LevelFailed()); }

// After "caught by an enemy" is recorded, the same words return true again while "time is up"
// returns false. The reason must not be empty, or the level would not count as lost.
bool PlayerPosition::BeginLoss(const std::string& reason) {
    if (completed_) return false;
    if (lossReason_.empty()) lossReason_ = reason;
    return lossReason_ == reason;
}

void PlayerPosition::ShowFailureScreen(int index, const std::string& reason, const std::string& title) {
    // BeginLoss keeps returning true for the first reason, so failed_ is what limits the log line,
    // the sound and the screen change to one time.
    if (!BeginLoss(reason) || failed_) return;
    failed_ = true;
    Log::Info("Level '" + SceneManager::GetActiveScene().name + "' failed: " + reason);
    GameSounds::Interface(GameSounds::kFail);
    // The title is optional: a screen without a "Title" child, or one without a Text, is shown as
    // it is.
    if (Transform* label = Screen(index).GetTransform().Find("Title"))
        if (auto* text = label->GetGameObject().GetComponent<Text>()) text->text = title;
    // The one screen left: the in-play screen and any other go, and the world stops behind it.
    ChangeScreens(index);
}

// The bell is passed by value and its parts are held as Ref, because the routine is suspended for
// 7 seconds and outlives the call in PickUpBtn.
Routine PlayerPosition::BELL(Ref<GameObject> bell) {
    BellRinging = 1;
    Ref<AudioSource> sound = &RequireComponent<AudioSource>(*bell);
    Ref<Animation> swing = &RequireComponent<Animation>(*bell);
    sound->Play();
    // Looping keeps a clip shorter than the wait sounding until it is stopped below.
    sound->loop = true;
    swing->SetEnabled(true);
    co_await WaitForSeconds(7);
    sound->Stop();
    swing->Stop();
    sound->loop = false;
    sound->SetEnabled(false);
}

void PlayerPosition::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject->Name() != "Portal5") return;
    GameSounds::At(GameSounds::kPortal, *collision.gameObject);
    // Update turns the camera from now on; nothing in this class sets it back.
    rotatePlayer = 1;
    const Vector3 arrival = ListElement(spawnPosition, 0, "spawnPosition")->GetTransform().Position();
    // Two units along world z from the first spawn point: a point at (10, 0, 5) puts the player at
    // (10, 0, 7).
    GetTransform().SetPosition(arrival + Vector3{0, 0, 2});
    // Hidden directly rather than through ChangeScreens, so screenCounter stays 1 and time keeps
    // running for the camera turn and the delayed call below.
    SetScreenActive(kInPlayScreen, false);
    Invoke("LEVEL", 2);
}

void PlayerPosition::OnTriggerEnter(Collider& other) {
    GameObject& object = other.GetGameObject();
    if (object.Name() == "Enemies") {
        // Ignored once the level is won or lost for another reason. A second enemy passes, because
        // its reason equals the recorded one, and it then takes over as the skeleton the camera
        // turns to.
        if (!BeginLoss("caught by an enemy")) return;
        RigidbodyFirstPersonController::PlayerContOff = 0;
        RequireComponent<Animation>(object).Play();
        Transform& enemy = object.GetTransform();
        enemy.SetRotation(math::LookRotation(GetTransform().Position() - enemy.Position()));
        // Time keeps running after this loss so that FloatAway can play out; the countdown has
        // already stopped, and no failure screen is shown from here.
        playerFloat = 1;
        skeleton = &object;
        GameSounds::At(GameSounds::kSkeletons, object);
    } else if (object.Name() == "FindtheKey") {
        // Swaps the king's first description for the second, then raises ringTheBell three seconds
        // later through the operation of that name.
        kng->descriptionText1->SetActive(false);
        kng->descriptionText2->SetActive(true);
        Invoke("RingTheBell", 3);
    }
}
