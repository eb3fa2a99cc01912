/*
 * Turns the engine's list of interface elements into ImGui draw calls and builds the crosshair as
 * elements of the same kind. PaintUi walks the list in order, so later elements cover earlier
 * ones, and flips each rectangle to y down before drawing it as a flat fill, a picture, a
 * nine-part button or text. AppendCrosshair only adds to a list, which must then be painted to be
 * seen.
 */
#include "app/player/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include <imgui.h>

#include "app/player/Textures.h"

namespace player {

namespace {

ImU32 ToImColor(const engine::Color& c) {
    // Adding 0.5 rounds to nearest instead of down: 0.5 becomes 128, and 1 still gives 255.
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

ImTextureID ToImTexture(GLuint id) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)); }

// The picture stretched over [a, b] in nine parts: corners of `corner` pixels taken from the
// outer `edge` share of the picture on each side, edges stretched one way, the middle both.
void NineSlice(ImDrawList* draw, ImTextureID texture, ImVec2 a, ImVec2 b, float corner, float edge, ImU32 color) {
    // A 100 by 40 button with corner 16 is cut at 0, 16, 84 and 100 across and at 0, 16, 24 and 40
    // down.
    const float xs[4] = {a.x, a.x + corner, b.x - corner, b.x};
    const float ys[4] = {a.y, a.y + corner, b.y - corner, b.y};
    const float us[4] = {0, edge, 1 - edge, 1};
    for (int row = 0; row < 3; row++)
        for (int column = 0; column < 3; column++) {
            // When the corners meet, the middle row or column has no size and is left out.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
            draw->AddImage(texture, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], us[row]},
                           {us[column + 1], us[row + 1]}, color);
        }
}

}  // namespace

void PaintUi(const engine::UiDrawList& list, float screenHeight, ImFont* font, Textures& textures) {
    // Behind ImGui's own windows (the ad inspector), over the 3D view drawn before ImGui's lists.
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    for (const engine::UiElement& e : list.elements) {
        // The rectangle's upper edge in y-up pixels becomes the smaller y here: at screen height
        // 600, y 100 and height 50 give a top of 450 and a bottom of 500.
        const ImVec2 topLeft{e.rect.x, screenHeight - (e.rect.y + e.rect.height)};
        const ImVec2 bottomRight{e.rect.x + e.rect.width, screenHeight - e.rect.y};
        if (e.kind == engine::UiElement::Kind::Rect) {
            if (e.color.a <= 0 || e.fill <= 0) continue;
            const float fill = std::min(e.fill, 1.0f);
            // A partial fill keeps the left side: width 200 at fill 0.25 is drawn 50 wide. A plain
            // picture is cropped by the same share through its right texture coordinate, so it is
            // not squeezed.
            const ImVec2 filledRight{topLeft.x + (bottomRight.x - topLeft.x) * fill, bottomRight.y};
            const GLuint texture = textures.Interface(e.texture);
            // An empty name or a failed load gives 0 and falls back to the flat colour;
            // cornerRadius is used only in this branch.
            if (!texture) {
                draw->AddRectFilled(topLeft, filledRight, ToImColor(e.color), e.cornerRadius);
            } else if (e.texture == "Button") {
                // Half of each side is the upper limit, so opposite corners never overlap: a
                // button 20 pixels high gets corners of 10.
                const float corner = std::min({16.0f, (filledRight.x - topLeft.x) * 0.5f, (bottomRight.y - topLeft.y) * 0.5f});
                NineSlice(draw, ToImTexture(texture), topLeft, filledRight, corner, 0.25f, ToImColor(e.color));
            } else {
                draw->AddImage(ToImTexture(texture), topLeft, filledRight, {0, 0}, {fill, 1}, ToImColor(e.color));
            }
            continue;
        }
        if (e.color.a <= 0 || !font) continue;
        const float width = e.rect.width;
        ImVec2 size = font->CalcTextSizeA(e.fontSize, FLT_MAX, 0, e.text.c_str());
        // Text is measured on one line first and wrapped only if wider than a rectangle that has a
        // width; 0 means no wrapping. The second measurement gives the wrapped size that the
        // placement below needs.
        const float wrap = size.x > width && width > 0 ? width : 0;
        if (wrap > 0) size = font->CalcTextSizeA(e.fontSize, FLT_MAX, wrap, e.text.c_str());
        const float across = e.align == engine::TextAlignment::Left    ? 0.0f
                             : e.align == engine::TextAlignment::Right ? width - size.x
                                                                       : (width - size.x) * 0.5f;
        const ImVec2 at{topLeft.x + across, topLeft.y + (e.rect.height - size.y) * 0.5f};
        draw->AddText(font, e.fontSize, at, ToImColor(e.color), e.text.c_str(), nullptr, wrap);
    }
}

void AppendCrosshair(engine::UiDrawList& list, float width, float height) {
    const float arm = std::max(7.0f, std::min(width, height) * 0.012f), thick = 2;
    // Whole-pixel centres let the 2 pixel bars cover exactly one pixel on either side.
    const float cx = std::floor(width / 2), cy = std::floor(height / 2);
    auto bar = [&](float x, float y, float w, float h, engine::Color color) {
        engine::UiElement e;
        e.rect = {x, y, w, h};
        e.color = color;
        e.raycastTarget = false;
        list.elements.push_back(e);
    };
    const engine::Color edge{0, 0, 0, 0.55f}, white{1, 1, 1, 0.9f};
    // Both dark bars go in before the white ones; otherwise the second edge would cut across the
    // first white bar. Each is one pixel larger on every side.
    bar(cx - arm - 1, cy - thick / 2 - 1, 2 * arm + 2, thick + 2, edge);
    bar(cx - thick / 2 - 1, cy - arm - 1, thick + 2, 2 * arm + 2, edge);
    bar(cx - arm, cy - thick / 2, 2 * arm, thick, white);
    bar(cx - thick / 2, cy - arm, thick, 2 * arm, white);
}

}  // namespace player
