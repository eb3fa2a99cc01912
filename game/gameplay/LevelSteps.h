#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// One step of a level's objective and what shows it done, seen in the scene each frame:
//   "carry"    the player carries the object named target
//   "dropped"  the player carried it and no longer does
//   "shown"    the object at target is active (a hint the game shows at that moment)
//   "hidden"   the object at target is inactive (a trap sprung, a key taken)
//   "moved"    the object at target is half a metre or more from where it started (a door slid,
//              a lamp fell)
//   "won"      the level is won
// A step once done stays done. hint, if given, is the path of the in-play hint label that speaks of
// this step ("Drop the skull where the king will walk"): it is drawn only while this step is the
// current one, never ahead of the checklist nor after the step is done.
struct LevelStep {
    using IsDesignerRecord = void;

    std::string text;
    std::string when;
    std::string target;
    std::string hint;
};

// The level's objective as a short checklist on the objective canvas: one label per step, "[x]"
// before a step done, the first step not done marked as the current one. The in-play screen's
// hint labels, which the game shows and hides as the level goes on, are kept to one: the most
// recently shown one that is still shown and not tied to another step than the current one (the
// others stay active for the game, only not drawn).
class PlayerPosition;

class LevelSteps : public engine::Component {
public:
    std::vector<LevelStep> steps;
    // One label per step, in order.
    std::vector<engine::Ref<engine::Text>> labels;
    // The in-play screen's hint labels.
    std::vector<engine::Ref<engine::GameObject>> hints;
    engine::Color doneColor{0.6f, 0.9f, 0.6f, 1};
    engine::Color currentColor{1, 0.85f, 0.3f, 1};
    engine::Color laterColor{1, 1, 1, 0.75f};

    bool Done(int step) const { return step >= 0 && step < static_cast<int>(done_.size()) && done_[step]; }
    // The first step not done; the number of steps when all are.
    int Current() const;
    // The hint label drawn now, or none.
    engine::GameObject* ShownHint() const;

protected:
    void Start() override;
    void Update() override;

private:
    bool Holds(size_t step);
    // The level's PlayerPosition, found again only once the one kept is gone or inactive.
    const PlayerPosition* Level();
    void Show();
    void PickHint();

    std::vector<bool> done_;
    std::vector<engine::GameObject*> targets_;
    // Per hint label: the step it speaks of, or -1.
    std::vector<int> hintSteps_;
    std::vector<engine::Vector3> startPositions_;
    std::vector<bool> carried_;
    // The hints by when they were last shown, newest last; and whether each was shown last frame.
    std::vector<engine::Ref<engine::GameObject>> shownOrder_;
    std::vector<bool> wasShown_;
    engine::Ref<PlayerPosition> level_;
};
