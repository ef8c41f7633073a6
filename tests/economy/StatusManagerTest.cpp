/*
 * Pins the economy's numbers: upgrade prices, level bonuses, status values, shot power, target
 * values, rewards and level thresholds. Most tests set levels or scores straight on the save store
 * or the status manager, then read a computed value back. Coins and levels live in the save store,
 * while the play score stays in the manager. The last two tests build their own scenes, one
 * without a save store and one with the gauges and the top HUD attached.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>

#include "data/bonusPrice.h"
#include "data/levelUpScore.h"
#include "economy/StatusManager.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/store/MemoryPrefStore.h"
#include "save/SavePrefs.h"
#include "screens/TopUI.h"
#include "screens/UIManager.h"
#include "screens/circleGauge.h"
#include "screens/powerGauge.h"
#include "support/LogCapture.h"

namespace {

using S = StatusManager::Status;
using LS = StatusManager::LevelStatus;

// Levels ending at 1,000 points per level (level n ends at n * 1000) and a bonus price of
// 1,000 coins per status level.
std::shared_ptr<const levelUpScore> ScoreSheet() {
    auto sheet = std::make_shared<levelUpScore>();
    sheet->sheets.push_back({"levels", {}});
    // Row i holds level i + 1, and the rows stop at level 200, so level 201 and up cannot be read
    // from the sheet.
    for (int i = 0; i < 200; ++i) sheet->sheets[0].list.push_back({i + 1, 1000.0 * (i + 1)});
    return sheet;
}
// Here the row index is the level itself, from 0 to 99: level 2 reads row 2 and adds 2,000, and
// level 100 has no row.
std::shared_ptr<const bonusPrice> PriceSheet() {
    auto sheet = std::make_shared<bonusPrice>();
    sheet->sheets.push_back({"prices", {}});
    for (int i = 0; i < 100; ++i) sheet->sheets[0].list.push_back({i, 1000 * i});
    return sheet;
}

// The order of the members matters. The scene is given pointers to the preferences and the random
// source, so both are built before it and destroyed after it, and the two references at the end
// need a finished scene. The fixed seed makes the random draws repeat from run to run.
struct StatusTest : ::testing::Test {
    testsupport::LogCapture log;
    platform::MemoryPrefStore prefs;
    platform::Random random{7};
    platform::Scene scene{[this] {
        platform::Services s;
        s.prefs = &prefs;
        s.random = &random;
        return s;
    }()};
    SavePrefs& save = scene.CreateObject("SavePrefs").AddComponent<SavePrefs>();
    StatusManager& status = scene.CreateObject("StatusManager").AddComponent<StatusManager>();

    void Levels(int strength, int speed, int stamina, int offline) {
        save.strengthLevel = strength;
        save.speedLevel = speed;
        save.staminaLevel = stamina;
        save.offlineLevel = offline;
    }
};

TEST_F(StatusTest, UpgradePrices) {
    // Without a bonus sheet the price is 200 + 110 * (level - 1)^2.5. Level 10 gives 9^2.5 = 243,
    // so 200 + 26,730 = 26,930.
    for (auto [level, price] :
         std::vector<std::pair<int, double>>{{1, 200}, {2, 310}, {10, 26930}, {50, 1848970}}) {
        EXPECT_EQ(status.PriceCalculation(level), price) << level;
    }
    status.bonusPrice = PriceSheet();
    EXPECT_EQ(status.PriceCalculation(2), 310 + 2000);
    // The power is rounded to a float before it is multiplied. The expected value goes through the
    // same casts, since the comparison is exact.
    const double base99 = 200 + 110 * static_cast<double>(static_cast<float>(std::pow(98.0, 2.5)));
    const double base100 = 200 + 110 * static_cast<double>(static_cast<float>(std::pow(99.0, 2.5)));
    EXPECT_EQ(status.PriceCalculation(99), base99 + 99000) << "row 99 still adds its bonus";
    EXPECT_EQ(status.PriceCalculation(100), base100) << "no bonus from level 100 on";
}

TEST_F(StatusTest, LevelBonusBands) {
    struct Row {
        int level;
        float strength;
        float earnings;
    };
    // Earnings grow by 0.05 a level throughout. Strength does so only up to level 20, then by 0.04
    // to level 30, 0.03 to 40, 0.02 to 50 and 0.01 beyond: level 29 is 0.95 + 9 * 0.04 = 1.31. The
    // rows sit on and beside those borders.
    const Row rows[] = {
        {1, 0.0f, 0.0f},     {2, 0.05f, 0.05f},      {20, 0.95f, 0.95f}, {21, 0.99f, 1.0f},
        {29, 1.31f, 1.4f},   {30, 1.35f, 1.45f},     {40, 1.65f, 1.95f}, {50, 1.85f, 2.45f},
        {100, 2.35f, 4.95f}, {1000, 11.35f, 49.95f},
    };
    for (const Row& r : rows) {
        save.level = r.level;
        EXPECT_NEAR(status.GetLevelStatusPersent(LS::strength), r.strength, 1e-5f) << r.level;
        EXPECT_NEAR(status.GetLevelStatusPersent(LS::earnings), r.earnings, 1e-4f) << r.level;
    }
    // A value outside the enum gives no bonus.
    EXPECT_EQ(status.GetLevelStatusPersent(static_cast<LS>(5)), 0.0f);
}

TEST_F(StatusTest, StatusValues) {
    Levels(1, 1, 1, 1);
    EXPECT_FLOAT_EQ(status.GetStatus(S::strength), 1.0f);
    EXPECT_FLOAT_EQ(status.GetStatus(S::speed), 100.0f);
    EXPECT_FLOAT_EQ(status.GetStatus(S::stamina), 5.0f);
    EXPECT_FLOAT_EQ(status.GetStatus(S::offline), 11.5f);
    Levels(16, 16, 16, 1);
    EXPECT_FLOAT_EQ(status.GetStatus(S::speed), 150.0f);
    EXPECT_FLOAT_EQ(status.GetStatus(S::stamina), 7.5f);
    // Strength takes the fourth root whatever strengthRate says; size follows strengthRate.
    status.strengthRate = 2;
    // Level 21 adds 0.99, hence the factor 1.99. With a status level of 16 the fourth root is 2
    // for strength, while a strengthRate of 2 gives size the square root, 4.
    save.level = 21;
    EXPECT_NEAR(status.GetStatus(S::strength), 2.0f * 1.99f, 1e-5f);
    EXPECT_NEAR(status.GetStatus(S::size), 4.0f * 1.99f, 1e-5f);
    EXPECT_EQ(status.GetStatus(static_cast<S>(7)), 0.0f);
}

TEST_F(StatusTest, ReleasePower) {
    struct Case {
        float circle, pull, expected;
    };
    // The expected values are a circle factor times 0.7 + 0.3 * pull, with pull capped at 1. A
    // circle above 0.95 earns 1.15, but 0.95 itself only 1.0. So 0.951 with a pull of 0.999 gives
    // 1.15 * 0.9997 = 1.149655, and a pull of 2 changes nothing.
    const Case cases[] = {
        {1.0f, 1.0f, 1.15f},   {0.951f, 1.0f, 1.15f}, {0.951f, 0.999f, 1.149655f},
        {0.95f, 1.0f, 1.0f},   {0.5f, 1.0f, 0.865f},  {0.0f, 0.0f, 0.5005f},
        {0.6f, 1.0f, 0.9475f}, {0.5f, 2.0f, 0.865f},  {0.95f, 0.5f, 0.85f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(status.BeamStatusCalc(c.circle, c.pull), c.expected, 1e-6f) << c.circle << " " << c.pull;
    }
}

TEST_F(StatusTest, TargetValues) {
    EXPECT_FLOAT_EQ(status.GetPlanetHp(1), 25.0f);
    EXPECT_FLOAT_EQ(status.GetPlanetHp(3), 27.5f);
    EXPECT_FLOAT_EQ(status.GetPlanetScore(11), 22.5f);
    EXPECT_FLOAT_EQ(status.GetMeteoriteScaleBonus(8), 0.7f);
    EXPECT_FLOAT_EQ(status.GetMeteoriteScaleBonus(15), 1.3f);
    // A scale of 30 gets the same bonus as 15, so the bonus stops growing at the top of the range
    // drawn below.
    EXPECT_FLOAT_EQ(status.GetMeteoriteScaleBonus(30), 1.3f);
    EXPECT_FLOAT_EQ(status.GetMeteoriteHp(1.3f, 3), 5.0f * 2.0f * 1.3f);
    for (int i = 0; i < 50; ++i) {
        const float scale = status.GetMeteoriteScale();
        EXPECT_GE(scale, 8.0f);
        EXPECT_LE(scale, 15.0f);
    }

    // The play count is read when the score is asked for, so the first value has to be taken
    // before the count changes.
    save.playCount = 0;
    const float first = status.GetMeteoriteScore(1.0f, 11);
    save.playCount = 1;
    EXPECT_FLOAT_EQ(status.GetMeteoriteScore(1.0f, 11), 4.0f);
    EXPECT_FLOAT_EQ(first, 2.0f) << "the very first play pays half";

    save.level = 1;
    EXPECT_FLOAT_EQ(status.GetDropCoin(1.0f, 1), 300.0f);
    save.level = 4;
    EXPECT_NEAR(status.GetDropCoin(0.7f, 2), 300.0f * 1.3f * std::pow(4.0f, 1.9f) * 0.7f, 0.01f);
    save.level = 2;
    EXPECT_FLOAT_EQ(status.GetLuckyBoxCoin(1.0f), 4.0f * 390.0f);
}

TEST_F(StatusTest, PlayReward) {
    // At level 1 a point pays 0.6 coins. Level 21 has an earnings bonus of 1.0, which doubles the
    // 600 to 1,200.
    status.currentScore = 1000;
    save.level = 1;
    EXPECT_EQ(status.resultGetCoinCalc(), 600.0);
    save.level = 21;
    EXPECT_EQ(status.resultGetCoinCalc(), 1200.0);
    status.currentScore = 1e300;  // beyond a float: an infinity, not undefined behaviour
    EXPECT_TRUE(std::isinf(status.resultGetCoinCalc()));
    EXPECT_EQ(status.GetMovieBonusRate(), 3.0);
}

TEST_F(StatusTest, LevelThresholds) {
    status.levelUpScore = ScoreSheet();
    // Up to level 200 the threshold is the sheet's row; from 201 on it is 30,000 * (level - 150),
    // so 201 gives 51 * 30,000 = 1,530,000. Level 71733 is the first whose threshold exceeds the
    // largest int, so the product has to be worked out in a wider type.
    for (auto [level, score] : std::vector<std::pair<int, double>>{{1, 1000},
                                                                   {200, 200000},
                                                                   {201, 1530000},
                                                                   {202, 1560000},
                                                                   {71733, 2147490000.0},
                                                                   {INT_MAX, 64424504910000.0}}) {
        save.level = level;
        EXPECT_EQ(status.GetLevelUpScore(), score) << level;
    }
}

TEST_F(StatusTest, LevelUpCheckClimbsEachThresholdInTurn) {
    status.levelUpScore = ScoreSheet();
    save.level = 1;
    status.currentScore = 1000;
    status.levelUpCheck();
    EXPECT_EQ(save.level, 1) << "equal to the threshold is not above it";
    // 2,500 is above the ends of levels 1 and 2 but not above 3,000, so one call climbs two levels
    // and stops at 3.
    status.currentScore = 2500;
    status.levelUpCheck();
    EXPECT_EQ(save.level, 3);
    EXPECT_EQ(status.currentScore, 2500) << "the play score is not spent";

    // The climb crosses from the sheet to the formula: 200,000, 1,530,000 and 1,560,000 are all
    // passed, the last by a single point.
    save.level = 200;
    status.currentScore = 1560001;
    status.levelUpCheck();
    EXPECT_EQ(save.level, 203);
}

TEST_F(StatusTest, LevelUpCheckAlwaysEnds) {
    status.levelUpScore = ScoreSheet();
    // The score beats every threshold, so only the largest int can stop the climb; one more step
    // would overflow the level.
    save.level = INT_MAX - 1;
    status.currentScore = 1e300;
    status.levelUpCheck();
    EXPECT_EQ(save.level, INT_MAX);

    // An infinite score would beat every threshold too, yet it raises no level at all.
    save.level = 5;
    status.currentScore = std::numeric_limits<double>::infinity();
    status.levelUpCheck();
    EXPECT_EQ(save.level, 5);

    // A missing row hands out nothing.
    status.levelUpScore.reset();
    status.currentScore = 1e9;
    status.levelUpCheck();
    EXPECT_EQ(save.level, 5);
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "level 5"));
}

TEST_F(StatusTest, CountsAndThresholds) {
    // The count is 1 + level / 5 in whole numbers, held at 16 from level 75 on: 74 / 5 is 14,
    // giving 15.
    for (auto [level, count] : std::vector<std::pair<int, int>>{
             {1, 1}, {4, 1}, {5, 2}, {74, 15}, {75, 16}, {79, 16}, {80, 16}, {500, 16}}) {
        save.level = level;
        EXPECT_EQ(status.GetActionCount(), count) << level;
    }
    // The average covers all four statuses and drops the fraction, 5 / 4 giving 1. The total of
    // three leaves offline out.
    Levels(1, 1, 1, 2);
    EXPECT_EQ(status.GetAvarageLevel(), 1);
    EXPECT_EQ(status.Get3TotalLevel(), 3);
    Levels(10, 20, 30, 41);
    EXPECT_EQ(status.GetAvarageLevel(), 25);
    EXPECT_EQ(status.Get3TotalLevel(), 60);
    EXPECT_EQ(status.GetBeamColorChangeLevel(0), 9);
    EXPECT_EQ(status.GetBeamColorChangeLevel(3), 90);
    // Index 4 lies past the last colour step and gives 0.
    EXPECT_EQ(status.GetBeamColorChangeLevel(4), 0);
    EXPECT_EQ(status.GetLevelUpBtMovieSetCount(), 2);
}

TEST_F(StatusTest, CoinsGoThroughTheSaveStoreAndScoreStaysInMemory) {
    const double before = save.coin;
    status.addPossessionCoin(250.5);
    EXPECT_EQ(save.coin, before + 250.5);
    EXPECT_TRUE(prefs.Committed().count("coin"));

    // The first call replaces the score and the second adds to it: 10, then 15.5.
    status.ChangeCurrentScore(10);
    status.addCurrentScore(5.5);
    EXPECT_EQ(status.GetCurrentScore(), 15.5);
    EXPECT_FALSE(prefs.Committed().count("currentScore"));
}

TEST_F(StatusTest, AnUpgradeIsBoughtAtTheSavedLevelsPriceOrNotAtAll) {
    Levels(2, 1, 1, 1);
    // One coin short must change neither the purse nor the level. With exactly 310 the purchase
    // goes through and leaves 0.
    save.coin = 309;  // level 2 costs 310
    EXPECT_FALSE(status.BuyUpgrade(S::strength));
    EXPECT_EQ(save.coin, 309);
    EXPECT_EQ(save.strengthLevel, 2);

    save.coin = 310;
    EXPECT_TRUE(status.BuyUpgrade(S::strength));
    EXPECT_EQ(save.coin, 0);
    EXPECT_EQ(save.strengthLevel, 3);
    EXPECT_TRUE(prefs.Committed().count("coin")) << "the price is saved at once";

    status.GrantUpgrade(S::offline);  // a video's upgrade moves no coin
    EXPECT_EQ(save.offlineLevel, 2);
    EXPECT_EQ(save.coin, 0);
}

TEST(StatusManagerAlone, WithoutSaveStoreReadsAFreshInstall) {
    platform::Scene scene;
    auto& status = scene.CreateObject("StatusManager").AddComponent<StatusManager>();
    EXPECT_EQ(StatusManager::instance, &status);
    EXPECT_FLOAT_EQ(status.GetStatus(StatusManager::Status::speed), 100.0f);
    // With no random source in the scene the scale is the low end of its range, not a draw.
    EXPECT_EQ(status.GetMeteoriteScale(), 8.0f);
    status.addPossessionCoin(5);  // nowhere to put it, and nothing breaks
    // After this the reference is dangling, so only the static pointer may be read.
    scene.DestroyObject(status.gameObject());
    EXPECT_EQ(StatusManager::instance, nullptr);
}

}  // namespace

namespace {

// The shot input hands its gauges to the economy, and the play score shows on the top HUD.
TEST(StatusManagerWired, ReleaseFromTheGaugesAndScoreOnTheHud) {
    platform::Scene scene;
    auto& status = scene.CreateObject("StatusManager").AddComponent<StatusManager>();
    auto& uiObject = scene.CreateObject("UIManager");
    auto& ui = uiObject.AddComponent<UIManager>();
    // The gauges are read anew on each call, so the test can change a gauge's point and call
    // again.
    auto fromGauges = [&] {
        const platform::Vec2 g = ui.ShotGauges();
        return status.BeamStatusCalc(g.x, g.y);
    };
    EXPECT_NEAR(fromGauges(), 0.5005f, 1e-6f) << "no shot input: both gauges empty";

    ui.circleGauge = &uiObject.CreateChild("circle").AddComponent<circleGauge>();
    ui.powerGauge = &uiObject.CreateChild("power").AddComponent<powerGauge>();
    ui.TopUI = &uiObject.CreateChild("TopUI").AddComponent<TopUI>();
    ui.circleGauge->point = 0.5f;
    ui.powerGauge->point = 0.999f;
    EXPECT_NEAR(fromGauges(), status.BeamStatusCalc(0.5f, 0.999f), 1e-7f);
    // 0.96 is above the 0.95 border, and the power gauge still stands at 0.999 from before, so the
    // result is 1.15 * 0.9997.
    ui.circleGauge->point = 0.96f;
    EXPECT_NEAR(fromGauges(), 1.149655f, 1e-6f);

    // Without a tween service the count-up lands at once.
    status.ChangeCurrentScore(1200);
    EXPECT_EQ(ui.TopUI->movingTempScore, 1200);
    status.addCurrentScore(34.5);
    EXPECT_EQ(ui.TopUI->movingTempScore, 1234.5);
}

}  // namespace
