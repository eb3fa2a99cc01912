/*
 * Hands out the ad type set reached through the root asset and supplies a default whose types come
 * from ClsSoAdTypes::FromResources.
 */
#include "ads/core/SO_AdTypesManager.h"

#include <memory>

#include "ads/core/AdResources.h"
#include "ads/core/SO_MainManager.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

SO_AdTypesManager::SO_AdTypesManager() { SetName("SO_AdTypesManager"); }

SO_AdTypesManager* SO_AdTypesManager::Instance() {
    if (!instance->Get()) {
        // The root is asked only while the cache is empty; once it is filled, a later change to
        // the root's SoAdTypesManager goes unnoticed here.
        if (SO_MainManager* root = SO_MainManager::Instance()) instance = root->SoAdTypesManager;
    }
    return instance->Get();
}

namespace {
const bool registered = [] {
    engine::RegisterAsset<SO_AdTypesManager>("VeltoAdScripts.SO_AdTypesManager")
        .Field("SoAdTypes", &SO_AdTypesManager::SoAdTypes);
    return true;
}();

const bool defaults = AdResources::AddDefault("SO_AdTypesManager", [] {
    auto set = std::make_shared<SO_AdTypesManager>();
    set->SoAdTypes = ClsSoAdTypes::FromResources();
    return set;
});
}  // namespace

}  // namespace VeltoAdScripts
