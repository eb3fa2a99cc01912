#include "ads/core/SO_MainManager.h"

#include <string>

#include "ads/core/SO_AdNetworksManager.h"
#include "ads/core/SO_AdTypesManager.h"
#include "ads/core/SO_AdsData.h"
#include "ads/core/SO_AdsManager.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Register.h"
#include "engine/data/Resources.h"

namespace VeltoAdScripts {

SO_MainManager::SO_MainManager() { SetName("SO_MainManager"); }

SO_MainManager* SO_MainManager::Instance() {
    if (!instance->Get()) LoadInstance();
    return instance->Get();
}

SO_MainManager* SO_MainManager::LoadInstance() {
    instance = engine::Resources::Load<SO_MainManager>(std::string(SoMainManagerFile));
    return instance->Get();
}

engine::GameObject* SO_MainManager::InstantiateAdsManager() const {
    const engine::ObjectTemplate* managerTemplate = AdsManager.Get();
    if (!managerTemplate) return nullptr;
    return engine::Resources::Instantiate(*managerTemplate);
}

namespace {
const bool registered = [] {
    engine::RegisterAsset<SO_MainManager>("VeltoAdScripts.SO_MainManager")
        .Field("AdsManager", &SO_MainManager::AdsManager)
        .Field("SoAdsManager", &SO_MainManager::SoAdsManager)
        .Field("SoAdsData", &SO_MainManager::SoAdsData)
        .Field("SoAdNetworksManager", &SO_MainManager::SoAdNetworksManager)
        .Field("SoAdTypesManager", &SO_MainManager::SoAdTypesManager);
    return true;
}();
}  // namespace

}  // namespace VeltoAdScripts
