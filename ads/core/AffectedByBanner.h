#pragma once

#include "ads/core/BannerPositions.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace VeltoAdScripts {

// On a panel that a banner could cover: moves the panel out of the banner's way by switching its
// animator to "TopBannerShow", "TopBannerHide", "BottomBannerShow" or "BottomBannerHide". It
// follows the ads manager's banner notifications while enabled. Main thread only.
class AffectedByBanner : public engine::Component {
public:
    // Top, TopLeft and TopRight are top positions, Bottom, BottomLeft and BottomRight bottom ones;
    // any other position leaves the panel as it is.
    void ShowBanner(BannerPositions bannerPos, bool isBannerOn);
    void ShowBanner(bool isTop, bool isBannerOn);
    void FncTopBannerIsShown();
    void FncTopBannerIsHidden();
    void FncBottomBannerIsShown();
    void FncBottomBannerIsHidden();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AffectedByBannerTestAccess;

    // Plays the state on the animator's default layer; an unset animator is a MissingReferenceError.
    void Play(const char* state);

    engine::Ref<engine::Animator> myAnimator;

    static const bool registered_;
};

}  // namespace VeltoAdScripts
