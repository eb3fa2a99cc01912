/*
 * Drives a slider limited to 0.2..0.8 and records each value its change event raises. Setting a
 * value clamps it and raises the event only if the stored value changes, while loading it from
 * scene data clamps without an event.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

using namespace engine;

namespace {

struct SliderTest : ::testing::Test {
    Engine engine;
    Slider* slider = GameObject::Create("progress")->AddComponent<Slider>();
    std::vector<float> raised;

    void SetUp() override {
        slider->minValue = 0.2f;
        slider->maxValue = 0.8f;
        slider->onValueChanged.AddListener([this](float v) { raised.push_back(v); });
    }
};

TEST_F(SliderTest, ValueIsClampedAndChangesAreRaised) {
    const struct {
        float set;
        float stored;
    } cases[] = {{0.5f, 0.5f}, {-1, 0.2f}, {0.2f, 0.2f}, {0.9f, 0.8f}, {0.8f, 0.8f}, {0.3f, 0.3f}};
    std::vector<float> expectedRaised;
    float previous = slider->Value();
    for (const auto& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->Value(), c.stored) << "set " << c.set;
        // After 0.5, the calls should raise 0.2, 0.8 and 0.3. Setting 0.2 again, or 0.8 after 0.9
        // was clamped to it, raises nothing.
        if (c.stored != previous) expectedRaised.push_back(c.stored);
        previous = c.stored;
    }
    EXPECT_EQ(raised, expectedRaised) << "only changes of the stored value are raised";
}

TEST_F(SliderTest, NarrowedRangeClampsTheValueRead) {
    slider->SetValue(0.7f);
    // A plain field with no setter to react to the change, so the clamp has to happen when the
    // value is read.
    slider->maxValue = 0.6f;
    EXPECT_EQ(slider->Value(), 0.6f);
}

TEST_F(SliderTest, SceneValueIsClampedWithoutRaisingTheEvent) {
    engine::NoReferences ctx;
    TypeRegistry::Find("Slider")->FindField("value")->read(slider, 5, ctx);
    EXPECT_EQ(slider->Value(), 0.8f);
    EXPECT_TRUE(raised.empty());
}

}  // namespace
