#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "RewardFixture.h"
#include "economy/DoubleExtensions.h"
#include "economy/StatusManager.h"
#include "platform/core/SceneNode.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiToggle.h"
#include "play/StateManager.h"
#include "presentation/OutRenderManager.h"
#include "save/SaveTransfer.h"
#include "screens/BestItemGetWindow.h"
#include "screens/ChestRoomItem.h"
#include "screens/ChestRoomModel.h"
#include "screens/GoChestRoomWindow.h"
#include "screens/ResultUI.h"
#include "screens/SkinUI.h"
#include "screens/TopUI.h"

namespace rewardtest {
namespace {

using UB = ChestRoomWindow::UnderBtState;

class ChestRoom : public RewardFixture {
protected:
    GoChestRoomWindow& entry() { return *room().GoChestRoomWindow; }
    BestItemGetWindow& best() { return *room().BestItemGetWindow; }
    platform::UiButton* bar(const std::string& name) { return ButtonOf(room().gameObject(), name); }

    // Three keys held and the entry window entered: the room opens a second later.
    void EnterWithThreeKeys() {
        save().SetKeyCount(3);
        entry().WindowChange(GoChestRoomWindow::WindowState::In);
        Frame();
        Tap(ButtonOf(entry().gameObject(), "ChestRoomButton"));  // before the keys have settled
        ASSERT_TRUE(RunUntil([&] { return room().windowState() == ChestRoomWindow::WindowState::In; }, 1.2f));
        ASSERT_TRUE(
            RunUntil([&] { return room().underBtState() == UB::DisableToKeys && Offered(Chest(8)); }, 1.0f));
    }
    platform::UiButton* Chest(int i) { return room().ChestRoomItem[static_cast<size_t>(i)]->openButton; }
    // Opens a chest by touch, and closes the best-item window if it comes up.
    void OpenChest(int i) {
        Tap(Chest(i));
        Run(0.5f);  // coins reach the store 0.4 s after the reveal
        if (RunUntil([&] { return best().windowState() == BestItemGetWindow::WindowState::In; }, 1.0f)) {
            ++bestShown_;
            Run(0.1f);
            Tap(ButtonOf(best().gameObject(), "OKButton"));
        }
        Run(0.4f);
    }
    // The chests whose prize on show is the best reward.
    int BestRevealed() {
        int n = 0;
        for (const ChestRoomItem* item : room().ChestRoomItem) {
            if (item->skinImage->gameObject().activeSelf() || item->actionImage->gameObject().activeSelf() ||
                item->coinLargeImage->gameObject().activeSelf()) {
                ++n;
            }
        }
        return n;
    }

    // The bar's state on screen, the ones its animation reaches by itself included.
    UB Bar() { return static_cast<UB>(room().UnderBtAnimator->currentState()); }

    int bestShown_ = 0;
};

TEST_F(ChestRoom, AKeyFliesToItsSlotAndTheThirdOpensTheEntryWindow) {
    Build();
    int landed = 0, third = 0;
    room().onKeyLanded = [&] { ++landed; };
    room().onThirdKey = [&] { ++third; };
    save().SetKeyCount(1);
    room().ActiveKeyGetAnimation(0);
    EXPECT_TRUE(room().keyGetAnimation->activeSelf());
    Run(1.45f);
    EXPECT_NEAR(room().keyMove->position().x, room().GetTopKeyPosition(0).x, 0.5f);
    EXPECT_NEAR(room().keyMove->position().y, room().GetTopKeyPosition(0).y, 0.5f);
    EXPECT_TRUE(room().topUIKeyToggle[0]->interactable);
    EXPECT_FALSE(room().topUIKeyToggle[1]->interactable);
    Run(0.2f);
    EXPECT_FALSE(room().keyGetAnimation->activeSelf());
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(entry().windowState(), GoChestRoomWindow::WindowState::Disable);

    // An award with three held (a saved count above three reads as three) lands in the third slot.
    save().SetKeyCount(3);
    room().ActiveKeyGetAnimation(3);
    Run(1.45f);
    EXPECT_NEAR(room().keyMove->position().x, room().GetTopKeyPosition(2).x, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return entry().windowState() == GoChestRoomWindow::WindowState::In; }, 0.3f));
    EXPECT_EQ(third, 1);
    EXPECT_EQ(landed, 1);
    // The keys start where the HUD showed them, and the HUD's slots go at that moment.
    EXPECT_FALSE(room().TopKeyRoot->activeSelf());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(entry().keyTransform[static_cast<size_t>(i)]->position().x, room().GetTopKeyPosition(i).x,
                    0.01f);
        EXPECT_NEAR(entry().keyTransform[static_cast<size_t>(i)]->position().y, room().GetTopKeyPosition(i).y,
                    0.01f);
    }
    Run(2.0f);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(entry().keyTransform[i]->position().x, entry().defaultPosition[i]->position().x, 0.5f);
    }
}

