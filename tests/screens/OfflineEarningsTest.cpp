#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "economy/DoubleExtensions.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/ui/UiText.h"
#include "save/PrefText.h"
#include "screens/LoopFixture.h"
#include "screens/OfflineRewardUI.h"
#include "screens/PauseMenu.h"

namespace looptest {
namespace {

using namespace std::chrono_literals;

class OfflineEarnings : public LoopFixture {
protected:
    // Offline level 1 earns 11.5 coins a minute.
    static constexpr double kPerMinute = 11.5;

    std::chrono::sys_seconds Now() { return std::chrono::floor<std::chrono::seconds>(clock_.UtcNow()); }
    // The save as a game left `away` ago would have stored it (negative: the clock was set back).
    void LeftAgo(std::chrono::seconds away) {
        prefs_.SetString("endTime", PrefText::FormatTime(Now() - away));
    }
    OfflineRewardUI& window() { return *ui().OfflineRewardUI; }
    // Back from the background the desktop's pause menu stands over the game; the player resumes.
    void Background(bool away) {
        game_->services().device->ApplicationPause.Raise(away);
        if (!away && PauseMenu::instance) PauseMenu::instance->Resume();
    }
    float timeScale() { return game_->services().time->timeScale(); }
};

TEST_F(OfflineEarnings, TheTimeAwayDecidesWhetherTheWindowShowsAndWhatItPays) {
    struct Case {
        const char* name;
        std::optional<std::chrono::seconds> away;  // nothing: a fresh install
        bool shown;
        double coins;
    };
    const Case cases[] = {
        {"1 min 59 s", 119s, false, 0.0},
        {"2 min", 120s, true, 2 * kPerMinute},
        {"10 h, capped at 270 min", 10h, true, 3105.0},
        {"fresh install", std::nullopt, false, 0.0},
        {"clock set back an hour", -1h, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_.DeleteAll();
        if (c.away) LeftAgo(*c.away);
        Build();
        Run(0.5f);
        EXPECT_EQ(window().active, c.shown);
        EXPECT_EQ(window().gameObject().activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(window().getCoin->text, DoubleExtensions::ToReadableString(c.coins));
            EXPECT_EQ(window().btGetCoin->text, DoubleExtensions::ToReadableString(c.coins));
            EXPECT_EQ(window().btDoubleGetCoin->text, DoubleExtensions::ToReadableString(c.coins * 3));
        }
        game_.reset();
    }
}

// The same time away is paid once: collecting stores a new end time, and leaving while the window
// still shows stores none (the time being shown stays the time to pay).
TEST_F(OfflineEarnings, CollectingStoresTheEndTimeButLeavingWhileTheWindowShowsDoesNot) {
    LeftAgo(30min);
    Build();
    Run(0.5f);
    ASSERT_TRUE(window().active);
    const std::string left = save().endTime;

    Background(true);
    clock_.Advance(10min);
    Background(false);
    EXPECT_EQ(save().endTime, left);
    EXPECT_TRUE(window().active);
    EXPECT_EQ(window().getCoin->text, DoubleExtensions::ToReadableString(30 * kPerMinute));

    const double coins = save().coin;
    const std::string pressed = PrefText::FormatTime(Now());
    Press(*window().btCollect);
    EXPECT_TRUE(save().endTime == pressed || save().endTime == PrefText::FormatTime(Now())) << save().endTime;
    Press(*window().btCollect);
    EXPECT_DOUBLE_EQ(save().coin, coins + 30 * kPerMinute);
    EXPECT_FALSE(window().active);
    Run(1.5f);
    EXPECT_FALSE(window().gameObject().activeSelf());

    // Away again: measured from the collect, and the game stands still until it is collected.
    Background(true);
    EXPECT_EQ(timeScale(), 0.0f);
    clock_.Advance(3min);
    Background(false);
    EXPECT_TRUE(window().active);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(window().getCoin->text, DoubleExtensions::ToReadableString(3 * kPerMinute));
    Run(0.5f);
    Press(*window().btCollect);
    EXPECT_EQ(timeScale(), 1.0f);

    // A short absence shows nothing and lets the game run on.
    Background(true);
    clock_.Advance(90s);
    Background(false);
    EXPECT_FALSE(window().active);
    EXPECT_EQ(timeScale(), 1.0f);
}

// A clock set back pays nothing; the end time in the future is replaced at the next store, so the
// next absence is measured from then.
TEST_F(OfflineEarnings, AnEndTimeInTheFutureIsReplacedWhenTheGameNextLeaves) {
    LeftAgo(-2h);
    Build();
    Run(0.5f);
    ASSERT_FALSE(window().active);
    Background(true);
    EXPECT_EQ(save().endTime, PrefText::FormatTime(Now()));
    clock_.Advance(5min);
    Background(false);
    ASSERT_TRUE(window().active);
    EXPECT_EQ(window().getCoin->text, DoubleExtensions::ToReadableString(5 * kPerMinute));
}

// Leaving for good starts the time away, as going to the background does, and under the same
// exceptions: earnings on show stay owed from their own end time, a game already in the background
// keeps the time it left at, and the guided first play has no time away.
TEST_F(OfflineEarnings, QuittingStoresTheEndTimeUnlessTheTimeAwayIsAlreadyCounted) {
    struct Case {
        const char* name;
        bool returning;
        std::chrono::seconds away;  // before this start
        bool background;            // sent to the background 10 minutes before quitting
        bool stored;                // the end time is the moment of quitting
    };
    const Case cases[] = {
        {"playing", true, -1h, false, true},
        {"earnings on show", true, 30min, false, false},
        {"in the background", true, -1h, true, false},
        {"guided first play", false, -1h, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs_.DeleteAll();
        LeftAgo(c.away);
        Build(c.returning);
        Run(0.5f);
        if (c.background) {
            Background(true);
            clock_.Advance(10min);
        }
        const std::string before = save().endTime;
        platform::DeviceServices& device = *game_->services().device;
        device.NotifyQuit();
        EXPECT_EQ(save().endTime, c.stored ? PrefText::FormatTime(Now()) : before);
        clock_.Advance(5min);
        device.NotifyQuit();
        EXPECT_EQ(save().endTime, c.stored ? PrefText::FormatTime(Now() - 5min) : before) << "one quit only";
        game_.reset();
    }
}

}  // namespace
}  // namespace looptest
