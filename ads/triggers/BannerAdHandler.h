#pragma once

#include "ads/core/BannerActions.h"
#include "ads/core/BannerPositions.h"
#include "ads/core/BannerTypes.h"
#include "ads/triggers/Ad.h"
#include "engine/core/Math.h"

namespace VeltoAdScripts {

// Shows, loads, hides or destroys the banner when triggered. Sizes and coordinates are
// density-independent units.
class BannerAdHandler : public Ad {
public:
    BannerActions BannerAction = BannerActions::Show;
    BannerTypes BannerType = BannerTypes::Adaptive;
    int32_t BannerWidth = 250;
    int32_t BannerHeight = 250;
    engine::Vector2 CustomBannerSize{250, 250};  // not read
    BannerPositions BannerPosition = BannerPositions::Top;
    int32_t BannerPositionX = 0;
    int32_t BannerPositionY = 0;
    int32_t Attempts = 3;  // not read
    engine::UnityEvent EventFunctions;

protected:
    void Action() override;

private:
    static const bool registered_;
};

}  // namespace VeltoAdScripts
