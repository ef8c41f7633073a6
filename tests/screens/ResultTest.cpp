#include <gtest/gtest.h>

#include "economy/DoubleExtensions.h"
#include "economy/StatusManager.h"
#include "platform/UiText.h"
#include "presentation/CameraManager.h"
#include "screens/LoopFixture.h"
#include "support/LogCapture.h"

namespace looptest {
namespace {

using Camera = CameraManager::CameraPattern;

class ResultScreen : public LoopFixture {};

// The loop that makes it a game: a play is paid as coins, levels come from its score, the play is
// counted and the field is back at the title, ready for the next shot.
TEST_F(ResultScreen, AWholePlayIsPaidCountedAndHandedBackToTheTitle) {
    testsupport::LogCapture log;
    Build();
    PlayToTheEnd();
    // The result waits a second of real time, slow motion or not.
    Run(0.9f);
    EXPECT_EQ(result().state(), Result::Disable);
    ASSERT_TRUE(RunUntil([&] { return result().state() == Result::In; }, 0.2f));
    EXPECT_TRUE(result().UIResult->gameObject().activeSelf());
    Run(0.5f);

    StatusManager& status = *StatusManager::instance;
    const double score = status.currentScore;
    const double pay = status.resultGetCoinCalc();
    ASSERT_GE(pay, 1.0);
    ASSERT_GT(score, status.GetLevelUpScore()) << "the play should earn a level";
    EXPECT_EQ(result().btGetCoin->text, DoubleExtensions::ToReadableString(pay));
    EXPECT_EQ(result().btDoubleGetCoin->text, DoubleExtensions::ToReadableString(pay * 3));
    EXPECT_TRUE(result().btMovie->gameObject().activeSelf());
    EXPECT_EQ(save().highScore, score);
    const double coins = save().coin;

    Press(*result().btCollect);
    EXPECT_EQ(result().state(), Result::Out);
    EXPECT_DOUBLE_EQ(save().coin, coins + pay);
    EXPECT_GT(save().level, 1);
    EXPECT_EQ(save().playCount, 3);
    EXPECT_EQ(prefs_.GetInt("playCount", 0), 3);
    EXPECT_EQ(status.currentScore, 0.0);

    ASSERT_TRUE(BackAtTheTitle());
    EXPECT_FALSE(result().UIResult->gameObject().activeSelf());
    EXPECT_TRUE(CameraManager::instance->CineCamera[static_cast<size_t>(Camera::Start)]->activeSelf());
    EXPECT_FALSE(CameraManager::instance->CineCamera[static_cast<size_t>(Camera::Result)]->activeSelf());
    EXPECT_FALSE(GameManager::instance->beamStart);
    EXPECT_EQ(GameManager::instance->planetCreateCount, 2);
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 0u);

    // And the next play starts from the title tap as the first did.
    PlayToTheEnd();
    EXPECT_EQ(state(), State::Result);
}

// Every call of collect pays and counts the play, so the buttons must be out of reach once the coins
// are on their way: a second press, a press on collect while the triple video runs, a video answer
// repeated by the plug-in or arriving at the title. Each case pays and counts exactly once.
TEST_F(ResultScreen, TheCoinsOfAPlayArePaidOnceHoweverTheButtonsArePressed) {
    enum class Case { DoublePress, CollectDuringVideo, AnswerTwice };
    for (Case c : {Case::DoublePress, Case::CollectDuringVideo, Case::AnswerTwice}) {
        SCOPED_TRACE(static_cast<int>(c));
        prefs_.DeleteAll();
        Build();
        PlayToTheResult();
        const double coins = save().coin;
        const double pay = StatusManager::instance->resultGetCoinCalc();
        double expected = coins + pay;
        switch (c) {
            case Case::DoublePress:
                Press(*result().btCollect);
                Press(*result().btCollect);
                result().ButtonResult(false);
                break;
            case Case::CollectDuringVideo:
                Press(*result().btMovie);
                ASSERT_EQ(result().state(), Result::HoldDisable);
                Press(*result().btCollect);
                EXPECT_EQ(save().coin, coins);
                ASSERT_TRUE(RunUntil([&] { return result().state() == Result::Out; }, 2.0f));
                expected = coins + pay * 3;
                break;
            case Case::AnswerTwice:
                Press(*result().btMovie);
                ASSERT_TRUE(RunUntil([&] { return result().state() == Result::Out; }, 2.0f));
                AdManager::instance->FinishedPlayingMovieAd("true");
                expected = coins + pay * 3;
                break;
        }
        EXPECT_DOUBLE_EQ(save().coin, expected);
        EXPECT_EQ(save().playCount, 3);
        ASSERT_TRUE(BackAtTheTitle());
        AdManager::instance->CheatReward(AdManager::RewardType::GameX3);
        Run(0.2f);
        EXPECT_DOUBLE_EQ(save().coin, expected);
        EXPECT_EQ(save().playCount, 3);
        game_.reset();
    }
}

}  // namespace
}  // namespace looptest
