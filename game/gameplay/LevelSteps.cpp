/*
 * Ticks off a level's steps by watching the scene, and draws them as a coloured list with one hint
 * at a time. Start checks the designer's values, finds the named objects and sizes the arrays kept
 * per step and per hint, so it has to run before Update. Each frame Update marks the steps whose
 * condition holds, then redraws the labels and picks the hint. Both follow Current(), which is
 * worked out from done_ alone.
 */
#include "game/gameplay/LevelSteps.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/Register.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PlayerPosition.h"

using namespace engine;

namespace {
const bool registered = [] {
    RegisterRecord<LevelStep>("LevelStep")
        .Field("text", &LevelStep::text)
        .Field("when", &LevelStep::when)
        .Field("target", &LevelStep::target)
        .Field("hint", &LevelStep::hint);
    RegisterComponent<LevelSteps>("LevelSteps")
        .Field("steps", &LevelSteps::steps)
        .Field("labels", &LevelSteps::labels)
        .Field("hints", &LevelSteps::hints)
        .Field("doneColor", &LevelSteps::doneColor)
        .Field("currentColor", &LevelSteps::currentColor)
        .Field("laterColor", &LevelSteps::laterColor);
    return true;
}();

// Half a metre: a door that slid, a lamp that fell.
constexpr float kMoved = 0.5f;

// For these kinds the target is a path resolved in Start; "carry" and "dropped" compare it with
// the carried object's name, and "won" ignores it.
bool NeedsObject(const std::string& when) { return when == "shown" || when == "hidden" || when == "moved"; }
}  // namespace

void LevelSteps::Start() {
    done_.assign(steps.size(), false);
    carried_.assign(steps.size(), false);
    targets_.assign(steps.size(), nullptr);
    startPositions_.assign(steps.size(), Vector3{0, 0, 0});
    for (size_t i = 0; i < steps.size(); i++) {
        const LevelStep& step = steps[i];
        static const char* kKinds[] = {"carry", "dropped", "shown", "hidden", "moved", "won"};
        // An unknown kind has to stop here: Holds treats whatever it doesn't recognise as "moved",
        // and would use a target that was never looked up.
        if (std::find(std::begin(kKinds), std::end(kKinds), step.when) == std::end(kKinds))
            throw DesignerValueError("steps element " + std::to_string(i) + " has an unknown \"when\" '" + step.when + "'");
        if (!NeedsObject(step.when)) continue;
        targets_[i] = ObjectPath::FindLoaded(step.target);
        if (!targets_[i]) throw DesignerValueError("steps element " + std::to_string(i) + " names no object '" + step.target + "'");
        startPositions_[i] = targets_[i]->GetTransform().Position();
    }
    wasShown_.assign(hints.size(), false);
    // -1 marks a hint that belongs to no step, which ShownHint allows at any time.
    hintSteps_.assign(hints.size(), -1);
    for (size_t i = 0; i < steps.size(); i++) {
        if (steps[i].hint.empty()) continue;
        GameObject* hint = ObjectPath::FindLoaded(steps[i].hint);
        // Without the test of hint, a path that finds nothing would match an unset element of
        // hints.
        const auto at = std::find_if(hints.begin(), hints.end(), [&](const Ref<GameObject>& h) { return hint && h.Get() == hint; });
        if (at == hints.end())
            throw DesignerValueError("steps element " + std::to_string(i) + " names no hint label '" + steps[i].hint + "'");
        // If two steps name the same hint, the later step owns it.
        hintSteps_[at - hints.begin()] = static_cast<int>(i);
    }
    // The first look is in the first frame's update, after every start has shown its hints, so
    // that of those shown at the start the first listed is the one drawn.
    Show();
}

// Steps may be done out of order: with done, open, done this gives 1. When all are done it gives
// the step count, which matches no step.
int LevelSteps::Current() const {
    for (size_t i = 0; i < done_.size(); i++)
        if (!done_[i]) return static_cast<int>(i);
    return static_cast<int>(done_.size());
}

