/*
 * Draws a read-only text panel from an ad inspector snapshot with ImGui. PaintInspector sets up
 * the window, then writes the sections from top to bottom, with Heading and Flag emitting widgets
 * and Seconds and OutcomeText only making strings. Nothing is kept between calls: the panel is
 * built anew from the snapshot it is given, and font and window are both closed again before
 * returning.
 */
#include "app/player/InspectorOverlay.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <imgui.h>

namespace player {

namespace {

using Snapshot = VeltoAdScripts::AdInspectorSnapshot;

// The colours carry meaning: green for on or allowed, red for refusals, failures and waits, grey
// for neutral or off, yellow for headings and an armed scene change.
const ImVec4 kGood(0.55f, 0.9f, 0.55f, 1);
const ImVec4 kBad(1.0f, 0.55f, 0.5f, 1);
const ImVec4 kDim(0.75f, 0.75f, 0.8f, 1);
const ImVec4 kHead(1.0f, 0.85f, 0.4f, 1);

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

// "FILLED in 0.52 s, 3.10 s ago", "asked 0.20 s ago", "-".
std::string OutcomeText(const Snapshot::Outcome& o) {
    if (!o.asked) return "-";
    // Without an answer there is no latency to show, only the time since the request.
    if (!o.answered) return "awaited, asked " + Seconds(o.secondsAgo) + " ago";
    return o.outcome + " in " + Seconds(o.latencySeconds) + ", " + Seconds(o.secondsAgo) + " ago";
}

void Heading(const char* text) {
    ImGui::Spacing();
    // Text goes through "%s" because ImGui reads its first string as a printf format, where a
    // percent sign in the data would be taken as a conversion.
    ImGui::TextColored(kHead, "%s", text);
}

void Flag(const char* name, bool on) {
    // Continues the row of the item drawn just before, so a Flag has to follow one. An off flag
    // reads "no ready" in grey, not red, since off is no fault.
    ImGui::SameLine();
    ImGui::TextColored(on ? kGood : kDim, "%s%s", on ? "" : "no ", name);
}

}  // namespace

void PaintInspector(const Snapshot& s, ImFont* font, float width, float height) {
    // The font is loaded large for the game's interface; the panel reads at about 14 px (at 720
    // pixels of height).
    const float zoom = std::clamp(height / 720.0f, 0.6f, 2.0f);
    // A height of 1080 gives zoom 1.5 and a scale of about 0.33; a height of 360 would give 0.5
    // and is held at 0.6.
    const float scale = zoom * 14.0f / 64.0f;
    ImGui::SetNextWindowPos(ImVec2(8, 8));
    // Leaves 8 pixels free at the edges: 1280 by 720 gives a panel of 640 by 704, while a width of
    // 500 at that height narrows it to 484.
    ImGui::SetNextWindowSize(ImVec2(std::min(width - 16, 640.0f * zoom), height - 16));
    ImGui::SetNextWindowBgAlpha(0.82f);
    // NoInputs lets mouse events pass through the panel, and NoSavedSettings keeps its placement
    // out of ImGui's settings file.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav;
    // Pushed and popped under the same condition, so a null font leaves ImGui's font stack
    // balanced and the current font in use.
    if (font) ImGui::PushFont(font);
    ImGui::Begin("Ad inspector", nullptr, flags);
    // The scale belongs to the current window, so it has to be set after Begin.
    ImGui::SetWindowFontScale(scale);

    ImGui::TextColored(kHead, "Ad inspector");
    ImGui::SameLine();
    ImGui::TextColored(kDim, "frame %llu, %.2f s, time scale %.2f (F10 hides)",
                       static_cast<unsigned long long>(s.frame), s.realTime, s.timeScale);
    if (!s.managerPresent) ImGui::TextColored(kBad, "No ads manager yet");
    else ImGui::TextColored(s.adsOn ? kGood : kBad, s.adsOn ? "Ads on" : "Ads switched off");

    Heading("Networks");
    for (const auto& n : s.networks) {
        const bool ok = n.state == "initialised";
        ImGui::Text("%-6s", n.name.c_str());
        ImGui::SameLine();
        // The state is matched as text: rfind at position 0 is a prefix test, so a state that
        // starts with "failed" turns red whatever reason follows.
        ImGui::TextColored(ok ? kGood : n.state.rfind("failed", 0) == 0 ? kBad : kDim, "%s%s", n.state.c_str(),
                           n.included ? "" : " (not included)");
    }
    ImGui::Text("Consent: %s", s.consent.status.c_str());
    Flag("ads may be requested", s.consent.canRequestAds);
    Flag("privacy options required", s.consent.privacyOptionsRequired);

    Heading("Ad types");
    for (const auto& t : s.adTypes) {
        ImGui::Text("%s", t.type.c_str());
        ImGui::SameLine();
        ImGui::TextColored(kDim, "%s", t.placement.empty() ? "(no placement)" : t.placement.c_str());
        ImGui::SameLine();
        if (t.allowed) ImGui::TextColored(kGood, "allowed");
        else ImGui::TextColored(kBad, "refused: %s", t.refusal.c_str());
        Flag("loading", t.loading);
        Flag("ready", t.ready);
        Flag("request waiting", t.pendingRequest);
        // Cooldown and show count take up room in the row only while they are above zero.
        if (t.cooldownLeft > 0) {
            ImGui::SameLine();
            ImGui::TextColored(kBad, "cooldown %.1f s", t.cooldownLeft);
        }
        if (t.showsThisSession > 0) {
            ImGui::SameLine();
            ImGui::TextColored(kDim, "%d shown", t.showsThisSession);
        }
        ImGui::TextColored(kDim, "   load: %s   show: %s", OutcomeText(t.lastLoad).c_str(),
                           OutcomeText(t.lastShow).c_str());
    }

    Heading("Screen");
    ImGui::Text("Full-screen ad:");
    ImGui::SameLine();
    ImGui::TextColored(s.fullscreenShowing ? kGood : kDim, "%s",
                       s.fullscreenShowing ? s.fullscreenPlacement.c_str() : "none");
    Flag("loading overlay", s.loadingOverlayOn);
    ImGui::Text("Banner:");
    ImGui::SameLine();
    ImGui::TextColored(s.bannerShowing ? kGood : kDim, "%s", s.bannerShowing ? s.bannerPlacement.c_str() : "hidden");
    ImGui::SameLine();
    ImGui::TextColored(kDim, "at %s (asked %s)", s.bannerPosition.c_str(), s.bannerRequestedPosition.c_str());
    if (s.sceneChange.armed)
        ImGui::TextColored(kHead, "Scene change armed: build index %d after the ad (%d retries %.1f s apart left)",
                           s.sceneChange.targetSceneId, s.sceneChange.attemptsLeft, s.sceneChange.adReloadDelay);
    else
        ImGui::TextColored(kDim, "No scene change armed");

    Heading("Latest ad events");
    // Newest first, as many as fit.
    for (auto e = s.events.rbegin(); e != s.events.rend(); ++e) {
        // Cursor and window height are both measured from the window's top. With a height of 704
        // and a line step of 18, the list stops once the cursor passes 686, so no line is cut off
        // at the bottom.
        if (ImGui::GetCursorPosY() > ImGui::GetWindowHeight() - ImGui::GetTextLineHeightWithSpacing()) break;
        ImGui::TextColored(kDim, "%6.2f", e->realTime);
        ImGui::SameLine();
        ImGui::Text("%s %s %s", e->what.c_str(), e->placementId.c_str(), e->outcome.c_str());
    }
    // ImGui wants End for each Begin, whatever Begin returned, so its result is not tested.
    ImGui::End();
    if (font) ImGui::PopFont();
}

}  // namespace player
