#include "game/gameplay/lightiningEnvironment.h"

#include <cmath>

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
    }
    lastPeak_ = peak;
}