// Asked only until a step is done. It also records in carried_ that the object was held, so
// "dropped" can't hold before a carry was seen.
bool LevelSteps::Holds(size_t i) {
    const LevelStep& step = steps[i];
    if (step.when == "won") {
        const PlayerPosition* level = Level();
        return level && level->Completed();
    }
    if (step.when == "carry" || step.when == "dropped") {
        const PlayerPosition* level = Level();
        const GameObject* carried = level ? level->getPickedObj.Get() : nullptr;
        const bool carrying = carried && carried->Name() == step.target;
        if (carrying) carried_[i] = true;
        return step.when == "carry" ? carrying : carried_[i] && !carrying;
    }
    GameObject* target = targets_[i];
    if (step.when == "shown") return target->ActiveInHierarchy();
    if (step.when == "hidden") return !target->ActiveInHierarchy();
    // Straight-line distance from the place at Start, in any direction: from x = 2 to x = 2.5 is
    // enough.
    return glm::distance(target->GetTransform().Position(), startPositions_[i]) >= kMoved;
}

const PlayerPosition* LevelSteps::Level() {
    PlayerPosition* level = level_.Get();
    // Searches again when the remembered controller is gone or inactive; the result may still be
    // null, which Holds checks.
    if (!level || !level->GetGameObject().ActiveInHierarchy()) level_ = level = GameObject::FindObjectOfType<PlayerPosition>();
    return level;
}

void LevelSteps::Update() {
    // Every open step is tested, not just the current one, and a done step stays done even if its
    // condition ends.
    for (size_t i = 0; i < steps.size(); i++)
        if (!done_[i] && Holds(i)) done_[i] = true;
    Show();
    PickHint();
}

void LevelSteps::Show() {
    const int current = Current();
    for (size_t i = 0; i < labels.size(); i++) {
        Text* label = labels[i].Get();
        if (!label) continue;
        const bool inList = i < steps.size();
        const bool done = inList && done_[i];
        // Compared in place: a frame builds no text that is already there.
        const std::string_view mark = inList ? (done ? "[x] " : "[  ] ") : "";
        const std::string_view words = inList ? std::string_view(steps[i].text) : "";
        const std::string& shown = label->text;
        // The lengths add up exactly, so a matching start and end prove the whole text equal.
        if (shown.size() != mark.size() + words.size() || !shown.starts_with(mark) || !shown.ends_with(words))
            label->text = std::string(mark) + std::string(words);
        const Color color = done ? doneColor : static_cast<int>(i) == current ? currentColor : laterColor;
        if (label->color != color) label->color = color;
    }
}

void LevelSteps::PickHint() {
    // Hints newly shown become the one drawn; of several shown in one frame, the first listed.
    std::vector<GameObject*> fresh;
    for (size_t i = 0; i < hints.size(); i++) {
        GameObject* hint = hints[i].Get();
        const bool shown = hint && hint->ActiveSelf();
        // Only a change from hidden to shown counts; a hint that stays on keeps its place in the
        // order.
        if (shown && !wasShown_[i]) fresh.push_back(hint);
        wasShown_[i] = shown;
    }
    // Added in reverse so the first listed ends up newest: for A and B, B goes in first and A is
    // drawn.
    for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) {
        GameObject* hint = *it;
        shownOrder_.erase(std::remove_if(shownOrder_.begin(), shownOrder_.end(),
                                         [&](const Ref<GameObject>& r) { return r.Get() == hint || !r; }),
                          shownOrder_.end());
        shownOrder_.emplace_back(hint);
    }
    GameObject* top = ShownHint();
    for (const auto& ref : hints) {
        GameObject* hint = ref.Get();
        if (!hint) continue;
        // Only the Text is switched, never the object, so ActiveSelf still tells whether the game
        // is showing the hint.
        if (Text* text = hint->GetComponent<Text>(); text && text->Enabled() != (hint == top)) text->SetEnabled(hint == top);
    }
}

// Searches from the newest back. A hint of another step is passed over but stays in the order, so
// it can appear once its step becomes current.
GameObject* LevelSteps::ShownHint() const {
    const int current = Current();
    for (auto it = shownOrder_.rbegin(); it != shownOrder_.rend(); ++it) {
        GameObject* hint = it->Get();
        if (!hint || !hint->ActiveSelf()) continue;
        const auto at = std::find_if(hints.begin(), hints.end(), [&](const Ref<GameObject>& h) { return h.Get() == hint; });
        const int step = at == hints.end() ? -1 : hintSteps_[at - hints.begin()];
        if (step < 0 || step == current) return hint;
    }
    return nullptr;
}