TEST_F(ChestRoom, NineChestsOpenWithThreeKeysAndTwoVideosAndTheBestRewardComesOnce) {
    Build();
    int closes = 0, closed = 0;
    auto token = ChestRoomWindow::OnChestRoomClose.Subscribe([&] { ++closes; });
    room().onClosed = [&] { ++closed; };
    EnterWithThreeKeys();
    EXPECT_EQ(save().keyCount, 0) << "the held keys are spent on entering";
    EXPECT_EQ(UIManager::instance->TopUI->TopUIMoveAnimator->GetInteger("No"),
              static_cast<int>(TopUI::MoveState::Skin));
    EXPECT_TRUE(OutRenderManager::instance->ChestRoom->activeSelf());
    ASSERT_NE(room().BestRewardItemType, ChestRoomWindow::ItemType::Coin) << "a fresh save misses items";

    const double coinsBefore = save().coin;
    const int64_t coinPrizes = std::accumulate(room().BoxCoin.begin(), room().BoxCoin.end(), int64_t{0});
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 3; ++k) OpenChest(round * 3 + k);
        if (round < 2) {
            EXPECT_EQ(Bar(), UB::Movie) << "keys spent, chests left, a video ready";
            // An opened chest stays shut to a second key.
            Tap(Chest(round * 3));
            EXPECT_EQ(room().boxItems.size(), static_cast<size_t>(6 - round * 3));
            Tap(bar("MovieButton"));
            EXPECT_EQ(room().underBtState(), UB::MovieHold);
            ASSERT_TRUE(RunUntil([&] { return Bar() == UB::Keys; }, 2.0f));
            EXPECT_EQ(room().keyCount, 3);
        }
    }
    EXPECT_EQ(Bar(), UB::End) << "the ninth chest ends the visit, with no video offer";
    EXPECT_TRUE(room().boxItems.empty());
    EXPECT_EQ(BestRevealed(), 1);
    EXPECT_EQ(bestShown_, 1);
    const int pattern = room().GetPatternNo();
    ASSERT_TRUE(pattern == 1 || pattern == 2);
    const int id = room().GetBestRewardItemId();
    EXPECT_TRUE(pattern == 1 ? save().GetSkinFlg(id) : save().GetActionFlg(id));
    const auto& left = pattern == 1 ? room().SkinUI->ChestRoomSkinList : room().SkinUI->ChestRoomActionList;
    EXPECT_EQ(std::count(left.begin(), left.end(), id), 0);
    EXPECT_DOUBLE_EQ(save().coin, coinsBefore + static_cast<double>(coinPrizes));

    Tap(bar("NextButton"));
    room().NextButton();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(room().TopKeyRoot->activeSelf());
    EXPECT_EQ(UIManager::instance->TopUI->TopUIMoveAnimator->GetInteger("No"),
              static_cast<int>(TopUI::MoveState::Title));
}

