/*
 * Turns the ads manager's banner notifications into animator states on the panel. OnEnable
 * subscribes under a key made of the panel and a fixed name, then plays the state that fits the
 * current position. Later notifications pass through the two ShowBanner overloads to one of the
 * four Fnc methods, and these end in Play. OnDisable removes the subscription by building the same
 * key again.
 */
#include "ads/core/AffectedByBanner.h"

#include "ads/core/AdsManager.h"
#include "engine/animation/Animator.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

namespace {
// The panel's subscription in the manager's DlgBannerAffectedPanels.
SubscriberKey KeyOf(const AffectedByBanner* panel) { return {panel, "ShowBanner"}; }
}  // namespace

void AffectedByBanner::OnEnable() {
    // None only while the application is quitting.
    AdsManager* manager = AdsManager::Instance();
    if (!manager) return;
    // The handler holds a bare this, so the entry must be removed under the same key before the
    // panel is destroyed.
    manager->DlgBannerAffectedPanels.Add(KeyOf(this), [this](BannerPositions position, bool isBannerOn) {
        ShowBanner(position, isBannerOn);
    });
    // Only the plain positions, and whether or not a banner is on screen now.
    const BannerPositions position = manager->GetBannerPosition();
    if (position == BannerPositions::Top) {
        Play("TopBannerShow");
    } else if (position == BannerPositions::Bottom) {
        Play("BottomBannerShow");
    }
}

void AffectedByBanner::OnDisable() {
    // The manager can already be none here while the application quits, and then there is nothing
    // to unsubscribe from.
    if (AdsManager* manager = AdsManager::Instance()) manager->DlgBannerAffectedPanels.Remove(KeyOf(this));
}

// Reduces the position to a side: TopLeft with isBannerOn false becomes ShowBanner(true, false)
// and plays "TopBannerHide".
void AffectedByBanner::ShowBanner(BannerPositions bannerPos, bool isBannerOn) {
    switch (bannerPos) {
        case BannerPositions::Top:
        case BannerPositions::TopLeft:
        case BannerPositions::TopRight: ShowBanner(true, isBannerOn); break;
        case BannerPositions::Bottom:
        case BannerPositions::BottomLeft:
        case BannerPositions::BottomRight: ShowBanner(false, isBannerOn); break;
        // None, Center and Custom end here, so no state is played.
        default: break;
    }
}

void AffectedByBanner::ShowBanner(bool isTop, bool isBannerOn) {
    if (isTop) {
        isBannerOn ? FncTopBannerIsShown() : FncTopBannerIsHidden();
    } else {
        isBannerOn ? FncBottomBannerIsShown() : FncBottomBannerIsHidden();
    }
}

void AffectedByBanner::FncTopBannerIsShown() { Play("TopBannerShow"); }
void AffectedByBanner::FncTopBannerIsHidden() { Play("TopBannerHide"); }
void AffectedByBanner::FncBottomBannerIsShown() { Play("BottomBannerShow"); }
void AffectedByBanner::FncBottomBannerIsHidden() { Play("BottomBannerHide"); }

void AffectedByBanner::Play(const char* state) { myAnimator.Checked().Play(state); }

// The registration is a side effect of initialising this member; the value itself carries nothing.
const bool AffectedByBanner::registered_ = [] {
    engine::RegisterComponent<AffectedByBanner>("VeltoAdScripts.AffectedByBanner")
        .Field("myAnimator", &AffectedByBanner::myAnimator)
        .Operation("FncTopBannerIsShown", &AffectedByBanner::FncTopBannerIsShown)
        .Operation("FncTopBannerIsHidden", &AffectedByBanner::FncTopBannerIsHidden)
        .Operation("FncBottomBannerIsShown", &AffectedByBanner::FncBottomBannerIsShown)
        .Operation("FncBottomBannerIsHidden", &AffectedByBanner::FncBottomBannerIsHidden);
    return true;
}();

}  // namespace VeltoAdScripts
