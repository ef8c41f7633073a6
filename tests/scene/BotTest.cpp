#include <gtest/gtest.h>

#include <sstream>

#include "platform/MemoryPrefStore.h"
#include "scene/Headless.h"
#include "support/LogCapture.h"

namespace {

// The bot plays a whole (guided, since the save is new) play through touches only and reports it.
TEST(HeadlessBot, PlaysOnePlayToTheResultAndReportsIt) {
    for (uint32_t seed : {1u, 7u}) {
        testsupport::LogCapture log;
        std::ostringstream out;
        scene::HeadlessOptions options;
        options.bot = true;
        options.seed = seed;
        options.out = &out;
        options.maxFramesPerPlay = 60 * 120;
        EXPECT_EQ(scene::RunHeadless(options), 0) << out.str();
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
        scene::HeadlessOptions options;
        options.bot = true;
        options.seed = seed;
        options.prefs = &prefs;
        options.out = &out;
        ASSERT_EQ(scene::RunHeadless(options), 0) << out.str();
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
    scene::HeadlessOptions options;
    options.bot = true;
    options.out = &out;
    options.maxFramesPerPlay = 30;  // far too short for any play to end
    EXPECT_EQ(scene::RunHeadless(options), 1);
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "did not end"));
}

}  // namespace
