#pragma once

#include "engine/render/UiDrawList.h"

struct ImFont;

namespace player {

// Paints a UiDrawList with Dear ImGui's draw lists, over everything drawn before, inside an ImGui
// frame (between ImGui::NewFrame and ImGui::Render). Screen pixels are y up; ImGui's are y down.
void PaintUi(const engine::UiDrawList& list, float screenHeight, ImFont* font);

}  // namespace player
