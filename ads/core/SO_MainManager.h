#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/data/Asset.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace VeltoAdScripts {

class SO_AdNetworksManager;
class SO_AdTypesManager;
class SO_AdsData;
class SO_AdsManager;
class ObjectTemplate;

// The root configuration asset, stored under the resource name "SO_MainManager": the ads
// manager's object template and the other configuration assets.
class SO_MainManager : public engine::Asset {
public:
    static constexpr std::string_view AssetMenu = "SOs/AdsManagers/SO_MainManager";
    // Where the asset stands among the product's resources.
    static constexpr std::string_view SoMainManagerResDir = "Assets/_Ads/ScriptableObjects/Resources";
    static constexpr std::string_view SoMainManagerFile = "SO_MainManager";
    static constexpr std::string_view SoMainManagerFileExtension = ".asset";

    static inline engine::RunStatic<engine::Ref<SO_MainManager>> instance;

    // The ads manager's object, created on demand.
    engine::Ref<ObjectTemplate> AdsManager;
    engine::Ref<SO_AdsManager> SoAdsManager;
    engine::Ref<SO_AdsData> SoAdsData;
    engine::Ref<SO_AdNetworksManager> SoAdNetworksManager;
    engine::Ref<SO_AdTypesManager> SoAdTypesManager;

    SO_MainManager();

    // The cached root asset, loaded when there is none; none when the resource is missing.
    // Main thread only.
    static SO_MainManager* Instance();
    // Loads the resource "SO_MainManager" and caches it.
    static SO_MainManager* LoadInstance();

    // A new copy of the ads manager's template in the active scene, its creation moments run;
    // nullptr when there is no template or it cannot be made.
    engine::GameObject* InstantiateAdsManager() const;
};

}  // namespace VeltoAdScripts
