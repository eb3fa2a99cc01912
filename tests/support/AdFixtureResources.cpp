/*
 * Fills the resource store with a small, connected set of ad resources, so that code which looks
 * them up by name finds them without the product's content. The constructor adds the leaf
 * resources first and then links them under SO_MainManager; the pointers used for linking are the
 * ones stored, so a change made through either is seen by both. Remove takes a single entry away
 * again, and ContentResources points the store at the content folder instead.
 */
#include "tests/support/AdFixtureResources.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "ads/core/SO_AdNetworksManager.h"
#include "ads/core/SO_AdType.h"
#include "ads/core/SO_AdTypes.h"
#include "ads/core/SO_AdTypesManager.h"
#include "ads/core/SO_AdsData.h"
#include "ads/core/SO_AdsManager.h"
#include "engine/data/Resources.h"

namespace testsupport {

using engine::Resources;
using namespace VeltoAdScripts;

ResourceStoreScope::ResourceStoreScope() {
    // Cleared on entry and again on exit, so neither earlier leftovers nor this scope's own
    // entries reach other code.
    Resources::ClearCache();
    Resources::ClearSearchFolders();
}

ResourceStoreScope::~ResourceStoreScope() {
    Resources::ClearCache();
    Resources::ClearSearchFolders();
}

namespace {
// Returns the resource with its own type, so a caller can store it and go on filling or linking it
// in one statement.
template <class T>
std::shared_ptr<T> Add(const std::string& name, std::shared_ptr<T> resource) {
    Resources::Add(name, resource);
    return resource;
}
}  // namespace

AdFixtureResources::AdFixtureResources() {
    product = Add("ProductSettings", std::make_shared<ProductSettings>());
    product->RateUsLink = "https://store.example/app";
    product->MoreGamesLink = "https://store.example/dev";
    product->PrivacyPolicyLink = "https://example.org/privacy";

    // Filled completely before it is assigned below, since both assignments copy the set as it is
    // at that moment.
    ClsSoAdTypes set;
    int kind = 0;
    // The order of this list decides the names: AppOpenAd becomes AdType0 and
    // RewardedInterstitialAd AdType7.
    for (engine::Ref<SO_AdType>* slot : {&set.AppOpenAd, &set.BannerAd, &set.BannerRectAd, &set.InterstitialAd,
                                         &set.InterstitialSplashAd, &set.NativeAd, &set.RewardedAd,
                                         &set.RewardedInterstitialAd})
        *slot = Add("AdType" + std::to_string(kind++), std::make_shared<SO_AdType>());
    Add("SO_AdTypes", std::make_shared<SO_AdTypes>())->SoAdTypes = set;
    auto typesManager = Add("SO_AdTypesManager", std::make_shared<SO_AdTypesManager>());
    typesManager->SoAdTypes = set;

    auto data = Add("SO_AdsData", std::make_shared<SO_AdsData>());
    // Gives both optional parts a default value, so that they count as present though nothing is
    // filled in.
    data->DB.Data.emplace();
    data->DB.Unity.emplace();

    root = Add("SO_MainManager", std::make_shared<SO_MainManager>());
    root->SoAdsManager = Add("SO_AdsManager", std::make_shared<SO_AdsManager>());
    root->SoAdsData = data;
    root->SoAdNetworksManager = Add("SO_AdNetworksManager", std::make_shared<SO_AdNetworksManager>());
    root->SoAdTypesManager = typesManager;
    // Paths in the fields start at the root's own name. The loading canvas starts disabled and its
    // close button invisible and unclickable, so a test sees them only after the manager shows
    // them.
    root->AdsManager = Add("AdsManager", engine::ObjectTemplate::FromJson(nlohmann::json::parse(R"({
        "name": "AdsManager",
        "components": [{"type": "VeltoAdScripts.AdsManager", "fields": {"Ui": {"Canvases": {
            "Loading": "AdsManager/AdLoadingCanvas",
            "BtnCloseAdLoadingPnl": "AdsManager/AdLoadingCanvas/BtnClosePanel"}}}}],
        "children": [{"name": "AdLoadingCanvas", "components": [{"type": "Canvas", "enabled": false}],
            "children": [{"name": "BtnClosePanel", "components": [{"type": "CanvasGroup",
                "fields": {"alpha": 0, "interactable": false, "blocksRaycasts": false}}]}]}]
    })"),
                                                                          "the ads manager fixture"));
    Add("SceneLoader_Ads", engine::ObjectTemplate::FromJson(
                               {{"name", "SceneLoader_Ads"}, {"components", {{{"type", "VeltoAdScripts.SceneLoader"}}}}},
                               "the scene loader fixture"));
}

// Stores null under the name instead of erasing the entry.
void AdFixtureResources::Remove(const std::string& name) { Resources::Add(name, nullptr); }

ContentResources::ContentResources() { Resources::AddSearchFolder(std::filesystem::path(THRONE_SOURCE_DIR) / "content"); }

}  // namespace testsupport
