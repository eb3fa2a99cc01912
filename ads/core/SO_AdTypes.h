#pragma once

#include <string_view>

#include "ads/core/ClsSoAdTypes.h"
#include "engine/core/RunStatic.h"
#include "engine/data/Asset.h"

namespace VeltoAdScripts {

// A set of ad types stored on its own under the resource name "SO_AdTypes". The running system
// uses the set of SO_AdTypesManager instead.
class SO_AdTypes : public engine::Asset {
public:
    static constexpr std::string_view AssetMenu = "SOs/Ads/SO_AdTypes";
    static constexpr const char* ResourceName = "SO_AdTypes";

    static inline engine::RunStatic<engine::Ref<SO_AdTypes>> instance;

    ClsSoAdTypes SoAdTypes;

    SO_AdTypes();

    // The cached asset, loaded from the resource "SO_AdTypes" when there is none; none when the
    // resource is missing. Main thread only.
    static SO_AdTypes* Instance();
};

}  // namespace VeltoAdScripts
