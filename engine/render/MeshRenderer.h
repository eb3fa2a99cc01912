#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Draws the object's MeshFilter with its material, lit by the scene's lights. Alpha below 1 draws
// it translucent. Disabled (or on an inactive object) it draws nothing. Main thread only.
//
// The material: `color` tints the albedo `texture` (a picture of the content's Textures folder by
// name, without ".png"; empty: plain colour). The texture is laid on each face of the shape as it
// stands after its scale (box mapping), `tiling` repeats a metre (x across, y up the face).
// `shininess` (0 matte to 1 polished) sets the highlight; `emissive` is light the surface gives
// off itself (added after lighting, so it glows in the dark). `castShadows` false keeps the shape
// out of the sun's shadow map (ceilings, glass).
class MeshRenderer : public Component {
public:
    Color color{1, 1, 1, 1};
    std::string texture;
    Vector2 tiling{1, 1};
    float shininess = 0;
    Color emissive{0, 0, 0, 1};
    bool castShadows = true;
};

}  // namespace engine
