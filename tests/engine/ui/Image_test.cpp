/*
 * Sets an image's fill amount through its setter and through the field reader used for scene data,
 * and checks that both clamp to 0..1. Values inside the range must come back unrounded, because
 * callers step the amount and compare it with the exact ends.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

using namespace engine;

namespace {

struct ImageTest : ::testing::Test {
    Engine engine;
    Image* image = GameObject::Create("bar")->AddComponent<Image>();
};

TEST_F(ImageTest, FillAmountIsKeptWithinZeroAndOne) {
    const struct {
        float set;
        float stored;
    } cases[] = {{-0.5f, 0}, {-0.0001f, 0}, {0, 0}, {0.3f, 0.3f}, {0.99999f, 0.99999f}, {1, 1}, {1.0001f, 1}, {7, 1}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.set);
        // Exact comparison on purpose: 0.99999 must not snap to 1.
        EXPECT_EQ(image->FillAmount(), c.stored) << "set " << c.set;
    }
}

// Bars are moved by repeated float steps and compared with exactly 0 or 1; only the clamp may
// change a value, so the bar lands on its end on the frame float arithmetic says.
TEST_F(ImageTest, RepeatedStepsReachTheEndOnTheExpectedStep) {
    const struct {
        float start;
        float step;
        float end;
        int steps;
    } cases[] = {{0, 0.01f, 1, 101}, {1, -0.00008f, 0, 12502}, {0, 0.005f, 1, 201}, {1, -0.0008f, 0, 1250}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.start);
        int steps = 0;
        // The upper limit ends the loop with a failed count if the value gets stuck.
        while (image->FillAmount() != c.end && steps < 100000) {
            image->SetFillAmount(image->FillAmount() + c.step);
            steps++;
        }
        EXPECT_EQ(steps, c.steps) << "from " << c.start << " by " << c.step;
    }
}

TEST_F(ImageTest, FillAmountFromASceneFileIsClampedToo) {
    const FieldInfo* field = TypeRegistry::Find("Image")->FindField("fillAmount");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->defaultValue, 1.0f);
    engine::NoReferences ctx;
    field->read(image, 2.5, ctx);
    EXPECT_EQ(image->FillAmount(), 1);
    field->read(image, 0.25, ctx);
    // Writing returns the stored amount, so an in-range value survives a round trip.
    EXPECT_EQ(field->write(image, ctx), 0.25f);
    EXPECT_THROW(field->read(image, "full", ctx), FieldError);
}

}  // namespace
