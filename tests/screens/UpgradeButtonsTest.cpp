#include <gtest/gtest.h>

#include "economy/DoubleExtensions.h"
#include "economy/StatusManager.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "play/PlayEnd.h"
#include "screens/LoopFixture.h"
#include "screens/StatusButton.h"

namespace looptest {
namespace {

using Status = StatusManager::Status;

class UpgradeButtons : public LoopFixture {
protected:
    StatusButton& button(Status s) { return *ui().StatusButton[static_cast<size_t>(s)]; }
    void SetCoins(double coins) {
        save().ChangeCoin(coins - save().coin);
        ui().StatusButtonCheck();
    }
    bool offered(const StatusButton& b) {
        return b.Button->gameObject().activeInHierarchy() && b.Button->IsInteractable();
    }
    float movieAlpha(const StatusButton& b) {
        return b.movieIcon->GetComponent<platform::UiImage>()->color.a;
    }
};

// A button is usable only with more coins than its price; buying takes the price, raises that status
// alone, and every button shows its new level and price at once.
TEST_F(UpgradeButtons, ABuyTakesThePriceAndEveryButtonShowsTheNextOne) {
    Build();
    Run(0.5f);
    StatusButton& speed = button(Status::speed);
    const double price = StatusManager::instance->PriceCalculation(1);
    EXPECT_EQ(speed.level->text, "Lv1");
    EXPECT_EQ(speed.price->text, DoubleExtensions::ToReadableString(price));

    SetCoins(price);
    EXPECT_FALSE(speed.Button->IsInteractable()) << "exactly the price is not enough";
    Press(*speed.Button);
    EXPECT_EQ(save().speedLevel, 1);
    EXPECT_EQ(save().coin, price);

    SetCoins(price + 1);
    ASSERT_TRUE(offered(speed));
    Press(*speed.Button);
    EXPECT_EQ(save().speedLevel, 2);
    EXPECT_EQ(save().strengthLevel, 1);
    EXPECT_DOUBLE_EQ(save().coin, 1.0);
    EXPECT_EQ(speed.level->text, "Lv2");
    EXPECT_EQ(speed.price->text,
              DoubleExtensions::ToReadableString(StatusManager::instance->PriceCalculation(2)));
    for (Status s : {Status::strength, Status::speed, Status::stamina, Status::offline}) {
        EXPECT_FALSE(button(s).Button->IsInteractable()) << static_cast<int>(s) << " with one coin left";
    }
    EXPECT_TRUE(speed.levelUpImage->activeSelf());
    Run(1.1f);
    EXPECT_FALSE(speed.levelUpImage->activeSelf());
}

// After each counted play the video offer moves on to the next button; it is only made to a button
// the player cannot afford, pays one level for a video of its own kind and ignores the others; a
// failed video with none left greys the offer until the next one has loaded.
TEST_F(UpgradeButtons, TheVideoOfferRotatesAndPaysOnlyForItsOwnVideo) {
    plugin_.videoLoadSeconds = 1.0f;
    Build();
    Run(0.5f);
    // Play count 2: the offer is on the second button (speed).
    ui().SetRandomEnableMovie();
    EXPECT_FALSE(button(Status::strength).movieLevelUpFlg);
    ASSERT_TRUE(button(Status::speed).movieLevelUpFlg);
    EXPECT_TRUE(button(Status::speed).movieIcon->activeSelf());
    EXPECT_FALSE(button(Status::speed).priceGrp->activeSelf());

    // An affordable button keeps its price look.
    save().playCount = 3;
    SetCoins(1.0e6);
    ui().SetRandomEnableMovie();
    EXPECT_FALSE(button(Status::stamina).movieLevelUpFlg);
    EXPECT_TRUE(button(Status::stamina).priceGrp->activeSelf());

    SetCoins(0.0);
    save().playCount = 4;
    ui().SetRandomEnableMovie();
    StatusButton& offline = button(Status::offline);
    ASSERT_TRUE(offline.movieLevelUpFlg);
    AdManager::instance->CheatReward(AdManager::RewardType::GameX3);
    Run(0.1f);
    EXPECT_EQ(save().offlineLevel, 1) << "another kind of video pays nothing here";

    plugin().SetVideoMode(Video::Failing);
    Press(*offline.Button);
    ASSERT_TRUE(RunUntil([&] { return !offline.Button->IsInteractable(); }, 2.0f));
    EXPECT_EQ(save().offlineLevel, 1);
    EXPECT_TRUE(offline.movieLevelUpFlg) << "the offer stays after a failed video";
    EXPECT_LT(movieAlpha(offline), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return offline.Button->IsInteractable(); }, 2.0f));
    EXPECT_EQ(movieAlpha(offline), 1.0f);

    plugin().SetVideoMode(Video::Ready);
    Press(*offline.Button);
    ASSERT_TRUE(RunUntil([&] { return save().offlineLevel == 2; }, 2.0f));
    EXPECT_FALSE(offline.movieLevelUpFlg);
    EXPECT_DOUBLE_EQ(save().coin, 0.0);
    EXPECT_TRUE(offline.priceGrp->activeSelf());
}

// After a failed video with none loaded the offer is grey and not usable, and a coin change meanwhile
// keeps the look and the use in step; once a video is ready both come back.
TEST_F(UpgradeButtons, ACountedPlayMovesTheVideoOfferOn) {
    Build();
    Run(0.5f);
    ui().SetRandomEnableMovie();
    ASSERT_TRUE(button(Status::speed).movieLevelUpFlg);
    // However the play came to be counted, the offer follows the count (3: the third button).
    ASSERT_NE(PlayEnd::instance, nullptr);
    PlayEnd::instance->CountPlay();
    EXPECT_FALSE(button(Status::speed).movieLevelUpFlg);
    EXPECT_TRUE(button(Status::stamina).movieLevelUpFlg);
}

TEST_F(UpgradeButtons, AGreyedVideoOfferStaysUnusableThroughCoinChanges) {
    plugin_.videoLoadSeconds = 1.0f;
    Build();
    Run(0.5f);
    SetCoins(0.0);
    ui().SetRandomEnableMovie();
    StatusButton& speed = button(Status::speed);
    ASSERT_TRUE(speed.movieLevelUpFlg);
    plugin().SetVideoMode(Video::Failing);
    Press(*speed.Button);
    ASSERT_TRUE(RunUntil([&] { return movieAlpha(speed) < 1.0f; }, 2.0f));
    SetCoins(50.0);
    EXPECT_FALSE(speed.Button->IsInteractable()) << "greyed, so not usable";
    EXPECT_LT(movieAlpha(speed), 1.0f);
    ASSERT_TRUE(RunUntil([&] { return speed.Button->IsInteractable(); }, 2.0f));
    EXPECT_EQ(movieAlpha(speed), 1.0f);
    SetCoins(60.0);
    EXPECT_TRUE(speed.Button->IsInteractable());
    EXPECT_EQ(movieAlpha(speed), 1.0f);
}

}  // namespace
}  // namespace looptest
