#pragma once

#include <string>

#include "ads/core/NativeAdActions.h"
#include "ads/triggers/Ad.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class MeshRenderer;
class RawImage;
class Text;
}  // namespace engine

namespace VeltoAdScripts {

// Native ads: the requests reach the ads manager, where no network serves them yet; the display
// slots receive an ad's parts through UiDataCallback. Logs through StaticMethods (the global
// debug flag).
class NativeAdHandler : public Ad {
public:
    // Where a native ad's parts go. The show flags are not consulted.
    class ClsUiElements {
    public:
        using IsDesignerRecord = void;

        bool ShowAdImage = true;
        engine::Ref<engine::RawImage> AdImage;
        bool ShowAdHeading = true;
        engine::Ref<engine::Text> AdHeading;
        bool ShowAdDescription = true;
        engine::Ref<engine::Text> AdDescription;
        bool ShowAdPrice = true;
        engine::Ref<engine::Text> AdPrice;
        bool ShowAdStarRatingTxt = true;
        engine::Ref<engine::Text> AdStarRating;
        bool ShowAdStarRatingImg = true;
        engine::Ref<engine::Image> StarsFG;
    };

    NativeAdActions NativeAdAction = NativeAdActions::Show;
    bool Use3DObject = false;                           // not read
    engine::Ref<engine::MeshRenderer> NativeAd3DObject;  // not read
    ClsUiElements UiElements;
    float AdReloadDelay = 5.0f;  // not read
    int32_t Attempts = 3;        // not read
    engine::UnityEvent EventFunctions;

    // Puts an ad's picture, texts and rating (out of 5 stars) into the display slots.
    void UiDataCallback(const std::string& _rImg, const std::string& _heading, const std::string& _description,
                        const std::string& _price, float _starRating);
    // No native back end takes registrations: nothing to do.
    void RegisterUiElementsWithAdsManager();

protected:
    void Action() override;
    void DebugLogError(const std::string& msg) const override;

private:
    static const bool registered_;
};

}  // namespace VeltoAdScripts
