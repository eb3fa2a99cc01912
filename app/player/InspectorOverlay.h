#pragma once

#include "ads/core/AdInspector.h"

struct ImFont;

namespace player {

// The ad inspector over the game (F10 in the player, ?inspector on the page): the snapshot's
// networks, consent, one row per ad type, the full-screen and banner state, an armed scene change
// and the latest ad events, as a dark translucent panel on the left of a width by height screen.
// Inside an ImGui frame; only looks.
void PaintInspector(const VeltoAdScripts::AdInspectorSnapshot& snapshot, ImFont* font, float width, float height);

}  // namespace player
