#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/physics/Physics.h"
#include "engine/routines/Routine.h"

namespace engine {
class AudioSource;
class Camera;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class King;
class RigidbodyFirstPersonController;

// The level controller on the player object of every level scene: countdown, time scale, look
// ray and its on-screen buttons, carrying objects, sliding doors, the death float, the selected
// king, the fill bar before each scene change, the level's screens and its story events.
//
// The player object carries a rigid body and a capsule collider. Its first child is the camera,
// whose second child is the hold point of carried objects; its own second child is the point the
// camera turns toward after the portal.
//
// Screens of allScreens by index: 1 in play, 3 level-failed routine, 4 completion, 5 failure,
// 6 rating prompt. An index the level uses but allScreens lacks is reported naming the field.
class PlayerPosition : public engine::Component {
public:
    // Reach of the look ray, metres.
    static constexpr float kLookReach = 3;
    // Seconds left; counts down by the scaled frame time while showTime is set.
    float totaltimeRemaining = 0;
    // Countdown display "mm:ss"; none switches the countdown off.
    engine::Ref<engine::Text> showTime;
    // 1 after the portal: the camera keeps turning toward the player object's second child.
    int rotatePlayer = 0;
    // Bell state, process-wide: 0 quiet, 1 rung (the king walks to the bell), 2 the king has
    // given up at the bell. Set to 0 when a level starts.
    inline static engine::RunStatic<int> BellRinging{0};
    // Raised every frame while the sliding doors move.
    engine::UnityEvent performAction;
    engine::UnityEvent ringTheBell;
    // Raised when "Key" or "Key2" is picked up.
    engine::UnityEvent Key;
    engine::UnityEvent LEVELCOMPLETE;
    // The scene's active king, found at start.
    engine::Ref<King> kng;
    engine::Ref<engine::GameObject> descriptionChange5;
    // 1 after an enemy grabbed the player.
    int playerFloat = 0;
    std::vector<engine::Ref<engine::GameObject>> spawnPosition;
    std::vector<engine::Ref<engine::GameObject>> allScreens;
    std::vector<engine::Ref<engine::GameObject>> allObjectives;
    // The playable kings, by character index ("SelectedKing").
    std::vector<engine::Ref<engine::GameObject>> angryKing;
    engine::Ref<engine::Image> loadingBar;
    engine::Ref<engine::Image> pointerImg;
    // Index into allObjectives of the objective the pointer tracks.
    int objConter = 0;
    engine::Ref<engine::AudioSource> playerDeathScream;
    // Screen last chosen by ChangeScreens; the game runs while it is 1 and is frozen otherwise.
    int screenCounter = 1;
    // Pending scene change: 0 none, 1 restart, 2 next (build index 2), 3 ending (build index 9).
    int loadbarFill = 0;
    // Last hit of the look ray. Its pointers are valid only in the frame of the cast.
    inline static engine::RunStatic<engine::RaycastHit> hit;
    engine::Ref<engine::GameObject> getPickedObj;
    // Object of the last look-ray hit; kept while the ray hits nothing.
    engine::Ref<engine::GameObject> getHit;
    // 0 hands free, 1 carrying, 3 the sliding doors are moving.
    int pickNDrop = 0;
    engine::Ref<engine::GameObject> pickBtn;
    engine::Ref<engine::GameObject> dropBtn;
    engine::Ref<engine::GameObject> spikeBtn;
    // Scale a carried object shrinks toward.
    engine::Vector3 minScale{0, 0, 0};
    engine::Ref<engine::GameObject> skull;
    engine::Ref<engine::GameObject> slidingDoor1;
    engine::Ref<engine::GameObject> slidingDoor2;
    // The enemy that grabbed the player.
    engine::Ref<engine::GameObject> skeleton;
    engine::Ref<engine::GameObject> bridgeDoor;
    engine::Ref<engine::GameObject> Spikes;
    // The bell level's throne; its second child is the seat pose.
    engine::Ref<engine::GameObject> Throne2;
    // The active element of angryKing, set at start.
    engine::Ref<engine::GameObject> king;
    // The level's prize; its text is a decimal integer.
    engine::Ref<engine::Text> totalPrice;
    // The current level's prize in coins, process-wide; set from totalPrice when a level starts.
    inline static engine::RunStatic<int> TotalPrize{0};

