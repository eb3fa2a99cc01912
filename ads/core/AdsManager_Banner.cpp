// Banners of the ads manager: show, load, hide and destroy requests, the position mapping and the
// notification of the panels that make room for the banner.

#include <cstdint>
#include <string>

#include "ads/core/AdsManager.h"
#include "ads/core/LogText.h"
#include "engine/advertising/Advertisement.h"
#include "engine/core/Application.h"

namespace VeltoAdScripts {

namespace {

// A request's network list in the log: the list's type, nothing when there is no list.
std::string ListText(const std::optional<std::vector<AdNetworks>>& ads) { return ads ? "List<AdNetworks>" : ""; }

// Truncation toward zero; a value that no 32-bit integer holds (also not-a-number) gives the
// smallest one, as the processor's own conversion does, instead of undefined behaviour.
int32_t TruncateToInt32(float value) {
    // The test is negated because every comparison with not-a-number is false, so such a value
    // lands here too. The upper bound is exclusive: 2147483648 is one more than the largest
    // int32_t, while the nearest float below it, 2147483520, still fits.
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

// A missing list and an empty one mean the same here: use the included networks. The result is a
// copy and can still be empty when IncludedAdNetworks is.
std::vector<AdNetworks> AdsManager::ResolveAdNetworks(const std::optional<std::vector<AdNetworks>>& ads) const {
    return ads && !ads->empty() ? *ads : IncludedAdNetworks;
}

// Identifies the Unity show operation in dlgShowBannerAd. FncRequestBanner registers under this
// key, and show, hide and destroy test for it to learn whether the Unity banner is the one in use.
SubscriberKey AdsManager::UnityBannerShowKey() const { return {this, "ShowUnityBannerAd"}; }

// Logs before it decides, so a refused request leaves a trace too. The list, type and position
// feed only the log; the answer depends on the banner ad type's rule alone.
bool AdsManager::IsBannerRequestAllowed(const char* operation, const std::optional<std::vector<AdNetworks>>& ads,
                                        BannerTypes bannerType, BannerPositions bannerPosition) {
    const std::string name = std::string(operation) + "()";
    DebugLog(name);
    DebugLog(name + "." + ListText(ads) + " | BannerType:  " + NameOf(bannerType) + " | BannerPosition:  " +
             NameOf(bannerPosition));
    return IsAdAllowed(_clsSoAdTypes.BannerAd);
}

// Stores what LoadBannerToPreviousState needs to repeat the request. The list is stored resolved,
// so a request without one is repeated with the networks that were included at this moment.
std::vector<AdNetworks> AdsManager::RecordBannerRequest(const std::optional<std::vector<AdNetworks>>& ads,
                                                        int32_t bannerWidth, int32_t bannerHeight,
                                                        BannerPositions bannerPosition, int32_t x, int32_t y) {
    _currentAdNetworks = ResolveAdNetworks(ads);
    _currentBannerWidth = bannerWidth;
    _currentBannerHeight = bannerHeight;
    _currentBannerPosition = bannerPosition;
    SetBannerPosition(bannerPosition, x, y);
    return _currentAdNetworks;
}

void AdsManager::FncShowBanner(std::optional<std::vector<AdNetworks>> ads, BannerTypes bannerType,
                               int32_t bannerWidth, int32_t bannerHeight, BannerPositions bannerPosition, int32_t x,
                               int32_t y) {
    RunGuarded("FncShowBanner", [&] {
        if (!IsBannerRequestAllowed("FncShowBanner", ads, bannerType, bannerPosition)) return;
        // Only the target changes here. _currentBannerType must keep the previous request's type
        // until the comparison below, or a change of type would go unnoticed and the old banner
        // would be shown again.
        _targetBannerType = bannerType;
        const std::vector<AdNetworks> networks =
            RecordBannerRequest(ads, bannerWidth, bannerHeight, bannerPosition, x, y);
        DebugLog(std::string("isBannerAdLoading: ") + TrueFalse(isBannerAdLoading) +
                 " | isBannerAdReady: " + TrueFalse(isBannerAdReady) +
                 "dlgShowBannerAd == null: " + TrueFalse(!dlgShowBannerAd) +
                 " | _currentBannerType != _targetBannerType: " + TrueFalse(_currentBannerType != _targetBannerType));
        // All three parts must hold: a banner is loading or ready, a show operation is registered,
        // and the type is unchanged. After FncDestroyBanner the operation is gone, so even the
        // same type leads to a new request.
        if ((isBannerAdLoading || isBannerAdReady) && dlgShowBannerAd && _currentBannerType == _targetBannerType) {
            // The banner of this type is loading or loaded: show it again rather than request one.
            for (AdNetworks network : networks) {
                // The flag for Unity is tested apart from the general ones above. When it is false
                // nothing is shown here, yet the method still returns without a new request.
                if (network == AdNetworks::Unity && isUnityBannerAdReady && dlgShowBannerAd.Is(UnityBannerShowKey())) {
                    ShowUnityBannerAd();
                    break;
                }
            }
            adNetworksToRecallAd = networks;
            return;
        }
        DebugLog("FncShowBanner().Request new banner");
        _currentBannerType = _targetBannerType;
        FncRequestBanner(networks);
    });
}

// Unlike FncShowBanner, this makes a request without looking for a banner to reuse, and an
// exception outside the guarded helpers reaches the caller. Setting both types lets a later
// FncShowBanner of the same type match.
void AdsManager::FncLoadBanner(std::optional<std::vector<AdNetworks>> ads, BannerTypes bannerType,
                               int32_t bannerWidth, int32_t bannerHeight, BannerPositions bannerPosition, int32_t x,
                               int32_t y) {
    if (!IsBannerRequestAllowed("FncLoadBanner", ads, bannerType, bannerPosition)) return;
    _currentBannerType = bannerType;
    _targetBannerType = bannerType;
    FncRequestBanner(RecordBannerRequest(ads, bannerWidth, bannerHeight, bannerPosition, x, y));
}

// Picks the show operation and invokes it at once, so a load request with Unity in its list also
// ends in ShowUnityBannerAd. The permission is tested again here, which covers calls that did not
// pass IsBannerRequestAllowed.
void AdsManager::FncRequestBanner(std::optional<std::vector<AdNetworks>> ads) {
    DebugLog("FncRequestBanner()");
    if (!IsAdAllowed(_clsSoAdTypes.BannerAd)) return;
    for (AdNetworks network : ResolveAdNetworks(ads)) {
        if (network == AdNetworks::Unity) {
            dlgShowBannerAd.Set(UnityBannerShowKey(), [this] { ShowUnityBannerAd(); });
            break;
        }
    }
    // A list without a network that has banners reuses the operation picked before, if any.
    if (dlgShowBannerAd) dlgShowBannerAd.Invoke();
}

// The show operation stays registered, so a later FncShowBanner can reuse it. Before a first
// request, or after a destroy, the key does not match and nothing happens.
void AdsManager::FncHideBanner() {
    DebugLog("FncHideBanner()");
    if (dlgShowBannerAd.Is(UnityBannerShowKey())) HideUnityBannerAd();
}

void AdsManager::FncDestroyBanner() {
    DebugLog("FncDestroyBanner()");
    if (!dlgShowBannerAd.Is(UnityBannerShowKey())) return;
    // Clearing the operation makes the next FncShowBanner request a banner anew, and makes a
    // second destroy return at the test above.
    dlgShowBannerAd.Clear();
    DestroyUnityBannerAd();
}

void AdsManager::LoadBannerToPreviousState() {
    if (!_wasBannerAdBeingShow) return;
    // The list is passed by value, so RecordBannerRequest can assign _currentAdNetworks without
    // changing its own argument. The zeros stand in for x and y, which are not stored.
    FncShowBanner(_currentAdNetworks, _currentBannerType, _currentBannerWidth, _currentBannerHeight,
                  _currentBannerPosition, 0, 0);
}

void AdsManager::CheckBannerStatus() {
    // Must come before the hide, which clears _isBannerAdShowing: in the other order false would
    // be saved and LoadBannerToPreviousState would restore nothing. A second call with no show in
    // between overwrites a saved true with false, so calls should pair with restores.
    _wasBannerAdBeingShow = _isBannerAdShowing;
    FncHideBanner();
}

void AdsManager::SetBannerPosition(BannerPositions _bannerPosition, int32_t x, int32_t y) {
    // The Unity banner always sits at ClsUnity.BannerPosition; the mapped anchor and the custom
    // coordinates are recorded and logged only, and the custom x and y are not used.
    (void)x;
    (void)y;
    RunGuarded("SetBannerPosition", [&] {
        _currentBannerPosition = _bannerPosition;
        switch (_bannerPosition) {
            case BannerPositions::Top: _unityBannerPosition = SdkBannerAnchor::TopCenter; break;
            case BannerPositions::Bottom: _unityBannerPosition = SdkBannerAnchor::BottomCenter; break;
            case BannerPositions::TopLeft: _unityBannerPosition = SdkBannerAnchor::TopLeft; break;
            case BannerPositions::TopRight: _unityBannerPosition = SdkBannerAnchor::TopRight; break;
            case BannerPositions::BottomLeft: _unityBannerPosition = SdkBannerAnchor::BottomLeft; break;
            case BannerPositions::BottomRight: _unityBannerPosition = SdkBannerAnchor::BottomRight; break;
            case BannerPositions::Center: _unityBannerPosition = SdkBannerAnchor::Center; break;
            case BannerPositions::Custom: {
                // The left edge, at the screen's height.
                bannerPositionX = 0;
                // For example, a height of 1920 pixels at 320 dpi is divided by 320 / 160 = 2 and
                // gives 960. A dpi of 0 makes the quotient infinite, which the truncation turns
                // into INT32_MIN.
                bannerPositionY = TruncateToInt32(ConvertPixelsToDP(static_cast<float>(engine::Screen::Height())));
                DebugLog("------------- bannerPositionX:  " + std::to_string(bannerPositionX) +
                         " | bannerPositionY:  " + std::to_string(bannerPositionY));
                break;
            }
            // As with Custom, the anchor keeps the value of the last position that had a mapping.
            case BannerPositions::None: break;
        }
        DebugLog("unityBannerPosition:  " + std::string(engine::NameOf(_unityBannerPosition)));
    });
}

void AdsManager::ShowUnityBannerAd() {
    RunGuarded("ShowUnityBannerAd", [&] {
        engine::Advertisement::Banner::SetPosition(ClsUnity.BannerPosition);
        engine::Advertisement::Banner::Show(ClsUnity.BannerAdPlacement);
        // Set only after the engine calls have returned: if one throws, RunGuarded logs it, the
        // flag keeps its old value and the panels are not told.
        _isBannerAdShowing = true;
        // Sent on every show, also when the banner is already showing, so panels must accept true
        // twice in a row.
        if (DlgBannerAffectedPanels) DlgBannerAffectedPanels.Invoke(_currentBannerPosition, true);
    });
}

void AdsManager::HideUnityBannerAd() { HideSdkBanner("HideUnityBannerAd", false); }

void AdsManager::DestroyUnityBannerAd() { HideSdkBanner("DestroyUnityBannerAd", true); }

void AdsManager::HideSdkBanner(const char* operationName, bool destroy) {
    RunGuarded(operationName, [&] {
        engine::Advertisement::Banner::Hide(destroy);
        // The old value decides whether panels are told, so hiding a hidden banner sends nothing.
        // The flag is cleared before the notification, so a panel that hides the banner again from
        // its handler does not cause a second one.
        const bool wasShowing = _isBannerAdShowing;
        _isBannerAdShowing = false;
        // Panels give back the room they made for a banner that has gone.
        if (wasShowing && DlgBannerAffectedPanels) DlgBannerAffectedPanels.Invoke(_currentBannerPosition, false);
    });
}

// At 160 dpi one pixel equals one density-independent unit; a denser screen gives fewer units for
// the same pixels.
float AdsManager::ConvertPixelsToDP(float pixels) const { return pixels / (engine::Screen::Dpi() / 160.0f); }

float AdsManager::GetBannerWidthInPixels() const { return 0.0f; }

float AdsManager::GetBannerHeightInPixels() const { return 0.0f; }

BannerPositions AdsManager::GetBannerPosition() const { return _currentBannerPosition; }

}  // namespace VeltoAdScripts
