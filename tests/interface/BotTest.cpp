#include <gtest/gtest.h>

#include <sstream>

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
