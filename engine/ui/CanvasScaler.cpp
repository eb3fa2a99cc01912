/*
 * Turns a screen size into the factor that interface units are multiplied by. ScaleOf finds the
 * canvas above an object and asks its scaler, which passes the current screen size to the
 * two-argument ScaleFactor. No result is cached, so a changed field counts from the next call.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/Register.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<CanvasScaler>("CanvasScaler")
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("portraitReferenceWidth", &CanvasScaler::portraitReferenceWidth);
    return true;
}();
}  // namespace

float CanvasScaler::ScaleFactor(float width, float height) const {
    // The negated comparisons also catch NaN, which a plain <= 0 test would let through.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(width > 0) || !(height > 0)) return 1;
    const bool portrait = height > width && portraitReferenceWidth > 0;
    // A 720 by 1280 screen with portraitReferenceWidth 480 gives 1.5 here, against 0.5625 from a
    // reference width of 1280.
    const float byWidth = width / (portrait ? portraitReferenceWidth : referenceResolution.x);
    const float byHeight = height / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 0.5 with t 0.5 have logs 1 and -1, which average to 0 and give 1, not 1.25.
    return std::exp2(std::log2(byWidth) * (1 - t) + std::log2(byHeight) * t);
}

float CanvasScaler::ScaleFactor() const {
    return ScaleFactor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
}

float CanvasScaler::ScaleOf(const GameObject& object) {
    const GameObject* root = nullptr;
    // The walk goes on past the first canvas found, so of nested canvases the outermost one
    // decides.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o->GetComponent<Canvas>()) root = o;
    if (!root) return 1;
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    return scaler && scaler->Enabled() ? scaler->ScaleFactor() : 1;
}

}  // namespace engine
