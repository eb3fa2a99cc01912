/*
 * Turns a trigger into a native-ad request to the ads manager and copies an ad's parts into the UI
 * elements assigned in the scene. The two paths are separate: Action() only sends the request, and
 * UiDataCallback fills the slots when it is called with the data. Registration describes the
 * nested UiElements record as well as the component.
 */
#include "ads/triggers/NativeAdHandler.h"

#include "ads/core/AdFieldRanges.h"
#include "ads/core/AdsManager.h"
#include "ads/fullscreen/StaticMethods.h"
#include "engine/data/Register.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace VeltoAdScripts {

void NativeAdHandler::Action() {
    // Comes before the manager lookup, so wired listeners run even if that lookup throws.
    RaiseIfWired(EventFunctions);
    AdsManager& manager = Manager();
    switch (NativeAdAction) {
        case NativeAdActions::Load: manager.FncLoadNativeAd(IncludedAdNetworks); break;
        case NativeAdActions::Show: manager.FncShowNativeAd(IncludedAdNetworks); break;
        // Takes no network list, unlike Load and Show, so IncludedAdNetworks has no effect on this
        // action.
        case NativeAdActions::LoadAndShow: manager.FncLoadAndShowNativeAd(); break;
        case NativeAdActions::Hide: manager.FncHideNativeAd(); break;
        case NativeAdActions::Destroy: manager.FncDestroyNativeAd(); break;
        case NativeAdActions::None: break;
    }
}

// The guards in AdTrigger log through this override, so exceptions caught while this kind acts
// also go to StaticMethods.
void NativeAdHandler::DebugLogError(const std::string& msg) const { StaticMethods::DebugLogError(msg); }

void NativeAdHandler::UiDataCallback(const std::string& _rImg, const std::string& _heading,
                                     const std::string& _description, const std::string& _price, float _starRating) {
    UiElements.AdImage->texture = _rImg;
    UiElements.AdHeading->text = _heading;
    UiElements.AdDescription->text = _description;
    UiElements.AdPrice->text = _price;
    // Scales a rating of 0 to 5 to a fill of 0 to 1: 4.5 stars give 0.9.
    UiElements.StarsFG->SetFillAmount(_starRating / 5.0f);
}

void NativeAdHandler::RegisterUiElementsWithAdsManager() {}

const bool NativeAdHandler::registered_ = [] {
    using Ui = NativeAdHandler::ClsUiElements;
    // Describes the type of the UiElements field, which the component registration below then
    // refers to.
    engine::RegisterRecord<Ui>("VeltoAdScripts.NativeAdHandler.ClsUiElements")
        .Field("ShowAdImage", &Ui::ShowAdImage)
        .Field("AdImage", &Ui::AdImage)
        .Field("ShowAdHeading", &Ui::ShowAdHeading)
        .Field("AdHeading", &Ui::AdHeading)
        .Field("ShowAdDescription", &Ui::ShowAdDescription)
        .Field("AdDescription", &Ui::AdDescription)
        .Field("ShowAdPrice", &Ui::ShowAdPrice)
        .Field("AdPrice", &Ui::AdPrice)
        .Field("ShowAdStarRatingTxt", &Ui::ShowAdStarRatingTxt)
        .Field("AdStarRating", &Ui::AdStarRating)
        .Field("ShowAdStarRatingImg", &Ui::ShowAdStarRatingImg)
        .Field("StarsFG", &Ui::StarsFG);
    auto b = engine::RegisterComponent<NativeAdHandler>("VeltoAdScripts.NativeAdHandler");
    RegisterAdFields(b);
    // Each Range bounds the field named just before it: kSecondsRange belongs to AdReloadDelay and
    // kAttemptsRange to Attempts. Inserting a field between such a pair would move the limit to
    // the wrong one.
    b.Field("NativeAdAction", &NativeAdHandler::NativeAdAction)
        .Field("Use3DObject", &NativeAdHandler::Use3DObject)
        .Field("NativeAd3DObject", &NativeAdHandler::NativeAd3DObject)
        .Field("UiElements", &NativeAdHandler::UiElements)
        .Field("AdReloadDelay", &NativeAdHandler::AdReloadDelay)
        .Range(kSecondsRange)
        .Field("Attempts", &NativeAdHandler::Attempts)
        .Range(kAttemptsRange)
        .Field("EventFunctions", &NativeAdHandler::EventFunctions)
        .Operation("RegisterUiElementsWithAdsManager", &NativeAdHandler::RegisterUiElementsWithAdsManager);
    return true;
}();

}  // namespace VeltoAdScripts
