#include "game/gameplay/lightiningEnvironment.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Light.h"
#include "engine/core/Time.h"
#include "engine/data/Register.h"
#include "game/gameplay/Required.h"
#include "game/gameplay/GameSounds.h"

namespace {
const bool registered = [] {
    engine::RegisterComponent<lightiningEnvironment>("lightiningEnvironment");
    return true;
}();
}  // namespace

float lightiningEnvironment::Flash(float since) {
    if (since < 0 || since > 0.5f) return 0;
    // A bright crack, then a second, weaker flicker.
    const float first = std::exp(-since / 0.06f);
    const float second = since > 0.16f ? 0.7f * std::exp(-(since - 0.16f) / 0.09f) : 0;
    return 5 * std::max(first, second);
}

void lightiningEnvironment::Update() {
    const float time = engine::Time::TimeSinceStart();
    // Ping-pong over 2 s: t rises from 0 to 1 in the first second and falls back in the second.
    const float r = time - 2 * std::floor(time / 2);
    const float t = engine::math::Clamp01(1 - std::fabs(engine::math::Clamp(r, 0, 2) - 1));
    RequireComponent(GetGameObject(), light_).color = {0.2f + 0.8f * t, 0.2f - 0.2f * t, 0.2f - 0.2f * t, 1};
    // Every third red peak (odd seconds) strikes: a crack and the thunder that rolls after it.
    const int peak = time < 1 ? -1 : static_cast<int>(std::floor((time - 1) / 2));
    if (peak != lastPeak_ && peak >= 0 && peak % 3 == 0) {
        GameSounds::At(GameSounds::kLightning, GetGameObject());
        GameSounds::At(GameSounds::kThunder, GetGameObject(), 0.8f);
        struck_ = time;
    }
    lastPeak_ = peak;
    if (!flashLooked_) {
        // Components stay on their object for its life: looked for once.
        const std::vector<engine::Light*> lights = GetGameObject().GetComponents<engine::Light>();
        if (lights.size() > 1) flash_ = lights[1];
        flashLooked_ = true;
    }
    if (engine::Light* flash = flash_.Get()) flash->intensity = struck_ < 0 ? 0 : Flash(time - struck_);
}
