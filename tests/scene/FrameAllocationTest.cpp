#include <gtest/gtest.h>

#include <cstdint>

#include "CountingAllocator.h"
#include "StrongShot.h"
#include "platform/assets/AddressLoader.h"
#include "platform/core/Log.h"
#include "support/GameFixture.h"

namespace {

class FrameAllocation : public testsupport::GameFixture<60> {};

// Once a play has been going for a while (its sounds made, its lists at their size), a frame asks
// the heap for nothing: not the events raised by each break, not the tweens of the score and the
// sky, not the track rebuilt at each set.
TEST_F(FrameAllocation, AStrongPlayInFullFlightAllocatesNothing) {
    platform::Log::SetConsoleLevel(platform::Log::Level::Error);
    prefs.SetInt("playCount", 5);  // a returning player: no guided play
    prefs.Save();
    scene::GameSceneOptions options;
    options.randomSeed = 99;
    StartGame(options);
    Frame();
    const platform::AddressLoader* loader = game->services().addressLoader;
    for (int i = 0; i < 8 && loader && loader->PendingCount() > 0; ++i) Frame();

    GameManager& gm = *GameManager::instance;
    bench::FireStrongShot(gm);
    Frames(600);
    ASSERT_TRUE(gm.beamStart) << "the shot must still be flying for the frames counted";
    const int setsBefore = gm.planetCreateCount;

    // Counted on this thread: the sounds and the save have threads of their own.
    const uint64_t before = bench::ThreadAllocationCount();
    Frames(600);
    const uint64_t made = bench::ThreadAllocationCount() - before;

    ASSERT_TRUE(gm.beamStart);
    EXPECT_GT(gm.planetCreateCount, setsBefore) << "the counted frames should cross into new sets";
    EXPECT_EQ(made, 0u) << "heap allocations in 600 frames of flight";
}

}  // namespace
