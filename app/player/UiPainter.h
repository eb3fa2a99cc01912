#pragma once

#include "engine/render/UiDrawList.h"

struct ImFont;

namespace player {

class Textures;

// Paints a UiDrawList with Dear ImGui's background draw list (under ImGui windows such as the ad
// inspector), over everything drawn before, inside an ImGui
// frame (between ImGui::NewFrame and ImGui::Render). Screen pixels are y up; ImGui's are y down.
// Rectangles with a texture draw its picture from textures (tinted by their colour); the "Button"
// picture is drawn in nine parts, so that its rounded corners keep their size on any button.
void PaintUi(const engine::UiDrawList& list, float screenHeight, ImFont* font, Textures& textures);

// A small crosshair at the centre of a width by height screen, for looking with a locked cursor:
// two thin bars with a dark edge, so that it reads on a light wall and on the sky.
void AppendCrosshair(engine::UiDrawList& list, float width, float height);

}  // namespace player
