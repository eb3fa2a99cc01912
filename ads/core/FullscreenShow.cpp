/*
 * Passes the SDK's answers about one show on to the ads manager. Each listener method packs its
 * kind of answer, the placement and any detail into a ShowAnswer and forwards it with the show's
 * id. None of them touches the show's own stage or flags, so what an answer means is decided in
 * the manager.
 */
#include "ads/core/FullscreenShow.h"

#include "ads/core/AdsManager.h"

namespace VeltoAdScripts {

const char* NameOf(FullscreenKind kind) {
    switch (kind) {
        case FullscreenKind::Interstitial:
            return "Interstitial";
        case FullscreenKind::InterstitialSplash:
            return "InterstitialSplash";
        case FullscreenKind::Rewarded:
            return "Rewarded";
    }
    return "?";
}

FullscreenShow::FullscreenShow(AdsManager& manager, ShowId id, FullscreenKind kind)
    : manager_(&manager), id_(id), kind_(kind) {}

// Does not call the requester's callbacks or stop the deadline here; both are left to the manager,
// the only other class that can call this.
void FullscreenShow::End() {
    stage_ = Stage::Ended;
    MarkDestroyed();
}

void FullscreenShow::OnUnityAdsShowFailure(const std::string& placementId,
                                           engine::AdShowError error, const std::string& message) {
    AdsManager::ShowAnswer answer{AdsManager::ShowAnswer::Failure, placementId};
    answer.error = error;
    answer.message = message;
    // The manager goes along as a reference and is not dereferenced here, since this may run on
    // any thread.
    AdsManager::ForwardShowAnswer(manager_, id_, std::move(answer));
}

void FullscreenShow::OnUnityAdsShowStart(const std::string& placementId) {
    AdsManager::ForwardShowAnswer(manager_, id_, {AdsManager::ShowAnswer::Start, placementId});
}

void FullscreenShow::OnUnityAdsShowClick(const std::string& placementId) {
    AdsManager::ForwardShowAnswer(manager_, id_, {AdsManager::ShowAnswer::Click, placementId});
}

void FullscreenShow::OnUnityAdsShowComplete(const std::string& placementId,
                                            engine::AdShowCompletionState state) {
    AdsManager::ShowAnswer answer{AdsManager::ShowAnswer::Complete, placementId};
    answer.state = state;
    AdsManager::ForwardShowAnswer(manager_, id_, std::move(answer));
}

}  // namespace VeltoAdScripts
