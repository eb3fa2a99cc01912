// Steps that the adapter reaches in the full-screen flows and the scene change after an ad. Those
// flows are not built yet: each step has its place in the callbacks and does nothing until its
// flow replaces it here.

#include "ads/core/AdsManager.h"

namespace VeltoAdScripts {

void AdsManager::InterstitialAdLoadedNowShowIt() {}

void AdsManager::RewardedAdLoadedNowShowIt() {}

void AdsManager::LoadNextSceneAfterAdDisplayIfNecessary(float delay) { (void)delay; }

}  // namespace VeltoAdScripts
