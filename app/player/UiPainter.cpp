#include "app/player/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <imgui.h>

namespace player {

namespace {

ImU32 ToImColor(const engine::Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace

void PaintUi(const engine::UiDrawList& list, float screenHeight, ImFont* font) {
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    for (const engine::UiElement& e : list.elements) {
        const ImVec2 topLeft{e.rect.x, screenHeight - (e.rect.y + e.rect.height)};
        const ImVec2 bottomRight{e.rect.x + e.rect.width, screenHeight - e.rect.y};
        if (e.kind == engine::UiElement::Kind::Rect) {
            if (e.color.a <= 0 || e.fill <= 0) continue;
            const ImVec2 filledRight{topLeft.x + (bottomRight.x - topLeft.x) * std::min(e.fill, 1.0f), bottomRight.y};
            draw->AddRectFilled(topLeft, filledRight, ToImColor(e.color), e.cornerRadius);
            continue;
        }
        if (e.color.a <= 0 || !font) continue;
        const float width = e.rect.width;
        ImVec2 size = font->CalcTextSizeA(e.fontSize, FLT_MAX, 0, e.text.c_str());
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
    const float cx = std::floor(width / 2), cy = std::floor(height / 2);
    auto bar = [&](float x, float y, float w, float h, engine::Color color) {
        engine::UiElement e;
        e.rect = {x, y, w, h};
        e.color = color;
        e.raycastTarget = false;
        list.elements.push_back(e);
    };
    const engine::Color edge{0, 0, 0, 0.55f}, white{1, 1, 1, 0.9f};
    bar(cx - arm - 1, cy - thick / 2 - 1, 2 * arm + 2, thick + 2, edge);
    bar(cx - thick / 2 - 1, cy - arm - 1, thick + 2, 2 * arm + 2, edge);
    bar(cx - arm, cy - thick / 2, 2 * arm, thick, white);
    bar(cx - thick / 2, cy - arm, thick, 2 * arm, white);
}

}  // namespace player
