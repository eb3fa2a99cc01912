#pragma once

#include <vector>

#include "ads/core/AdsManager.h"
#include "ads/core/SO_AdsManager.h"
#include "engine/advertising/AdService.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "tests/support/AdFixtureResources.h"

namespace testsupport {

// A splash scene (build index 0) and a menu (1), the ads manager of the fixture resources created
// with the given networks and strategy, and frames of 0.125 s (a binary fraction, so that real and
// game time add up exactly). The manager starts, and so initialises, in the first frame stepped.
struct AdNetworkFixture {
    static constexpr float kDt = 0.125f;

    AdFixtureResources resources;
    engine::Engine engine;
    engine::AdService& service = engine.GetSystem<engine::AdService>();
    VeltoAdScripts::AdsManager* manager = nullptr;

    explicit AdNetworkFixture(std::vector<AdNetworks> networks = {AdNetworks::Unity},
                              EnmSDKInitializationMethods strategy = EnmSDKInitializationMethods::PerFrame) {
        engine::SceneManager::AddScene("Splash", [] {});
        engine::SceneManager::AddScene("Menu", [] {});
        engine.Boot(0);
        engine.Step(1, kDt);
        VeltoAdScripts::SO_AdsManager::Instance()->EnmSDKInitializationMethod = strategy;
        manager = VeltoAdScripts::AdsManager::Instance();
        manager->IncludedAdNetworks = std::move(networks);
        manager->ClsUnity.AppId = "1234567";
    }
    void Step(int frames = 1) { engine.Step(frames, kDt); }
    // Starts the manager and waits out the initialisation latency (0.5 s).
    void StartInitialised() {
        Step(5);
    }
};

}  // namespace testsupport
