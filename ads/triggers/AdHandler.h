#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ads/core/AdNetworks.h"
#include "ads/core/AdShowResults.h"
#include "ads/core/AdTypes.h"
#include "ads/core/BannerActions.h"
#include "ads/core/BannerPositions.h"
#include "ads/core/BannerTypes.h"
#include "ads/core/ClsSoAdTypes.h"
#include "ads/core/FullscreenAdActions.h"
#include "ads/triggers/AdTrigger.h"
#include "engine/core/Math.h"

namespace VeltoAdScripts {

class SO_AdType;

// The general ad trigger a designer places on any object: the ad-type asset chooses the ad
// (compared by identity with the ad-type set), the settings choose the action, the trigger, a
// delay and a scene to load after the ad, and designer events report the action and the results.
// Main thread only.
class AdHandler : public AdTrigger {
public:
    std::vector<AdNetworks> IncludedAdNetworks;
    AdTypes AdType = AdTypes::None;  // descriptive
    engine::Ref<SO_AdType> SoAdType;
    BannerActions BannerAction = BannerActions::Show;
    BannerTypes BannerType = BannerTypes::Adaptive;
    engine::Vector2 CustomBannerSize{250, 250};  // not read
    int32_t BannerWidth = 250;
    int32_t BannerHeight = 250;
    BannerPositions BannerPosition = BannerPositions::Top;
    int32_t BannerPositionX = 0;
    int32_t BannerPositionY = 0;
    FullscreenAdActions FullscreenAdAction = FullscreenAdActions::Show;
    ActionTypes ActionType = ActionTypes::Click;
    // At enabling, hide the object while no rewarded ad is available (rewarded Show only).
    bool AutoHideRewardedAdIfNotLoaded = false;
    float ActionDelay = 0.0f;  // seconds of real time
    // Load target Scene After the Ad has been Displayed. If internet is not reachable then the
    // TargetScene will be loaded.
    bool LoadSceneAfterAdDisplay = false;
    int32_t TargetSceneId = 1;
    float AdReloadDelay = 5.0f;
    int32_t Attempts = 3;
    engine::UnityEvent EventFunctions;
    engine::UnityEvent InterstitialRewardAdCloseCallback;
    engine::UnityEvent RewardAdCallbackResultFinished;
    engine::UnityEvent RewardAdCallbackResultSkipped;
    engine::UnityEvent RewardAdCallbackResultFailed;

    // The ad-type set fetched when the handler was first created or enabled; none before.
    const std::optional<ClsSoAdTypes>& SoAdTypes() const { return _soAdTypes; }

    void InterstitialRewardAdCloseCallbackRecieved();
    void RewardCallbackHandler(AdShowResults result);

protected:
    ActionTypes TriggerType() const override { return ActionType; }
    float TriggerDelay() const override { return ActionDelay; }
    void Action() override;
    void DebugLogError(const std::string& msg) const override;

    void Awake() override;
    void OnEnable() override;

private:
    // The manager ensured and the set fetched, once.
    void FetchAdTypes();
    const ClsSoAdTypes& Types() const;
    bool Is(const engine::Ref<SO_AdType>& entry) const { return SoAdType.Get() == entry.Get(); }

    std::optional<ClsSoAdTypes> _soAdTypes;
    bool isDebugBuild = false;

    static const bool registered_;
};

}  // namespace VeltoAdScripts
