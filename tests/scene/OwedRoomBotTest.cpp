#include <gtest/gtest.h>

#include <sstream>

#include "platform/store/MemoryPrefStore.h"
#include "run/Headless.h"
#include "support/LogCapture.h"

namespace {

// A chest-room visit the last run left unfinished (or three keys it never took into the room) opens
// over the title at the next start, where the first touch lands at once. The bot, touching as soon
// as it can, goes through the room and then plays: the touch under way when the room came up
// starts no charge behind it.
TEST(HeadlessBot, FinishesARoomOwedSinceTheLastRunAndPlaysOn) {
    enum class Owed { Visit, ThreeKeys };
    for (const Owed owed : {Owed::Visit, Owed::ThreeKeys}) {
        SCOPED_TRACE(owed == Owed::Visit ? "visit" : "three keys");
        testsupport::LogCapture log;
        platform::MemoryPrefStore prefs;
        prefs.SetInt("playCount", 5);
        if (owed == Owed::Visit) {
            prefs.SetInt("chestRoomKeys", 1);
            prefs.SetInt("chestRoomPrizes", 0x1F9);
            prefs.SetInt("chestRoomOpened", 0x3);
            prefs.SetInt("chestRoomBestType", 2);
            prefs.SetInt("chestRoomBestId", 0);
        } else {
            prefs.SetInt("keyCount", 3);
        }
        prefs.Save();
        std::ostringstream out;
        run::HeadlessOptions options;
        options.bot = true;
        options.prefs = &prefs;
        options.out = &out;
        options.maxFramesPerPlay = 60 * 120;
        ASSERT_EQ(run::RunHeadless(options), 0) << out.str();
        EXPECT_NE(out.str().find("play 1: score "), std::string::npos) << out.str();
        EXPECT_FALSE(prefs.Committed().count("chestRoomKeys")) << "the visit is over";
        EXPECT_EQ(prefs.GetInt("keyCount", 0), 0);
        EXPECT_EQ(log.Count(platform::Log::Level::Error), 0u);
    }
}

}  // namespace