// A coin chest shows its sum at once and pays it with its sounds 0.4 s later: the large sum with
// Open2 beside Open1, the small and medium ones with Open1 alone.
TEST_F(ChestRoom, ACoinChestPaysAndSoundsAFractionAfterItsReveal) {
    using Level = ChestRoomWindow::CoinLevel;
    Build();
    EnterWithThreeKeys();
    Run(1.0f);  // the entrance sounds are over
    int chest = 0;
    for (const Level level : {Level::Small, Level::Medium, Level::Large}) {
        SCOPED_TRACE(static_cast<int>(level));
        ChestRoomItem& item = *room().ChestRoomItem[static_cast<size_t>(chest++)];
        const double before = save().coin;
        item.openCoin(1234, level);
        EXPECT_EQ(item.coinNumTxt->text, DoubleExtensions::ToReadableString(1234.0));
        EXPECT_TRUE(item.coinNumTxt->gameObject().activeSelf());
        EXPECT_EQ(item.coinLargeImage->gameObject().activeSelf(), level == Level::Large);
        EXPECT_EQ(item.coinMediumImage->gameObject().activeSelf(), level == Level::Medium);
        EXPECT_EQ(item.coinSmallImage->gameObject().activeSelf(), level == Level::Small);
        EXPECT_FALSE(item.openButton->IsInteractable());
        Run(0.3f);
        EXPECT_DOUBLE_EQ(save().coin, before) << "not at the tap";
        EXPECT_FALSE(Playing(AudioManager::SE::Open1));
        Run(0.15f);
        EXPECT_DOUBLE_EQ(save().coin, before + 1234.0);
        EXPECT_TRUE(Playing(AudioManager::SE::Open1));
        EXPECT_EQ(Playing(AudioManager::SE::Open2), level == Level::Large);
        item.openCoin(1234, level);
        Run(0.5f);
        EXPECT_DOUBLE_EQ(save().coin, before + 1234.0) << "an opened chest pays once";
        Run(1.5f);  // quiet again before the next
    }
}

// The chests come in one after another, a tenth of a second apart: the ninth 0.8 s after the room.
TEST_F(ChestRoom, TheNineChestsComeInOneAfterAnother) {
    Build();
    save().SetKeyCount(3);
    entry().WindowChange(GoChestRoomWindow::WindowState::In);
    Frame();
    Tap(ButtonOf(entry().gameObject(), "ChestRoomButton"));
    ASSERT_TRUE(RunUntil([&] { return room().windowState() == ChestRoomWindow::WindowState::In; }, 1.2f));
    const auto& chests = room().ChestRoomModel->ChestAnimator;
    auto in = [&](size_t i) {
        return chests[i]->GetInteger("No") == static_cast<int>(ChestRoomModel::ChestAnim::In);
    };
    EXPECT_TRUE(in(0));
    Run(0.75f);
    EXPECT_TRUE(in(7));
    EXPECT_FALSE(in(8));
    Run(0.1f);
    EXPECT_TRUE(in(8));
}

// Leaving the room before the best reward's notice is due drops the notice: it would come up over
// the result. The item is owned and waits for the collection screen all the same.
TEST_F(ChestRoom, LeavingAtOnceDropsTheBestRewardNoticeButKeepsTheItem) {
    Build();
    EnterWithThreeKeys();
    ASSERT_NE(room().BestRewardItemType, ChestRoomWindow::ItemType::Coin);
    room().boxItems = {ChestRoomWindow::BoxItemList::BestReward};  // the last prize left is the best
    Tap(Chest(4));
    ASSERT_TRUE(RunUntil([&] { return Offered(bar("NextButton")); }, 1.0f));
    Run(0.3f);
    Tap(bar("NextButton"));
    ASSERT_EQ(room().windowState(), ChestRoomWindow::WindowState::Out);
    Run(1.5f);
    EXPECT_NE(best().windowState(), BestItemGetWindow::WindowState::In);
    const int pattern = room().GetPatternNo();
    ASSERT_TRUE(pattern == 1 || pattern == 2);
    const int id = room().GetBestRewardItemId();
    EXPECT_TRUE(pattern == 1 ? save().GetSkinFlg(id) : save().GetActionFlg(id));
}

