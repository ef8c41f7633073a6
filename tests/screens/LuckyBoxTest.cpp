#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "RewardFixture.h"
#include "economy/DoubleExtensions.h"
#include "economy/RewardCoins.h"
#include "economy/StatusManager.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/SoundClip.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "presentation/AudioManager.h"
#include "presentation/OutRenderManager.h"
#include "screens/ResultUI.h"
#include "screens/SkinUI.h"

namespace rewardtest {
namespace {

using WS = LuckyBoxWindow::WindowState;

// Amounts of two or three digits keep their first digit and longer ones keep two, with zeros
// after: 567 gives 500, but 5678 gives 5600. Single digits pass unchanged, negative ones included.
TEST(RewardCoins, RoundsWithExactPowersOfTen) {
    struct Case {
        int64_t in, out;
    };
    const Case cases[] = {
        {7, 7},
        {-5, -5},
        {10, 10},
        {57, 50},
        {99, 90},
        {567, 500},
        {1000, 1000},
        {5678, 5600},
        {9999, 9900},
        {1234567890, 1200000000},
        // Past ten digits a float power of ten is no longer exact.
        {12345678901LL, 12000000000LL},
        {INT64_MAX, 9200000000000000000LL},
    };
    for (const Case& c : cases) EXPECT_EQ(RewardCoins::Round(c.in), c.out) << c.in;
}

TEST(RewardCoins, TruncatesTowardZeroAndSaturates) {
    // The price example: 500 times the float 1.3, which lies just below 1.3.
    EXPECT_EQ(RewardCoins::Truncate(500.0 * static_cast<double>(1.3f)), 649);
    EXPECT_EQ(RewardCoins::Round(RewardCoins::Truncate(500.0 * static_cast<double>(1.3f))), 600);
    EXPECT_EQ(RewardCoins::Truncate(9.9 * static_cast<double>(0.8f)), 7);
    EXPECT_EQ(RewardCoins::Truncate(-7.9), -7);
    EXPECT_EQ(RewardCoins::Truncate(1e300), INT64_MAX);
    // This is 2^63, one past INT64_MAX and also what INT64_MAX becomes as a double. A limit check
    // using > would let it through to a cast whose result is undefined.
    EXPECT_EQ(RewardCoins::Truncate(9223372036854775808.0), INT64_MAX);
    EXPECT_EQ(RewardCoins::Truncate(-1e300), INT64_MIN);
    // NaN compares false with everything, so range checks alone do not catch it; it has to come
    // out as 0.
    EXPECT_EQ(RewardCoins::Truncate(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(RewardCoins::Truncate(std::numeric_limits<float>::infinity()), INT64_MAX);
}

class LuckyBox : public RewardFixture {
protected:
    platform::SceneObject& root() { return box().gameObject(); }
    // The buttons are looked up at each call instead of being cached, so none is left pointing
    // into a window that a second Build has replaced.
    platform::UiButton* open() { return ButtonOf(root(), "OpenBoxButton"); }
    platform::UiButton* decline() { return ButtonOf(root(), "NoThanksButton"); }
    platform::UiButton* next() { return ButtonOf(root(), "ContinueButton"); }

    // Every item owned: the box can only give coins.
    void OwnEverything() {
        save().GetAllItem(true);
        // The draw lists were made at start; nothing is left in them now.
        box().SkinUI->LuckyBoxSkinList.clear();
        box().SkinUI->LuckyBoxActionList.clear();
    }
    // A price of exactly `price` at the average level, and a multiplier that is always `m`.
    void PriceAndMultiplier(double price, float m) {
        StatusManager::instance->bonusPrice = nullptr;
        StatusManager::instance->economy.basePrice = price;
        box().CoinRandomPercent = {m, m, m};
    }
    void OpenWindow() {
        // Every closing hands over to the result screen; the next visit comes once that has gone.
        if (ResultUI* result = UIManager::instance->ResultUI;
            result && result->UIResult && result->UIResult->gameObject().activeSelf()) {
            result->UIResultChange(ResultUI::UIResultState::Out);
            Run(1.1f);
        }
        box().WindowChange(WS::In);
        ASSERT_TRUE(RunUntil([&] { return Offered(open()); }, 1.5f));
    }
};

TEST_F(LuckyBox, AVideoOpensTheBoxAndContinuePaysTheCoinPrizeOnce) {
    Build();
    OwnEverything();
    // 500 times the float 1.3 is just under 650, truncates to 649 and rounds to the 600 coins
    // expected below.
    PriceAndMultiplier(500.0, 1.3f);
    int closes = 0;
    auto token = LuckyBoxWindow::OnLuckyBoxClose.Subscribe([&] { ++closes; });
    OpenWindow();
    EXPECT_TRUE(OutRenderManager::instance->LuckyBox->activeSelf());
    EXPECT_EQ(box().LuckyBoxAnimator->GetInteger("No"),
              static_cast<int>(LuckyBoxWindow::LuckyBoxState::Close));

    Tap(open());
    EXPECT_EQ(box().windowState(), WS::HoldDisable);
    EXPECT_FALSE(Offered(open())) << "a second press would ask for a second video";
    ASSERT_TRUE(RunUntil([&] { return box().windowState() == WS::OpenBox; }, 2.0f));
    EXPECT_EQ(box().LuckyBoxAnimator->GetInteger("No"),
              static_cast<int>(LuckyBoxWindow::LuckyBoxState::Open));
    EXPECT_DOUBLE_EQ(box().rewardCoin, 600.0);
    EXPECT_EQ(box().coinNum->text, DoubleExtensions::ToReadableString(600.0));
    // Pattern 0 is a coin prize; 1 is a skin and 2 an action.
    EXPECT_EQ(box().GetPatternNo(), 0);
    Run(0.5f);
    EXPECT_TRUE(Playing(AudioManager::SE::Roll));
    Run(1.35f);  // past the 1.8 s of rolling
    EXPECT_FALSE(Playing(AudioManager::SE::Roll));
    EXPECT_TRUE(Playing(AudioManager::SE::Open1));
    EXPECT_TRUE(Playing(AudioManager::SE::Open2));

    ASSERT_TRUE(RunUntil([&] { return Offered(next()); }, 1.0f));
    const double before = save().coin;
    platform::UiButton* cont = next();
    // Two direct clicks, a touch and a call of the handler all follow the first press; together
    // they may pay 600 once and raise one close event.
    cont->Click();
    cont->Click();
    Tap(cont);
    box().ContinueButton();
    EXPECT_DOUBLE_EQ(save().coin, before + 600.0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(box().windowState(), WS::OutGet);
    Run(0.5f);
    EXPECT_FALSE(root().activeSelf());
}

TEST_F(LuckyBox, AFailedVideoHoldsTheClosedBoxUntilAnotherLoads) {
    Build(VideoMode::Failing);
    OpenWindow();
    Tap(open());
    // Waits for any state other than HoldDisable, so the check after it shows which state a failed
    // video leads to.
    ASSERT_TRUE(RunUntil([&] { return box().windowState() != WS::HoldDisable; }, 2.0f));
    // The next video is still loading: the offer waits for it.
    EXPECT_EQ(box().windowState(), WS::AfterRewardDisable);
    EXPECT_FALSE(Offered(open()));
    EXPECT_TRUE(Offered(decline()));
    ASSERT_TRUE(RunUntil([&] { return box().windowState() == WS::Hold; }, 1.0f));
    Run(0.1f);
    EXPECT_TRUE(Offered(open()));
    EXPECT_EQ(box().LuckyBoxAnimator->GetInteger("No"),
              static_cast<int>(LuckyBoxWindow::LuckyBoxState::Close));
    // A failed video is no opening: the gauge stays at its starting 50.
    EXPECT_EQ(save().luckyCurrentPercent, 50);

    int closes = 0;
    auto token = LuckyBoxWindow::OnLuckyBoxClose.Subscribe([&] { ++closes; });
    const double coins = save().coin;
    Tap(decline());
    // A second refusal, straight to the handler, must not raise the close event again.
    box().NoThanksButton();
    EXPECT_EQ(closes, 1);
    EXPECT_DOUBLE_EQ(save().coin, coins);
}

// The plug-in may answer a video twice. Only the answer to the video the window asked for counts: a
// failure after the success must neither put the closed box and its open button up again (a second
// video would draw a second prize) nor offer the decline that would drop the coins on show.
TEST_F(LuckyBox, AFailureAnsweredAfterTheOpeningChangesNothing) {
    Build();
    OwnEverything();
    PriceAndMultiplier(500.0, 1.3f);
    OpenWindow();
    const double before = save().coin;
    Tap(open());
    ASSERT_TRUE(RunUntil([&] { return box().windowState() == WS::OpenBox; }, 2.0f));
    PluginAnswers("false");
    Run(0.3f);
    EXPECT_EQ(box().windowState(), WS::OpenBox);
    EXPECT_FALSE(Offered(open()));
    EXPECT_FALSE(Offered(decline()));
    EXPECT_EQ(save().luckyCurrentPercent, 75) << "one draw only";
    ASSERT_TRUE(RunUntil([&] { return Offered(next()); }, 3.0f));
    Tap(next());
    EXPECT_DOUBLE_EQ(save().coin, before + 600.0);
}

// The coins on show are the player's from the moment the box opens: a crash before Continue pays
// them at the next start, and no later start pays them again; Continue pays them and settles the
// debt in the same step.
TEST_F(LuckyBox, ACoinPrizeOnShowSurvivesACrashAndIsPaidOnce) {
    Build();
    const double before = save().coin;
    for (const bool continued : {false, true}) {
        SCOPED_TRACE(continued ? "continued" : "crashed before Continue");
        OwnEverything();
        PriceAndMultiplier(500.0, 1.3f);
        OpenWindow();
        Tap(open());
        ASSERT_TRUE(RunUntil([&] { return box().windowState() == WS::OpenBox; }, 2.0f));
        if (continued) {
            ASSERT_TRUE(RunUntil([&] { return Offered(next()); }, 3.0f));
            Tap(next());
        }
        const double paid = before + (continued ? 1200.0 : 600.0);
        CrashAndRestart();
        EXPECT_DOUBLE_EQ(save().coin, paid);
        CrashAndRestart();
        EXPECT_DOUBLE_EQ(save().coin, paid);
        EXPECT_FALSE(prefs.HasKey("owedCoin"));
    }
    EXPECT_EQ(save().luckyCurrentPercent, 100);
}

TEST_F(LuckyBox, TheGaugeCountsUpAndIsKeptAcrossARestart) {
    Build();
    OwnEverything();
    save().SaveLuckyPercent(50, 75);
    Build();  // a new run reads the pair
    EXPECT_EQ(box().beforePercent, 50);
    EXPECT_EQ(box().nextPercent, 75);
    // At 75 percent an item could still be drawn and would reset the gauge. With nothing left to
    // win the prize is coins, so the pair moves on from 50 and 75 to 75 and 100.
    OwnEverything();
    OpenWindow();
    Run(2.5f);
    EXPECT_EQ(box().txtPercent->text, "75%");
    EXPECT_FLOAT_EQ(box().actionGauge->fillAmount(), 0.75f);
    Tap(open());
    ASSERT_TRUE(RunUntil([&] { return box().windowState() == WS::OpenBox; }, 2.0f));
    EXPECT_EQ(save().luckyBeforePercent, 75);
    EXPECT_EQ(save().luckyCurrentPercent, 100);

    Build();
    EXPECT_EQ(box().beforePercent, 75);
    EXPECT_EQ(box().nextPercent, 100);
    // Opened without OpenWindow, which waits for the button while the gauge is already counting;
    // one frame is enough to see the starting value.
    box().WindowChange(WS::In);
    Frame();
    EXPECT_EQ(box().txtPercent->text, "75%") << "the gauge starts where the last coin prize left it";
    Run(2.5f);
    EXPECT_EQ(box().txtPercent->text, "100%");
}

TEST_F(LuckyBox, ACertainItemIsAMissingOneAndResetsTheGauge) {
    Build();
    SkinUI& items = *box().SkinUI;
    const size_t missing = items.LuckyBoxSkinList.size() + items.LuckyBoxActionList.size();
    // Three visits take one item each, so at least three must be missing.
    ASSERT_GT(missing, 2u);
    std::set<std::pair<int, int>> won;
    for (int visit = 0; visit < 3; ++visit) {
        // Set anew on each visit because the win before it put the gauge back to 50; 100 makes an
        // item certain.
        box().nextPercent = 100;
        OpenWindow();
        Tap(open());
        ASSERT_TRUE(RunUntil([&] { return box().windowState() == WS::OpenBox; }, 2.0f));
        const int kind = box().GetPatternNo();
        ASSERT_TRUE(kind == 1 || kind == 2);
        const int no = box().GetNo();
        // The item is already owned once the box is open, before the player continues.
        EXPECT_TRUE(kind == 1 ? save().GetSkinFlg(no) : save().GetActionFlg(no));
        // Skins and actions are numbered separately, so the kind is part of the key; a repeated
        // pair makes insert return false.
        EXPECT_TRUE(won.insert({kind, no}).second) << "won twice";
        EXPECT_EQ(save().luckyCurrentPercent, 50);
        EXPECT_EQ(save().luckyBeforePercent, 50);
        ASSERT_TRUE(RunUntil([&] { return Offered(next()); }, 3.0f));
        const double coins = save().coin;
        Tap(next());
        EXPECT_DOUBLE_EQ(save().coin, coins) << "an item pays no coins";
        Run(0.5f);
    }
    EXPECT_EQ(items.LuckyBoxSkinList.size() + items.LuckyBoxActionList.size(), missing - 3);
}

TEST_F(LuckyBox, WithNothingMissingEveryOpeningIsCoinsAndTheGaugeStaysFull) {
    Build();
    OwnEverything();
    box().nextPercent = 100;
    box().beforePercent = 100;
    OpenWindow();
    Tap(open());
    ASSERT_TRUE(RunUntil([&] { return box().windowState() == WS::OpenBox; }, 2.0f));
    EXPECT_EQ(box().GetPatternNo(), 0);
    EXPECT_GT(box().rewardCoin, 0.0);
    // A coin prize normally raises the gauge, but it stops at 100.
    EXPECT_EQ(save().luckyCurrentPercent, 100);
    EXPECT_TRUE(box().coinImage->gameObject().activeSelf());
    EXPECT_FALSE(box().skinImage->gameObject().activeSelf());
}

// An item draw that wants the kind with nothing left gives the other kind.
TEST_F(LuckyBox, AnItemOfAnEmptyKindBecomesTheOther) {
    Build();
    SkinUI& items = *box().SkinUI;
    // Copies, because each case empties one list and a win takes an item out of the other; both
    // are put back before the next case.
    const std::vector<int> skins = items.LuckyBoxSkinList, actions = items.LuckyBoxActionList;
    struct Case {
        int skinPercent;  // -1: every draw wants an action; 100: every draw wants a skin
        bool emptySkins;
        int pattern;
    };
    // The first case wants an action with none left and gets a skin, pattern 1; the second wants a
    // skin with none left and gets an action, pattern 2.
    for (const Case c : {Case{-1, false, 1}, Case{100, true, 2}}) {
        items.LuckyBoxSkinList = skins;
        items.LuckyBoxActionList = actions;
        if (c.emptySkins)
            items.LuckyBoxSkinList.clear();
        else
            items.LuckyBoxActionList.clear();
        box().SkinPercent = c.skinPercent;
        box().nextPercent = 100;
        // Draws the prize directly, with no window or video; the full gauge set above makes it an
        // item draw.
        box().SetImage();
        EXPECT_EQ(box().GetPatternNo(), c.pattern) << c.skinPercent;
    }
}

}  // namespace
}  // namespace rewardtest
