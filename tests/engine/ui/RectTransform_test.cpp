/*
 * Builds small trees of rectangles under a canvas and compares their screen rectangles with values
 * worked out by hand. A child's rectangle follows from its parent's rectangle, its anchors, size
 * delta, pivot and anchored position, while the root canvas takes the screen size instead. The
 * origin is at the lower left, with y growing upwards.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

struct RectTransformTest : ::testing::Test {
    Engine engine;
    GameObject* canvasObject = GameObject::Create("Canvas");
    RectTransform* canvas = nullptr;

    void SetUp() override {
        Application::Settings().screenWidth = 1080;
        Application::Settings().screenHeight = 1920;
        canvasObject->AddComponent<Canvas>();
        canvas = canvasObject->AddComponent<RectTransform>();
    }
    RectTransform* Child(const char* name, GameObject* parent) {
        return GameObject::Create(name, parent)->AddComponent<RectTransform>();
    }
};

TEST_F(RectTransformTest, RootCanvasCoversTheScreenWhateverItsFields) {
    canvas->sizeDelta = {10, 10};
    EXPECT_EQ(canvas->ScreenRect(), (Rect{0, 0, 1080, 1920}));
    // Changed after the canvas was set up, so the size has to follow the current settings.
    Application::Settings().screenHeight = 2400;
    EXPECT_EQ(canvas->Size(), Vector2(1080, 2400));
}

TEST_F(RectTransformTest, ChildrenArePlacedByAnchorsOffsetsAndPivot) {
    // A bottom strip stretched across the width, 200 high, inset 40 on each side.
    RectTransform* strip = Child("strip", canvasObject);
    strip->anchorMin = {0, 0};
    strip->anchorMax = {1, 0};
    strip->pivot = {0.5f, 0};
    strip->sizeDelta = {-80, 200};
    strip->anchoredPosition = {0, 0};
    // The anchors span 1080, and -80 leaves a width of 1000. The pivot sits at the middle, 540, so
    // the left edge is 540 - 500 = 40. Vertically the anchors coincide, so the height is just 200.
    EXPECT_EQ(strip->ScreenRect(), (Rect{40, 0, 1000, 200}));

    // A pointer image centred in the strip, 100 by 50, its pivot at the lower-left corner.
    RectTransform* pointer = Child("pointer", &strip->GetGameObject());
    pointer->sizeDelta = {100, 50};
    pointer->pivot = {0, 0};
    pointer->anchoredPosition = {10, 20};
    // The anchors are left at their defaults, which place the pointer from the strip's centre at
    // (540, 100), plus the offset (10, 20).
    EXPECT_EQ(pointer->ScreenRect(), (Rect{40 + 500 + 10, 100 + 20, 100, 50}));
    EXPECT_EQ(pointer->PixelAdjustedRect(), (Rect{0, 0, 100, 50}));
    pointer->pivot = {0.5f, 0.5f};
    // This rectangle is relative to the pivot: a centred pivot puts the corner at minus half of
    // 100 by 50.
    EXPECT_EQ(pointer->PixelAdjustedRect(), (Rect{-50, -25, 100, 50}));

    // A rectangle whose anchors span the parent follows the parent's size.
    RectTransform* fill = Child("fill", &strip->GetGameObject());
    fill->anchorMin = {0, 0};
    fill->anchorMax = {0.5f, 1};
    fill->sizeDelta = {0, 0};
    // Half of the strip's 1000 and all of its 200, with nothing added by the size delta.
    EXPECT_EQ(fill->Size(), Vector2(500, 200));
}

TEST_F(RectTransformTest, SettingOneOffsetKeepsTheOppositeCorner) {
    RectTransform* r = Child("panel", canvasObject);
    // An off-centre pivot makes the test strict: changing the size moves both edges unless the
    // position is corrected in the same step.
    r->pivot = {0.25f, 0.75f};
    r->anchoredPosition = {30, -20};
    r->sizeDelta = {200, 100};
    const Rect before = r->ScreenRect();

    // Moves the lower-left corner by (10, 5), so the size shrinks from 200 by 100 to 190 by 95.
    r->SetOffsetMin(r->OffsetMin() + Vector2(10, 5));
    Rect after = r->ScreenRect();
    EXPECT_FLOAT_EQ(after.x, before.x + 10);
    EXPECT_FLOAT_EQ(after.y, before.y + 5);
    EXPECT_FLOAT_EQ(after.x + after.width, before.x + before.width);
    EXPECT_FLOAT_EQ(after.y + after.height, before.y + before.height);

    // Now the upper-right corner moves by (-20, 40), which makes the size 170 by 135.
    r->SetOffsetMax(r->OffsetMax() + Vector2(-20, 40));
    const Rect last = r->ScreenRect();
    EXPECT_FLOAT_EQ(last.x, after.x);
    EXPECT_FLOAT_EQ(last.y, after.y);
    EXPECT_FLOAT_EQ(last.x + last.width, after.x + after.width - 20);
    EXPECT_FLOAT_EQ(last.y + last.height, after.y + after.height + 40);
}

}  // namespace
