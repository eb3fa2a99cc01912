#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

// The menu's look settings for the mouse (and the touch look stick): a speed slider and an
// invert-Y switch, kept in the preference store under "LookSpeed" (percent of the normal speed,
// 100 when never set) and "LookInvertY" (1 inverted). A level's first-person look reads them when
// it starts (PlayerPosition).
class LookSettings : public engine::Component {
public:
    static constexpr float kSlowest = 0.25f;
    static constexpr float kFastest = 3.0f;

    // The slider (its range is set to kSlowest..kFastest) and the labels it and the switch show.
    engine::Ref<engine::Slider> speed;
    engine::Ref<engine::Text> speedLabel;
    engine::Ref<engine::Text> invertLabel;

    // Flips "LookInvertY".
    void ToggleInvertY();

    // The saved settings: the speed factor (kSlowest..kFastest) and whether up and down are swapped.
    static float Speed();
    static bool InvertY();

protected:
    void Start() override;
    void Update() override;

private:
    void ShowLabels();
    int savedPercent_ = -1;
};
