#pragma once

#include "engine/render/UiDrawList.h"

namespace engine {

class AdService;

// How long the reward card stays up after a rewarded ad was watched to the end, in real seconds.
inline constexpr double kRewardCardSeconds = 2.5;

// The test-mode ad service made visible, drawn over everything else: the banner as a strip of
// 320 by 50 units at its anchor (a unit is a 360th of the screen's shorter side), a full-screen
// ad covering the screen with its placement and a countdown, a close button (UiAction::CloseAd)
// when it may be skipped, and for a moment after a rewarded ad completed a card with the reward.
// realTime is the engine's real time now. Main thread only.
void AppendAdScreen(UiDrawList& list, const AdService& service, double realTime);

}  // namespace engine
