/*
 * Checks state switching and state time of an Animator on an object of its own. SetUp fills the
 * state list after the component has been added, so the animator has to read its fields when
 * asked, not when created. Play is reached both directly and by name through the type registry.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

using namespace engine;

namespace {

struct AnimatorTest : ::testing::Test {
    Engine engine;
    Animator* animator = GameObject::Create("panel")->AddComponent<Animator>();

    void SetUp() override { animator->states = {"Idle", "TopBannerShow", "TopBannerHide"}; }
};

TEST_F(AnimatorTest, PlaySwitchesToKnownStatesOnly) {
    EXPECT_EQ(animator->CurrentState(), "Idle") << "the first state when no default is named";
    // Nothing has been played yet, so the current state still follows defaultState when that field
    // changes.
    animator->defaultState = "TopBannerHide";
    EXPECT_EQ(animator->CurrentState(), "TopBannerHide");

    animator->Play("TopBannerShow");
    EXPECT_EQ(animator->CurrentState(), "TopBannerShow");

    LogCapture log;
    // An unknown name leaves the current state as it was and logs a warning.
    animator->Play("BottomBannerShow");
    EXPECT_EQ(animator->CurrentState(), "TopBannerShow");
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "'BottomBannerShow' could not be found"));

    EXPECT_TRUE(TypeRegistry::Call(*animator, "Play", std::string("TopBannerHide")));
    EXPECT_EQ(animator->CurrentState(), "TopBannerHide");
}

TEST_F(AnimatorTest, StateTimeFollowsScaledTimeTimesSpeedAndRestartsOnPlay) {
    animator->speed = 2;
    animator->Play("Idle");
    // Three frames of 0.125 s at speed 2 give 0.375 * 2 = 0.75.
    engine.Step(3, 0.125f);
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.75f);
    // Playing the state that is already current starts its time over.
    animator->Play("Idle");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0);
    animator->GetGameObject().SetActive(false);
    engine.Tick(0.125f);
    EXPECT_FLOAT_EQ(animator->StateTime(), 0) << "an inactive animator does not advance";
}

}  // namespace
