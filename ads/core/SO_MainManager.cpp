/*
 * Loads and caches the root asset from which the other managers find theirs, and registers a
 * default root. That default refers to a template that makes an object with an AdsManager
 * component, and gathers the other configuration assets by resource name. A failed load is not
 * remembered, so Instance tries again on the next call.
 */
#include "ads/core/SO_MainManager.h"

#include <memory>
#include <string>

#include "ads/core/AdResources.h"
#include "ads/core/AdsManager.h"
#include "ads/core/ObjectTemplate.h"
#include "ads/core/SO_AdNetworksManager.h"
#include "ads/core/SO_AdTypesManager.h"
#include "ads/core/SO_AdsData.h"
#include "ads/core/SO_AdsManager.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

SO_MainManager::SO_MainManager() { SetName("SO_MainManager"); }

SO_MainManager* SO_MainManager::Instance() {
    if (!instance->Get()) LoadInstance();
    return instance->Get();
}

SO_MainManager* SO_MainManager::LoadInstance() {
    // Loads on every call and overwrites the cached root even when one is held.
    instance = AdResources::Load<SO_MainManager>(std::string(SoMainManagerFile));
    return instance->Get();
}

engine::GameObject* SO_MainManager::InstantiateAdsManager() const {
    // Inside this class AdsManager names the reference member, not the component class.
    const ObjectTemplate* managerTemplate = AdsManager.Get();
    if (!managerTemplate) return nullptr;
    return managerTemplate->Instantiate();
}

namespace {
const bool registered = [] {
    engine::RegisterAsset<ObjectTemplate>("VeltoAdScripts.ObjectTemplate");
    engine::RegisterAsset<SO_MainManager>("VeltoAdScripts.SO_MainManager")
        .Field("AdsManager", &SO_MainManager::AdsManager)
        .Field("SoAdsManager", &SO_MainManager::SoAdsManager)
        .Field("SoAdsData", &SO_MainManager::SoAdsData)
        .Field("SoAdNetworksManager", &SO_MainManager::SoAdNetworksManager)
        .Field("SoAdTypesManager", &SO_MainManager::SoAdTypesManager);
    return true;
}();

// Without product resources: an ads manager object with the manager's defaults, and the default
// asset of each kind.
const bool defaults = [] {
    AdResources::AddDefault(AdsManager::TemplateName, [] {
        return std::make_shared<ObjectTemplate>(AdsManager::TemplateName,
                                                [](engine::GameObject& root) { root.AddComponent<AdsManager>(); });
    });
    AdResources::AddDefault(std::string(SO_MainManager::SoMainManagerFile), [] {
        // The parts are loaded by name, not through their Instance functions: those would ask
        // SO_MainManager::Instance for the root that is still being built here. Loading inside the
        // factory also avoids relying on the order in which the source files' static objects are
        // initialised.
        auto root = std::make_shared<SO_MainManager>();
        root->AdsManager = AdResources::Load<ObjectTemplate>(AdsManager::TemplateName);
        root->SoAdsManager = AdResources::Load<SO_AdsManager>("SO_AdsManager");
        root->SoAdsData = AdResources::Load<SO_AdsData>("SO_AdsData");
        root->SoAdNetworksManager = AdResources::Load<SO_AdNetworksManager>("SO_AdNetworksManager");
        root->SoAdTypesManager = AdResources::Load<SO_AdTypesManager>("SO_AdTypesManager");
        return root;
    });
    return true;
}();
}  // namespace

}  // namespace VeltoAdScripts
