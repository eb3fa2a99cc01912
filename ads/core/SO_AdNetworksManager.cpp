/*
 * Finds the ad networks asset through the root asset, keeps it for later calls, and registers the
 * asset, its nested record and a default instance with the engine while static objects are
 * initialised.
 */
#include "ads/core/SO_AdNetworksManager.h"

#include <memory>

#include "ads/core/AdResources.h"
#include "ads/core/SO_MainManager.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

SO_AdNetworksManager::SO_AdNetworksManager() { SetName("SO_AdNetworksManager"); }

SO_AdNetworksManager* SO_AdNetworksManager::Instance() {
    if (!instance->Get()) {
        // Without a root asset the cache stays empty and the null result is not remembered, so the
        // next call asks again.
        if (SO_MainManager* root = SO_MainManager::Instance()) instance = root->SoAdNetworksManager;
    }
    return instance->Get();
}

namespace {
const bool registered = [] {
    using Networks = SO_AdNetworksManager::ClsSoAdNetworks;
    engine::RegisterRecord<Networks>("VeltoAdScripts.SO_AdNetworksManager.ClsSoAdNetworks")
        .Field("Admob", &Networks::Admob)
        .Field("Unity", &Networks::Unity);
    engine::RegisterAsset<SO_AdNetworksManager>("VeltoAdScripts.SO_AdNetworksManager")
        .Field("SoAdNetworksInitializeOrder", &SO_AdNetworksManager::SoAdNetworksInitializeOrder)
        .Field("SoAdNetworks", &SO_AdNetworksManager::SoAdNetworks);
    return true;
}();

const bool defaults =
    AdResources::AddDefault("SO_AdNetworksManager", [] { return std::make_shared<SO_AdNetworksManager>(); });
}  // namespace

}  // namespace VeltoAdScripts
