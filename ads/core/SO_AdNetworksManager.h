#pragma once

#include <string_view>
#include <vector>

#include "ads/core/SO_AdNetwork.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/data/Asset.h"

namespace VeltoAdScripts {

// The ad network assets, carried for the designer; the running system reads none of them.
class SO_AdNetworksManager : public engine::Asset {
public:
    static constexpr std::string_view AssetMenu = "SOs/AdsManagers/SO_AdNetworksManager";

    class ClsSoAdNetworks {
    public:
        using IsDesignerRecord = void;

        engine::Ref<SO_AdNetwork> Admob;
        engine::Ref<SO_AdNetwork> Unity;
    };

    static inline engine::RunStatic<engine::Ref<SO_AdNetworksManager>> instance;

    std::vector<engine::Ref<SO_AdNetwork>> SoAdNetworksInitializeOrder;
    ClsSoAdNetworks SoAdNetworks;

    SO_AdNetworksManager();

    // The cached asset, else the root asset's SoAdNetworksManager (then cached); none without
    // them. Main thread only.
    static SO_AdNetworksManager* Instance();
};

}  // namespace VeltoAdScripts