TEST_F(ChestRoom, WithNothingMissingTheBestRewardIsTheLargeCoinSum) {
    Build(VideoMode::Absent);
    save().GetAllItem(true);
    // Owned before the lists were drawn up at start: none is left to win.
    room().SkinUI->ChestRoomSkinList.clear();
    room().SkinUI->ChestRoomActionList.clear();
    StatusManager::instance->bonusPrice = nullptr;
    StatusManager::instance->economy.basePrice = 1000.0;
    EnterWithThreeKeys();
    EXPECT_EQ(room().BestRewardItemType, ChestRoomWindow::ItemType::Coin);
    EXPECT_EQ(room().BestRewardCoinNum, 1000);
    EXPECT_EQ(room().coinNum->text, DoubleExtensions::ToReadableString(1000.0));
    EXPECT_EQ(room().BoxCoin[7], 300) << "37.5 % of 1,000 is 375, rounded down to its first digit";
    for (int i = 0; i < 3; ++i) OpenChest(i);
    EXPECT_EQ(room().underBtState(), UB::MovieDisable) << "no video: the offer waits";
    EXPECT_TRUE(Offered(bar("NoThanksButton")));
    EXPECT_FALSE(Offered(bar("MovieButton")));
    Tap(bar("NoThanksButton"));
    EXPECT_EQ(room().windowState(), ChestRoomWindow::WindowState::Out);
}

TEST_F(ChestRoom, AFailedVideoOffersTheKeysAgain) {
    Build(VideoMode::Failing);
    EnterWithThreeKeys();
    for (int i = 0; i < 3; ++i) OpenChest(i);
    ASSERT_TRUE(Offered(bar("MovieButton")));
    Tap(bar("MovieButton"));
    ASSERT_TRUE(RunUntil([&] { return room().underBtState() != UB::MovieHold; }, 2.0f));
    EXPECT_EQ(room().underBtState(), UB::MovieDisable);
    EXPECT_EQ(room().keyCount, 0);
    ASSERT_TRUE(RunUntil([&] { return room().underBtState() == UB::Movie; }, 1.0f));
    Frame();
    EXPECT_TRUE(Offered(bar("MovieButton")));
}

// The plug-in may send a failure nobody waits for. While keys are left it must not put the video
// offer up: its next video would fill the keys up to three again.
TEST_F(ChestRoom, AStrayFailedAnswerWhileKeysAreLeftOffersNoVideo) {
    Build();
    EnterWithThreeKeys();
    for (int i = 0; i < 3; ++i) OpenChest(i);
    Tap(bar("MovieButton"));
    ASSERT_TRUE(RunUntil([&] { return Bar() == UB::Keys; }, 2.0f));
    OpenChest(3);
    ASSERT_EQ(room().keyCount, 2);
    PluginAnswers("false");
    Run(0.5f);
    EXPECT_EQ(Bar(), UB::Keys);
    EXPECT_FALSE(Offered(bar("MovieButton")));
    EXPECT_EQ(room().keyCount, 2);
}

// The top bar's key slots show the keys the save holds from the start, not only once the next key
// lands.
TEST_F(ChestRoom, TheKeySlotsShowTheSavedKeysAtStart) {
    for (const int keys : {1, 2}) {
        SCOPED_TRACE(keys);
        prefs.SetInt("keyCount", keys);
        prefs.Save();
        Build();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(room().topUIKeyToggle[static_cast<size_t>(i)]->interactable, i < keys) << i;
        }
    }
}

