/*
 * Registers the ad type asset; the registration is a static member because the field it names is
 * private.
 */
#include "ads/core/SO_AdType.h"

#include "engine/data/Register.h"

namespace VeltoAdScripts {

SO_AdType::SO_AdType() { SetName("SO_AdType"); }

const bool SO_AdType::registered_ = [] {
    engine::RegisterAsset<SO_AdType>("VeltoAdScripts.SO_AdType")
        .Field("_isFullpageAd", &SO_AdType::_isFullpageAd);
    return true;
}();

}  // namespace VeltoAdScripts
