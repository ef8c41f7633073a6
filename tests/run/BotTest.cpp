#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "platform/store/MemoryPrefStore.h"
#include "run/Headless.h"
#include "support/BotRun.h"
#include "support/LogCapture.h"

namespace {

// The bot plays a whole (guided, since the save is new) play through touches only and reports it.
TEST(HeadlessBot, PlaysOnePlayToTheResultAndReportsIt) {
    for (uint32_t seed : {1u, 7u}) {
        testsupport::LogCapture log;
        std::ostringstream out;
        run::HeadlessOptions options;
        options.bot = true;
        options.seed = seed;
        options.out = &out;
        options.maxFramesPerPlay = 60 * 120;
        EXPECT_EQ(run::RunHeadless(options), 0) << out.str();
        EXPECT_NE(out.str().find("play 1: score "), std::string::npos) << out.str();
        EXPECT_EQ(log.Count(platform::Log::Level::Error), 0u);
    }
}

// Past the guided play the release is the bot's own: it aims for the perfect mark most of the time
// and misses it now and then, so over a few seeds both kinds of release happen.
TEST(HeadlessBot, AReturningPlayerReleasesOnItsOwnAndSometimesHitsThePerfectMark) {
    int perfect = 0, plain = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        testsupport::LogCapture log;
        platform::MemoryPrefStore prefs;
        prefs.SetInt("playCount", 3);
        std::ostringstream out;
        const run::HeadlessOptions options = testsupport::BotRun(prefs, seed, 1, out);
        ASSERT_EQ(run::RunHeadless(options), 0) << out.str();
        EXPECT_EQ(log.Count(platform::Log::Level::Error), 0u);
        const bool wasPerfect = out.str().find("perfect yes") != std::string::npos;
        (wasPerfect ? perfect : plain) += 1;
        EXPECT_EQ(log.Contains(platform::Log::Level::Info, "MAX_SHOT_COUNT"), wasPerfect) << seed;
    }
    EXPECT_GT(perfect, 0);
    EXPECT_GT(plain, 0);
}

TEST(HeadlessBot, AHungPlayFailsTheRun) {
    testsupport::LogCapture log;
    std::ostringstream out;
    run::HeadlessOptions options;
    options.bot = true;
    options.out = &out;
    options.maxFramesPerPlay = 30;  // far too short for any play to end
    EXPECT_EQ(run::RunHeadless(options), 1);
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "did not end"));
}

}  // namespace

// A run long enough for the rewards: from two counted results in, keys come on results 3, 7 and 12
// and the lucky box on the 5th and 10th; the bot answers every window and the run names them all.
TEST(HeadlessBot, ARunPassesThroughTheLuckyBoxAndTheChestRoom) {
    testsupport::LogCapture log;
    platform::MemoryPrefStore prefs;
    prefs.SetInt("playCount", 2);
    std::ostringstream out;
    const run::HeadlessOptions options = testsupport::BotRun(prefs, 3, 13, out);
    ASSERT_EQ(run::RunHeadless(options), 0) << out.str();
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 0u);
    int keys = -1, boxes = -1, opened = -1, rooms = -1, chests = -1;
    const std::string text = out.str();
    const size_t at = text.find("rewards: ");
    ASSERT_NE(at, std::string::npos) << text;
    ASSERT_EQ(std::sscanf(text.c_str() + at,
                          "rewards: %d keys, %d lucky boxes (%d opened), %d chest rooms (%d chests)", &keys,
                          &boxes, &opened, &rooms, &chests),
              5)
        << text;
    EXPECT_EQ(keys, 3);
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(rooms, 1);
    EXPECT_GE(chests, 3) << "three keys open three chests";
    EXPECT_EQ(prefs.GetInt("keyCount", -1), 0) << "the keys were spent in the room";
}
