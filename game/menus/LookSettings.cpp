/*
 * Edits the mouse look settings and keeps them in PlayerPrefs. Start brings the slider to the
 * stored speed, Update polls it for changes, and ToggleInvertY flips the other setting. The static
 * getters read the store directly, so they need no LookSettings object.
 */
#include "game/menus/LookSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/data/Register.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using engine::PlayerPrefs;

namespace {
const bool registered = [] {
    engine::RegisterComponent<LookSettings>("LookSettings")
        .Field("speed", &LookSettings::speed)
        .Field("speedLabel", &LookSettings::speedLabel)
        .Field("invertLabel", &LookSettings::invertLabel)
        .Operation("ToggleInvertY", &LookSettings::ToggleInvertY);
    return true;
}();

constexpr const char* kSpeedKey = "LookSpeed";
constexpr const char* kInvertKey = "LookInvertY";

// Clamps before rounding, so the result lies between 25 and 300; a speed of 1.257 gives 126.
int Percent(float speed) {
    return static_cast<int>(std::lround(std::clamp(speed, LookSettings::kSlowest, LookSettings::kFastest) * 100));
}
}  // namespace

float LookSettings::Speed() {
    // Without this test a missing key read as 0 would be clamped to the slowest speed instead of
    // giving the normal one.
    if (!PlayerPrefs::HasKey(kSpeedKey)) return 1;
    return std::clamp(static_cast<float>(PlayerPrefs::GetInt(kSpeedKey)) / 100.0f, kSlowest, kFastest);
}

bool LookSettings::InvertY() { return PlayerPrefs::GetInt(kInvertKey) == 1; }

void LookSettings::Start() {
    if (engine::Slider* slider = speed.Get()) {
        slider->minValue = kSlowest;
        slider->maxValue = kFastest;
        slider->SetValueWithoutNotify(Speed());
    }
    // Set from the stored speed so that Update sees no change until the slider moves by a whole
    // percent.
    savedPercent_ = Percent(Speed());
    ShowLabels();
}

void LookSettings::Update() {
    engine::Slider* slider = speed.Get();
    if (!slider) return;
    // Saved when the dragged value comes to another whole percent.
    const int percent = Percent(slider->Value());
    // Skips the write and the label on frames where the rounded value is the same.
    if (percent == savedPercent_) return;
    savedPercent_ = percent;
    PlayerPrefs::SetInt(kSpeedKey, percent);
    ShowLabels();
}

void LookSettings::ToggleInvertY() {
    PlayerPrefs::SetInt(kInvertKey, InvertY() ? 0 : 1);
    ShowLabels();
}

void LookSettings::ShowLabels() {
    if (engine::Text* label = speedLabel.Get()) {
        char text[48];
        // Two significant digits are shown: 137 percent reads "1.4x", though 137 is what is
        // stored.
        std::snprintf(text, sizeof text, "Mouse speed: %.2gx", static_cast<double>(savedPercent_) / 100.0);
        label->text = text;
    }
    if (engine::Text* label = invertLabel.Get()) label->text = InvertY() ? "Invert Y: on" : "Invert Y: off";
}
