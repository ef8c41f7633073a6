#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/DoubleExtensions.h"
#include "economy/StatusManager.h"
#include "platform/ui/UiText.h"
#include "presentation/CameraManager.h"
#include "screens/BestItemGetWindow.h"
#include "screens/ChestRoomItem.h"
#include "screens/ChestRoomWindow.h"
#include "screens/GoChestRoomWindow.h"
#include "screens/LevelUI.h"
#include "screens/LoopFixture.h"
#include "screens/LuckyBoxWindow.h"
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

    // The level gained brings the collection screen up on its level-up panel.
    ASSERT_TRUE(RunUntil([&] { return state() == State::Skin; }, 2.0f));
    EXPECT_EQ(ui().SkinUI->SkinUIAnimator->GetInteger("No"), static_cast<int>(SkinUI::UISkinState::levelUp));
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

// The level a play gains shows on the top bar as soon as the play is collected, with its bonuses,
// not only once the next play ends.
TEST_F(ResultScreen, TheTopBarShowsTheLevelGainedAtOnce) {
    Build();
    PlayToTheResult();
    const LevelUI& bar = *ui().LevelUI;
    EXPECT_EQ(bar.levelNo->text, "1");
    const std::string strength = bar.strengthPercent->text;
    Press(*result().btCollect);
    ASSERT_GT(save().level, 1);
    EXPECT_EQ(bar.levelNo->text, std::to_string(save().level));
    const StatusManager& status = *StatusManager::instance;
    EXPECT_EQ(bar.strengthPercent->text,
              LevelUI::PercentText(status.GetLevelStatusPersent(StatusManager::LevelStatus::strength)));
    EXPECT_EQ(bar.earningsPercent->text,
              LevelUI::PercentText(status.GetLevelStatusPersent(StatusManager::LevelStatus::earnings)));
    EXPECT_NE(bar.strengthPercent->text, strength);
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

namespace looptest {
namespace {

class ResultVideos : public LoopFixture {};

// The triple button with a video that pays, one that fails and none at all: only a paying video
// triples; a failed one leaves the single amount to collect, and no video hides the offer.
TEST_F(ResultVideos, OnlyAVideoThatPaysTriplesTheCoins) {
    for (Video mode : {Video::Ready, Video::Failing, Video::Absent}) {
        SCOPED_TRACE(static_cast<int>(mode));
        prefs_.DeleteAll();
        plugin_.video = mode;
        Build();
        PlayToTheResult();
        const double coins = save().coin;
        const double pay = StatusManager::instance->resultGetCoinCalc();
        EXPECT_EQ(result().btMovie->gameObject().activeSelf(), mode != Video::Absent);
        if (mode == Video::Absent) {
            Press(*result().btCollect);
            EXPECT_DOUBLE_EQ(save().coin, coins + pay);
        } else {
            Press(*result().btMovie);
            ASSERT_EQ(result().state(), Result::HoldDisable);
            if (mode == Video::Ready) {
                ASSERT_TRUE(RunUntil([&] { return result().state() == Result::Out; }, 2.0f));
                EXPECT_DOUBLE_EQ(save().coin, coins + pay * 3);
            } else {
                // The failed video holds the offer until the next one has loaded.
                ASSERT_TRUE(RunUntil([&] { return result().state() != Result::HoldDisable; }, 2.0f));
                EXPECT_EQ(save().coin, coins);
                ASSERT_TRUE(RunUntil([&] { return result().state() == Result::Hold; }, 2.0f));
                EXPECT_TRUE(result().btMovie->IsInteractable());
                Press(*result().btCollect);
                EXPECT_DOUBLE_EQ(save().coin, coins + pay);
            }
        }
        EXPECT_EQ(save().playCount, 3);
        EXPECT_TRUE(BackAtTheTitle());
        game_.reset();
    }
}

// With an interstitial due, the field, the camera and the title wait for it to close; a close of
// another kind changes nothing.
TEST_F(ResultVideos, AnInterstitialHoldsTheReturnToTheTitleUntilItCloses) {
    plugin_.interstitialFirstPlay = 3;
    plugin_.interstitialEvery = 3;
    Build();
    PlayToTheResult();
    const int targets = GameManager::instance->planetCreateCount;
    Press(*result().btCollect);
    auto cameraOn = [](Camera c) {
        return CameraManager::instance->CineCamera[static_cast<size_t>(c)]->activeSelf();
    };
    ASSERT_TRUE(
        RunUntil([&] { return plugin().overlay().kind != DesktopCommonPlugin::Overlay::Kind::None; }, 1.5f));
    AdManager::InterAdClose.Raise(AdManager::InterstitialType::None);
    Run(0.2f);
    EXPECT_EQ(state(), State::Result);
    EXPECT_TRUE(cameraOn(Camera::Result));
    EXPECT_EQ(GameManager::instance->planetCreateCount, targets) << "the field was reset under the ad";

    ASSERT_TRUE(
        RunUntil([&] { return plugin().overlay().kind == DesktopCommonPlugin::Overlay::Kind::None; }, 2.0f));
    Frame();
    EXPECT_TRUE(cameraOn(Camera::Start));
    EXPECT_EQ(GameManager::instance->planetCreateCount, 2);
    ASSERT_TRUE(BackAtTheTitle(1.0f));
    EXPECT_EQ(save().playCount, 3);
}

// From a fresh save: the first two results advance neither counter; then a key comes on the third
// counted result after the last one (the limit rising with the keys held), the lucky box on every
// fifth counted result, and the third key opens the chest room instead of checking the box.
TEST_F(ResultVideos, KeysAndLuckyBoxesArePacedByTheCountedResults) {
    prefs_.SetInt("playCount", 0);
    Build(false);
    ChestRoomWindow& room = *ui().ChestRoomWindow;
    LuckyBoxWindow& box = *ui().LuckyBoxWindow;
    auto button = [](platform::Component& window, const char* name) -> platform::UiButton* {
        platform::SceneObject* o = window.gameObject().FindChild(name);
        return o ? o->GetComponent<platform::UiButton>() : nullptr;
    };
    auto offered = [](const platform::UiButton* b) {
        return b && b->gameObject().activeInHierarchy() && b->IsInteractable();
    };
    std::vector<std::string> seen;
    for (int r = 1; r <= 14; ++r) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(RunUntil([&] { return state() == State::Title && !result().collecting(); }, 5.0f));
        StateManager::instance->ChangeState(State::Result);
        GameManager::OnResultCheck.Raise();
        std::string what;
        // Answer every window as a player would until the result screen is up.
        for (int step = 0; step < 3000 && result().state() != Result::In; ++step) {
            if (room.keyGetAnimation->activeSelf() && what.find('K') == std::string::npos) what += 'K';
            if (room.BestItemGetWindow && offered(button(*room.BestItemGetWindow, "OKButton"))) {
                Press(*button(*room.BestItemGetWindow, "OKButton"));
            } else if (room.windowState() == ChestRoomWindow::WindowState::In && room.keyCount > 0) {
                if (what.find('R') == std::string::npos) what += 'R';
                for (::ChestRoomItem* chest : room.ChestRoomItem) {
                    if (offered(chest->openButton)) {
                        Press(*chest->openButton);
                        break;
                    }
                }
                Run(0.5f);
            } else if (offered(button(room, "NoThanksButton"))) {
                Press(*button(room, "NoThanksButton"));
            } else if (offered(button(room, "NextButton"))) {
                Press(*button(room, "NextButton"));
            } else if (room.GoChestRoomWindow &&
                       offered(button(*room.GoChestRoomWindow, "ChestRoomButton"))) {
                Press(*button(*room.GoChestRoomWindow, "ChestRoomButton"));
            } else if (offered(button(box, "NoThanksButton"))) {
                what += 'B';
                Press(*button(box, "NoThanksButton"));
            } else {
                Frame();
            }
        }
        ASSERT_EQ(result().state(), Result::In);
        seen.push_back(what);
        Run(0.3f);
        Press(*result().btCollect);
    }
    const std::vector<std::string> expected = {"", "", "", "", "K", "", "B", "", "K", "", "", "B", "", "KR"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(save().keyCount, 0);
    EXPECT_EQ(save().playCount, 14);
}

}  // namespace
}  // namespace looptest
