/*
 * Turns the ad service's current state into panels and text appended to the frame's UI list. The
 * order of appending is the layering: the banner goes in first, then either the full-screen ad
 * with its countdown and close button, or the reward card. Sizes are multiples of one unit taken
 * from the screen's shorter side, so the layout keeps its proportions at other resolutions.
 * Nothing is remembered between calls; the card's lifetime follows from the time passed in.
 */
#include "engine/render/AdScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/advertising/AdService.h"
#include "engine/core/Application.h"

namespace engine {

namespace {

UiElement Panel(const Rect& rect, const Color& color, float corner = 0) {
    UiElement e;
    e.rect = rect;
    e.color = color;
    e.cornerRadius = corner;
    return e;
}

UiElement Label(const Rect& rect, std::string text, float size, const Color& color = {1, 1, 1, 1}) {
    UiElement e;
    e.kind = UiElement::Kind::Text;
    e.rect = rect;
    e.text = std::move(text);
    e.fontSize = size;
    e.color = color;
    // Text takes no pointer hits, so a tap on the X label reaches the close button beneath it.
    e.raycastTarget = false;
    return e;
}

// Y grows upward from the bottom edge, so the bottom anchors keep y = 0. On a 1080 by 1920 screen
// the unit is 3 and the banner 960 by 150: centred gives x = 60, and a top anchor gives y = 1770.
Rect BannerRect(BannerPosition anchor, float w, float h, float unit) {
    const float bw = std::min(320 * unit, w), bh = 50 * unit;
    float x = (w - bw) * 0.5f, y = 0;
    switch (anchor) {
        case BannerPosition::TopLeft: x = 0, y = h - bh; break;
        case BannerPosition::TopCenter: y = h - bh; break;
        case BannerPosition::TopRight: x = w - bw, y = h - bh; break;
        case BannerPosition::BottomLeft: x = 0; break;
        case BannerPosition::BottomCenter: break;
        case BannerPosition::BottomRight: x = w - bw; break;
        case BannerPosition::Center: y = (h - bh) * 0.5f; break;
    }
    return {x, y, bw, bh};
}

}  // namespace

void AppendAdScreen(UiDrawList& list, const AdService& service, double realTime) {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float unit = std::min(w, h) / 360;
    const AdService::BannerState& banner = service.Banner();
    if (banner.showing) {
        const Rect r = BannerRect(banner.position, w, h, unit);
        list.elements.push_back(Panel(r, {0.13f, 0.45f, 0.85f, 1}));
        list.elements.push_back(Label(r, "Test banner: " + banner.placementId, 14 * unit));
    }
    const AdService::FullscreenState ad = service.Fullscreen();
    if (ad.showing) {
        list.elements.push_back(Panel({0, 0, w, h}, {0.08f, 0.08f, 0.12f, 1}));
        list.elements.push_back(Label({0, h * 0.55f, w, h * 0.2f}, ad.rewarded ? "Test rewarded video" : "Test interstitial ad",
                                      28 * unit, {1, 0.85f, 0.3f, 1}));
        list.elements.push_back(Label({0, h * 0.45f, w, h * 0.1f}, ad.placementId, 16 * unit, {0.8f, 0.8f, 0.85f, 1}));
        // Rounded up, so that 0.2 s left still reads 1 and 0 appears only once the time is used
        // up.
        const int seconds = static_cast<int>(std::ceil(ad.secondsLeft));
        list.elements.push_back(
            Label({0, h * 0.3f, w, h * 0.1f}, "Ends in " + std::to_string(seconds) + " s", 18 * unit));
        if (ad.skippable) {
            const float side = 44 * unit;
            // A corner radius of half the side makes the square button a circle, 12 units in from
            // the top and right edges.
            UiElement close = Panel({w - side - 12 * unit, h - side - 12 * unit, side, side}, {0.85f, 0.2f, 0.2f, 1}, side * 0.5f);
            close.action = UiAction::CloseAd;
            list.elements.push_back(close);
            list.elements.push_back(Label(close.rect, "X", 22 * unit));
        }
        // A reward card from an earlier show stays hidden while another ad fills the screen.
        return;
    }
    const AdService::CompletedShow& done = service.LastCompletedShow();
    // A completion time later than realTime would give a negative age, which passes the duration
    // test, so the last condition rules it out.
    if (done.rewarded && done.state == AdShowCompletionState::Completed && realTime - done.realTime < kRewardCardSeconds &&
        realTime >= done.realTime) {
        const Rect card{w * 0.5f - 140 * unit, h * 0.5f - 50 * unit, 280 * unit, 100 * unit};
        UiElement panel = Panel(card, {0.15f, 0.55f, 0.25f, 0.95f}, 12 * unit);
        // The card is only a notice and must not block input to the UI under it.
        panel.raycastTarget = false;
        list.elements.push_back(panel);
        list.elements.push_back(Label(card, "Reward earned!", 24 * unit));
    }
}

}  // namespace engine