// The keys are spent on entering, so the visit they bought is kept instead. A crash inside the room
// reopens it at the next start with the keys and prizes that were left and the chests already
// opened shut; a chest's coins that had not reached the total yet are paid. Leaving it then goes
// back to the title with no result to bring in, and nothing is owed after.
TEST_F(ChestRoom, ACrashInsideTheRoomReopensWhatWasLeftAtTheNextStart) {
    Build();
    EnterWithThreeKeys();
    OpenChest(0);
    const double paid = save().coin;
    const std::vector<ChestRoomWindow::BoxItemList> before = room().boxItems;
    Tap(Chest(1));  // its coins are on show, due 0.4 s later
    std::vector<ChestRoomWindow::BoxItemList> left = room().boxItems;
    ChestRoomWindow::BoxItemList drawn{};
    for (auto i : before) {
        if (std::find(left.begin(), left.end(), i) == left.end()) drawn = i;
    }
    const bool item = drawn == ChestRoomWindow::BoxItemList::BestReward &&
                      room().BestRewardItemType != ChestRoomWindow::ItemType::Coin;
    const double owed = drawn != ChestRoomWindow::BoxItemList::BestReward
                            ? static_cast<double>(room().BoxCoin[static_cast<size_t>(drawn) - 1])
                        : item ? 0.0
                               : static_cast<double>(room().BestRewardCoinNum);
    const auto best = std::make_pair(room().BestRewardItemType, room().BestRewardItemId);
    // The save as it stands goes out to a file and comes back as a whole.
    std::string error;
    EXPECT_TRUE(SaveTransfer::FromJson(SaveTransfer::ToJson(prefs), error)) << error;

    CrashAndRestart();
    EXPECT_DOUBLE_EQ(save().coin, paid + owed);
    ASSERT_TRUE(RunUntil([&] { return room().windowState() == ChestRoomWindow::WindowState::In; }, 1.0f));
    ASSERT_TRUE(RunUntil([&] { return Bar() == UB::Keys; }, 1.5f));
    EXPECT_EQ(room().keyCount, 1);
    EXPECT_EQ(room().boxItems, left);
    if (!item) {
        EXPECT_EQ(std::make_pair(room().BestRewardItemType, room().BestRewardItemId), best);
    }
    EXPECT_EQ(save().keyCount, 0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(room().ChestRoomItem[static_cast<size_t>(i)]->opened(), i < 2) << i;
    Tap(Chest(0));
    EXPECT_EQ(room().keyCount, 1) << "an opened chest stays shut";

    OpenChest(2);
    ASSERT_TRUE(RunUntil([&] { return Offered(bar("NoThanksButton")); }, 1.0f));
    const double total = save().coin;
    Tap(bar("NoThanksButton"));
    EXPECT_EQ(room().windowState(), ChestRoomWindow::WindowState::Out);
    Run(1.5f);
    EXPECT_EQ(StateManager::instance->GetCurrentState(), StateManager::gameState::Title);
    EXPECT_FALSE(UIManager::instance->ResultUI->UIResult->gameObject().activeSelf())
        << "no result to collect";
    EXPECT_EQ(UIManager::instance->TopUI->TopUIMoveAnimator->GetInteger("No"),
              static_cast<int>(TopUI::MoveState::Title));

    CrashAndRestart();
    Run(1.0f);
    EXPECT_EQ(room().windowState(), ChestRoomWindow::WindowState::Disable);
    EXPECT_DOUBLE_EQ(save().coin, total);
}

// A crash after the third key has landed but before the room: the next start opens the room at
// once, rather than five results later, and spends the keys on it.
TEST_F(ChestRoom, ThreeKeysHeldAtAStartOpenTheWayIntoTheRoom) {
    Build();
    save().SetKeyCount(2);
    save().SetKeySpawnCount(room().GetKeySpawnLimit(2));
    UIManager::instance->ResultUI->CheckResult();
    ASSERT_EQ(save().keyCount, 3);
    Run(0.5f);  // the key is still on its way

    CrashAndRestart();
    ASSERT_TRUE(RunUntil([&] { return room().windowState() == ChestRoomWindow::WindowState::In; }, 1.0f));
    EXPECT_EQ(save().keyCount, 0);
    ASSERT_TRUE(save().GetChestRoomVisit().has_value());
    EXPECT_EQ(save().GetChestRoomVisit()->keys, 3);
}

}  // namespace
}  // namespace rewardtest
