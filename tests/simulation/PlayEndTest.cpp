// The time away, the pacing of the rewards and the prizes drawn and paid through the round's rules,
// with the save and the economy alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/bonusPrice.h"
#include "data/levelUpScore.h"
#include "economy/StatusManager.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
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
        f->scene.services().random = &random;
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
    platform::Random random{7};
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

TEST_F(PlayEndRules, KeysAndTheLuckyBoxComeAtTheirPaceWithNoScreen) {
    prefs.SetInt(prefkey::kPlayCount, 1);
    Build();
    // Plays before a key by the keys held, and a lucky box every third result.
    const auto limit = [](int keys) { return std::array{2, 3, 4}[static_cast<size_t>(std::min(keys, 2))]; };
    constexpr int kEvery = 3;
    std::string trace;
    // One result as the result screen paces it when the chest room has no key animation and a
    // video can be shown: a key first; the third key only counts towards the box, an earlier one
    // brings the box when it is due; else the box's own pace.
    const auto result = [&] {
        if (!trace.empty()) trace += '|';
        if (const std::optional<int> held = end->PaceKey(limit)) {
            trace += 'K';
            if (*held + 1 >= 3) {
                end->CountTowardsLuckyBox();
            } else if (end->LuckyBoxDue(kEvery)) {
                end->RestartLuckyBoxCount();
                trace += 'B';
            } else {
                end->CountTowardsLuckyBox();
            }
        } else {
            trace += end->PaceLuckyBox(kEvery) ? "B" : ".";
        }
        end->CountPlay();
    };
    for (int i = 0; i < 8; ++i) result();
    // The counts are the save's: a game started again goes on where this one stopped.
    Build();
    for (int i = 0; i < 8; ++i) result();
    // The first play counts towards nothing; the third key leaves the box counter at 3, so the
    // next box waits for its count to reach 5.
    EXPECT_EQ(trace, ".|.|.|KB|.|.|B|K|.|B|.|.|K|.|.|B");
    EXPECT_EQ(save->keyCount, 3);
    EXPECT_TRUE(end->AllKeysHeld());
}

TEST_F(PlayEndRules, ThePrizeDrawsFollowTheGaugeAndTheLists) {
    Build();
    const std::array<float, 3> multipliers = {0.8f, 1.0f, 1.3f};
    const std::vector<int> none, skins = {4, 9}, actions = {2};
    struct Case {
        const char* name;
        int gauge;
        const std::vector<int>& skins;
        const std::vector<int>& actions;
        int skinPercent;
        const char* prizes;  // what 40 draws may give: c coins, s a skin, a an action
    };
    const Case cases[] = {
        {"nothing left to win: always coins", 50, none, none, 70, "c"},
        {"a full gauge always gives an item", 100, skins, actions, 70, "sa"},
        {"no action left: a skin", 100, skins, none, 0, "s"},
        {"no skin left: an action", 100, none, actions, 100, "a"},
        {"an empty gauge gives either", 0, skins, actions, 70, "csa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string seen;
        for (int i = 0; i < 40; ++i) {
            const PlayEnd::LuckyBoxPrize p =
                end->DrawLuckyBox(c.gauge, multipliers, c.skinPercent, c.skins, c.actions);
            const char kind = !p.item ? 'c' : p.skin ? 's' : 'a';
            if (seen.find(kind) == std::string::npos) seen += kind;
            ASSERT_NE(std::string(c.prizes).find(kind), std::string::npos) << "drew " << kind;
            if (!p.item) {
                // One of the three multiples of the price, and the gauge moves on by a quarter.
                const bool multiple = std::any_of(multipliers.begin(), multipliers.end(), [&](float m) {
                    return p.coins == static_cast<double>(end->LuckyBoxCoins(m));
                });
                EXPECT_TRUE(multiple) << p.coins;
                EXPECT_GT(p.coins, 0.0);
                EXPECT_EQ(p.beforePercent, c.gauge);
                EXPECT_EQ(p.nextPercent, std::min(c.gauge + 25, 100));
            } else {
                const std::vector<int>& list = p.skin ? c.skins : c.actions;
                EXPECT_NE(std::find(list.begin(), list.end(), p.no), list.end()) << p.no;
                EXPECT_EQ(p.beforePercent, 50);
                EXPECT_EQ(p.nextPercent, 50);
            }
        }
        EXPECT_EQ(seen.size(), std::string(c.prizes).size()) << "saw only " << seen;
    }
    // The chest room's best reward: coins only with both lists empty, else the list that has one.
    using Best = PlayEnd::ChestBestReward::Kind;
    EXPECT_EQ(end->DrawChestBestReward(50, none, none).kind, Best::Coin);
    EXPECT_EQ(end->DrawChestBestReward(100, none, actions).kind, Best::Action);
    EXPECT_EQ(end->DrawChestBestReward(0, skins, none).kind, Best::Skin);
    for (int left = 1; left <= 9; ++left) {
        const int pick = end->DrawChest(left);
        EXPECT_TRUE(pick >= 0 && pick < left) << pick << " of " << left;
    }
}

}  // namespace
