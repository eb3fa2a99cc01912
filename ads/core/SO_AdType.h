#pragma once

#include <string_view>

#include "engine/data/Asset.h"

namespace VeltoAdScripts {

// One ad type. Ad types are told apart by identity: two assets with the same contents are still
// two ad types.
class SO_AdType : public engine::Asset {
public:
    static constexpr std::string_view AssetMenu = "SOs/Ads/SO_AdType";

    SO_AdType();

    // Full-page ads are subject to the full-page cooldown.
    bool IsFullpageAd() const { return _isFullpageAd; }

private:
    bool _isFullpageAd = true;

    static const bool registered_;
};

}  // namespace VeltoAdScripts