    // Activates screen val and deactivates every other; the game runs from the next frame while
    // val is 1 and is frozen otherwise. The global audio pause is on unless val is 1.
    void ChangeScreens(int val);
    void DelayChangeScreen();
    void SpikesBoard();
    void RestartBtn();
    void NEXT();
    void EndingAnimation();
    // Acts on the object of the last look-ray hit.
    void PickUpBtn();
    void DropBtn();
    void lvlComplete();
    void LEVEL();
    void RingTheBell();
    // Places the pointer image over the current objective, kept on screen.
    void Indicator();
    // Asks the ads manager for the level's banner at the top of the screen. Without a manager (the
    // application is quitting) a MissingReferenceError.
    void RectangleAD();

    // Waits 4 s of game time and shows screen 3. Nothing in the game starts it; a scene may, through
    // the operation "LevelFailed" (a skeleton's grab, say).
    engine::Routine LevelFailed();
    void StartLevelFailed();

    // The level has been won (the level-completion object started, or the cage door opened): the
    // countdown stops and no failure screen is shown after it.
    void MarkCompleted() { completed_ = true; }
    bool Completed() const { return completed_; }
    // The level is lost for reason (the words of its log line: "time is up", "caught by the
    // king", ...). Only the first loss counts: from it on the countdown stops and every other way
    // of losing or winning is ignored. Returns whether reason is that first loss.
    bool BeginLoss(const std::string& reason);
    bool Lost() const { return !lossReason_.empty(); }
    // Won or lost: nothing more is played.
    bool Over() const { return completed_ || Lost(); }
    // Shows the failure screen at index with title on it, unless the level has been won or lost
    // another way first. The first loss is written to the log with its reason; the screen is shown
    // once, alone, and the world stops behind it.
    void ShowFailureScreen(int index, const std::string& reason, const std::string& title);

    // The screen at index of allScreens; a DesignerValueError naming allScreens when the list has
    // no such element, a MissingReferenceError when the element is unset.
    engine::GameObject& Screen(int index) const;
    void SetScreenActive(int index, bool active) const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine BELL(engine::Ref<engine::GameObject> bell);

    void Countdown();
    void FillLoadingBar();
    void CastLookRay();
    void CarryPickedObject();
    void FloatAway();
    void TurnCameraToward(const engine::Vector3& target);
    // The player object's first child.
    engine::Transform& CameraTransform() const;
    // Keyboard and pointer in a level (PlayerPosition_Controls.cpp): Esc pauses and resumes, E
    // does the context action, the cursor is locked only while the level is played, the context
    // button and hint name what they do, the objective shows only in play.
    void UpdateControls();
    // The context button's words for the looked-at object ("Pick up the skull"), empty for none.
    static std::string ActionFor(const engine::GameObject& target);
    void ShowActionFor(const engine::GameObject* target);
    // The menu's look speed and invert-Y (LookSettings) onto the first-person look, at start.
    void ApplyLookSettings();

    // What the countdown display shows, so that it is formatted only when that changes.
    const engine::Text* shownOn_ = nullptr;
    int shownMinutes_ = -1;
    int shownSeconds_ = -1;
    bool completed_ = false;
    bool failed_ = false;
    std::string lossReason_;
    // Found once: the in-play screen's "ActionHint" label and the root "ObjectiveCanvas", if any.
    bool hintLooked_ = false;
    engine::Ref<engine::Text> actionHint_;
    // Words made for an object, kept while it is the same object (the labels are set every frame).
    struct WordsFor {
        engine::Ref<engine::GameObject> object;
        bool known = false;
        std::string text;
        const std::string& Of(const engine::GameObject* target, std::string (*words)(const engine::GameObject&));
    };
    WordsFor lookedAt_;  // the context button's action
    WordsFor carried_;   // the drop button's object
    engine::Ref<engine::GameObject> objectiveCanvas_;
    // Found at their first use: the objective pointer's rectangle, the camera, the player's walk.
    engine::Ref<engine::RectTransform> pointerRect_;
    engine::Ref<engine::Camera> camera_;
    engine::Ref<RigidbodyFirstPersonController> walker_;
    // "DoorClosed" has been written for the doors now sliding.
    bool doorsLogged_ = false;
};
