/*
 * Changes the game's class-level values during one engine's life and checks that a second engine
 * finds the initial ones. Without that reset, one run's keys, prizes or hits would leak into the
 * next.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/gameplay/KEy.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"
#include "game/gameplay/Spikes.h"
#include "game/menus/TestAds.h"

using namespace engine;

namespace {

// The game's class-level values live for one run: a new engine reads their initial values again,
// whatever the run before it left in them.
TEST(GameStatics, EveryRunStartsFromTheInitialValues) {
    {
        // The inner scope destroys this engine before the second one is created.
        Engine first;
        RigidbodyFirstPersonController::PlayerContOff = 1;
        KEy::Key = 2;
        PlayerPosition::BellRinging = 1;
        PlayerPosition::TotalPrize = 150;
        // Writing through the reference changes the stored hit itself, so the reset has to cover
        // structs as well as numbers.
        RaycastHit& hit = PlayerPosition::hit;
        hit.distance = 3;
        Spikes::spikeint = 1;
        TestAds::totalCash = 2.5f;
        EXPECT_EQ(static_cast<int>(PlayerPosition::TotalPrize), 150) << "kept within the run";
    }
    Engine second;
    // The casts turn the class-level values into plain numbers that EXPECT_EQ can compare.
    EXPECT_EQ(static_cast<int>(RigidbodyFirstPersonController::PlayerContOff), 0);
    EXPECT_EQ(static_cast<int>(KEy::Key), 0);
    EXPECT_EQ(static_cast<int>(PlayerPosition::BellRinging), 0);
    EXPECT_EQ(static_cast<int>(PlayerPosition::TotalPrize), 0);
    const RaycastHit& hit = PlayerPosition::hit;
    EXPECT_EQ(hit.distance, RaycastHit().distance);
    EXPECT_EQ(static_cast<int>(Spikes::spikeint), 0);
    EXPECT_EQ(static_cast<float>(TestAds::totalCash), 0.0f);
}

}  // namespace
