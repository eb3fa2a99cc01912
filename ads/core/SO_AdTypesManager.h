#pragma once

#include <string_view>

#include "ads/core/ClsSoAdTypes.h"
#include "engine/core/RunStatic.h"
#include "engine/data/Asset.h"

namespace VeltoAdScripts {

// The set of ad types the running system uses; the ads manager copies it at start.
class SO_AdTypesManager : public engine::Asset {
public:
    static constexpr std::string_view AssetMenu = "SOs/AdsManagers/SO_AdTypesManager";

    static inline engine::RunStatic<engine::Ref<SO_AdTypesManager>> instance;

    ClsSoAdTypes SoAdTypes;

    SO_AdTypesManager();

    // The cached asset, else the root asset's SoAdTypesManager (then cached); none without them.
    // Main thread only.
    static SO_AdTypesManager* Instance();
};

}  // namespace VeltoAdScripts
