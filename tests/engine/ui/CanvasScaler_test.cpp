// The interface's scale on screens of every shape: the whole reference area fits, and an upright
// phone lays it out across its own, narrower reference width.
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

TEST(CanvasScaler, ExpandFitsTheReferenceAndAnUprightScreenUsesItsOwnWidth) {
    Engine engine;
    auto* scaler = GameObject::Create("Canvas")->AddComponent<CanvasScaler>();
    struct Case {
        float portraitWidth, width, height, scale;
    };
    const Case cases[] = {
        {0, 1280, 720, 1},        {0, 1920, 1080, 1.5f},    {0, 2560, 1080, 1.5f},  // the height decides
        {0, 720, 1280, 0.5625f},  {0, 1080, 1920, 0.84375f},                          // the width decides
        {960, 720, 1280, 0.75f},  {960, 1080, 1920, 1.125f},                          // upright: 960 across
        {960, 1920, 1080, 1.5f},  {960, 1280, 1280, 1},                               // not upright
        {960, 720, 900, 0.75f},   {960, 900, 960, 900.0f / 960},                      // upright and short
    };
    for (const Case& c : cases) {
        scaler->portraitReferenceWidth = c.portraitWidth;
        EXPECT_FLOAT_EQ(scaler->ScaleFactor(c.width, c.height), c.scale)
            << c.width << "x" << c.height << ", upright width " << c.portraitWidth;
    }
}
