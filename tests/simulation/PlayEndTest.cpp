// The time away and the prizes paid through the round's rules, with the save and the economy alone.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/bonusPrice.h"
#include "data/levelUpScore.h"
#include "economy/StatusManager.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/core/Clock.h"
#include "platform/core/SceneObject.h"
#include "platform/store/MemoryPrefStore.h"
#include "play/PlayEnd.h"
#include "save/PrefKeys.h"
#include "save/PrefText.h"
#include "save/SavePrefs.h"
#include "support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;

class PlayEndRules : public ::testing::Test {
protected:
    void SetUp() override { clock.Set(std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + 9h); }
    // The rules as a game starting on the store as it stands builds them; the last game is gone.
    void Build() {
        f.reset();
        paid.clear();
        f = std::make_unique<testsupport::EngineFixture>();
        f->scene.services().assets = &assets;
        f->scene.services().prefs = &prefs;
        f->scene.services().clock = &clock;
        platform::SceneObject& root = f->scene.CreateObject("Round");
        save = &root.CreateChild("SavePrefs").AddComponent<SavePrefs>();
        StatusManager& status = root.CreateChild("StatusManager").AddComponent<StatusManager>();
        status.bonusPrice = ::bonusPrice::Load(assets);
        status.levelUpScore = ::levelUpScore::Load(assets);
        end = &root.CreateChild("PlayEnd").AddComponent<PlayEnd>();
        paidToken = PlayEnd::Paid.Subscribe([this](PlayEnd::Prize p, double c) { paid.emplace_back(p, c); });
        f->Frames(1, 1.0f / 60.0f);
    }
    std::chrono::sys_seconds Now() const { return std::chrono::floor<std::chrono::seconds>(clock.UtcNow()); }

    platform::DataAssetLoader assets;
    platform::MemoryPrefStore prefs;
    platform::ManualClock clock;
    std::unique_ptr<testsupport::EngineFixture> f;
    SavePrefs* save = nullptr;
    PlayEnd* end = nullptr;
    std::vector<std::pair<PlayEnd::Prize, double>> paid;
    platform::Event<PlayEnd::Prize, double>::Token paidToken;
};

TEST_F(PlayEndRules, TheTimeAwayIsMeasuredCappedAndPaidOnce) {
    struct Case {
        const char* name;
        std::optional<std::chrono::seconds> away;  // nothing: a fresh install
        int minutes;
        double earning;  // offline level 1: 11.5 coins a minute
    };
    const Case cases[] = {
        {"1 min 59 s", 119s, 1, 11.5},
        {"2 min", 120s, 2, 23.0},
        {"10 h, capped at 270 min", 10h, 600, 3105.0},
        {"clock set back an hour", -1h, -60, 0.0},
        {"fresh install", std::nullopt, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.DeleteAll();
        if (c.away) prefs.SetString(prefkey::kEndTime, PrefText::FormatTime(Now() - *c.away));
        Build();
        const int minutes = end->CalcOfflineMinutes();
        if (!c.away) {
            EXPECT_LT(minutes, 0) << "the default end time lies in the future";
        } else {
            EXPECT_EQ(minutes, c.minutes);
        }
        EXPECT_DOUBLE_EQ(end->CalcOfflineEarning(minutes), c.earning);
    }

    // Collecting tripled pays three times the earnings and starts the time away again.
    prefs.DeleteAll();
    prefs.SetString(prefkey::kEndTime, PrefText::FormatTime(Now() - 10h));
    Build();
    const double coins = save->coin;
    const int minutes = end->CalcOfflineMinutes();
    EXPECT_DOUBLE_EQ(end->CollectOffline(minutes, true), 9315.0);
    end->SaveEndTime();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0], std::make_pair(PlayEnd::Prize::Offline, 9315.0));
    EXPECT_DOUBLE_EQ(save->coin, coins + 9315.0);
    EXPECT_EQ(end->CalcOfflineMinutes(), 0) << "the same time away is not paid twice";
    EXPECT_EQ(prefs.GetString(prefkey::kCoin, ""), PrefText::FormatNumber(coins + 9315.0));
}

TEST_F(PlayEndRules, APrizeIsOwedUntilPaidAndAWonItemIsOwned) {
    Build();
    const double coins = save->coin;
    end->OweLuckyBoxCoins(75, 100, 600.0);
    EXPECT_DOUBLE_EQ(save->GetOwedCoin(), 600.0);
    EXPECT_DOUBLE_EQ(save->coin, coins) << "owed, not yet paid";
    EXPECT_TRUE(paid.empty());

    // A run that stops here pays the owed coins at the next start.
    Build();
    EXPECT_DOUBLE_EQ(save->coin, coins + 600.0);
    EXPECT_DOUBLE_EQ(save->GetOwedCoin(), 0.0);
    EXPECT_EQ(save->luckyCurrentPercent, 100);
    EXPECT_EQ(save->luckyBeforePercent, 75);

    // Paid in the run: once, with the fact of it.
    end->OweLuckyBoxCoins(100, 100, 250.0);
    end->PayPrize(PlayEnd::Prize::LuckyBox, 250.0);
    EXPECT_DOUBLE_EQ(save->coin, coins + 850.0);
    EXPECT_DOUBLE_EQ(save->GetOwedCoin(), 0.0);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0], std::make_pair(PlayEnd::Prize::LuckyBox, 250.0));

    // A chest's coins: owed with the visit that no longer holds them, then paid.
    SavePrefs::ChestRoomVisit visit;
    visit.keys = 2;
    visit.opened = 1;
    visit.prizes = SavePrefs::ChestRoomVisit::kAllPrizes & ~2;
    end->OweChestCoins(visit, 120.0);
    EXPECT_DOUBLE_EQ(save->GetOwedCoin(), 120.0);
    EXPECT_EQ(save->GetChestRoomVisit(), visit);
    end->PayPrize(PlayEnd::Prize::Chest, 120.0);
    EXPECT_DOUBLE_EQ(save->coin, coins + 970.0);
    EXPECT_DOUBLE_EQ(save->GetOwedCoin(), 0.0);
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[1], std::make_pair(PlayEnd::Prize::Chest, 120.0));

    // The first lucky-box skin and chest-room action of the sheets, which no level hands out.
    const auto first = [](const auto& rows, const char* pattern) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].unlockPattern == pattern) return static_cast<int>(i);
        return -1;
    };
    const int skin = first(save->skinList->rows(), "LuckyBox");
    const int action = first(save->actionList->rows(), "ChestRoom");
    ASSERT_GE(skin, 0);
    ASSERT_GE(action, 0);
    ASSERT_FALSE(save->GetSkinFlg(skin));
    ASSERT_FALSE(save->GetActionFlg(action));
    end->GrantItem(true, skin);
    end->GrantItem(false, action);
    Build();
    EXPECT_TRUE(save->GetSkinFlg(skin));
    EXPECT_TRUE(save->GetActionFlg(action));
}

}  // namespace
