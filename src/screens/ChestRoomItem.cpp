/*
 * Runs one chest of the chest room: it opens once, shows its prize and reports it to PlayEnd.
 * openCoin and OpenItem pick the picture at once and leave the sound and animation to a call 0.4
 * seconds later. The opened_ flag ties the paths together: opening sets it, and only ButtonReset
 * clears it.
 */
#include "screens/ChestRoomItem.h"

#include "economy/DoubleExtensions.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/motion/TweenService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "play/PlayEnd.h"
#include "presentation/AudioManager.h"
#include "screens/UIManager.h"
#include "screens/WindowPose.h"

using SE = AudioManager::SE;
using SEPattern = AudioManager::SEPattern;

namespace {

void PlaySE(SE se, float vol) {
    if (AudioManager::instance) AudioManager::instance->PlaySE(se, SEPattern::Shot, vol);
}

void SetShown(platform::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

}  // namespace

// Runs the call later, or immediately when there is no tween service, so a prize is still paid
// without one. The delay is bound to the game object because the callbacks hold this.
void ChestRoomItem::After(float seconds, std::function<void()> call) {
    if (!services().tweens) {
        call();
        return;
    }
    services().tweens->DelayedCall(seconds, platform::TimeBase::Real, std::move(call)).BindTo(gameObject());
}

void ChestRoomItem::ButtonReset() {
    opened_ = false;
    if (openButton) openButton->interactable = true;
    // A new visit shows closed chests: last visit's prize goes.
    DisableItems();
    ItemAnimChange(ItemState::Disable);
}

// Puts the chest into its opened state without a prize, sound or payment.
void ChestRoomItem::ShowOpened() {
    Opened();
    DisableItems();
    ItemAnimChange(ItemState::Disable);
}

// Locks the chest in two ways: the flag stops openCoin and OpenItem, the button stops taps.
void ChestRoomItem::Opened() {
    opened_ = true;
    if (openButton) openButton->interactable = false;
}

void ChestRoomItem::openCoin(int64_t coinNum, ChestRoomWindow::CoinLevel coinLevel) {
    if (opened_) return;
    // Clears the earlier prize first, so only the pictures chosen below are visible.
    DisableItems();
    const double coins = static_cast<double>(coinNum);
    if (coinNumTxt) coinNumTxt->text = DoubleExtensions::ToReadableString(coins);
    SetShown(coinNumTxt, true);
    switch (coinLevel) {
        case ChestRoomWindow::CoinLevel::Large:
            SetShown(coinLargeImage, true);
            // Only the large prize adds this second sound, at the same moment as the quieter one
            // below.
            After(0.4f, [] { PlaySE(SE::Open2, 1.0f); });
            break;
        case ChestRoomWindow::CoinLevel::Medium:
            SetShown(coinMediumImage, true);
            break;
        case ChestRoomWindow::CoinLevel::Small:
            SetShown(coinSmallImage, true);
            break;
    }
    After(0.4f, [this, coins] {
        PlaySE(SE::Open1, 0.3f);
        // The room has kept these coins as owed since the chest opened; now they are paid.
        if (PlayEnd::instance) PlayEnd::instance->PayPrize(PlayEnd::Prize::Chest, coins);
        // The coin effect starts from myObject where one is set, otherwise from the chest itself.
        if (UIManager::instance) {
            UIManager::instance->UIOnCoinFxActive(myObject ? myObject->position()
                                                           : gameObject().node().position());
        }
        ItemAnimChange(ItemState::In);
    });
    // Set right away rather than in the delayed call, so a second tap within the 0.4 seconds
    // cannot pay twice.
    Opened();
}

void ChestRoomItem::OpenItem(bool skin) {
    if (opened_) return;
    DisableItems();
    platform::UiImage* image = skin ? skinImage : actionImage;
    // A picture that has not arrived yet leaves the image as it was.
    if (image && ChestRoomWindow && !ChestRoomWindow->BestRewardImage.empty()) {
        image->picture = ChestRoomWindow->BestRewardImage;
    }
    // The number is copied before RemoveBestRewardItem is called at the end, and GrantItem works
    // from the copy.
    if (ChestRoomWindow) itemNo = ChestRoomWindow->BestRewardItemId;
    SetShown(image, true);
    After(0.4f, [this] {
        ItemAnimChange(ItemState::In);
        PlaySE(SE::Open1, 0.3f);
        PlaySE(SE::Open2, 1.0f);
    });
    Opened();
    // Unlike coins, an item is granted at once and does not wait for the animation.
    if (PlayEnd::instance) PlayEnd::instance->GrantItem(skin, itemNo);
    if (ChestRoomWindow) ChestRoomWindow->RemoveBestRewardItem();
}

void ChestRoomItem::openSkin() {
    OpenItem(true);
}

void ChestRoomItem::openAction() {
    OpenItem(false);
}

void ChestRoomItem::DisableItems() {
    SetShown(skinImage, false);
    SetShown(actionImage, false);
    SetShown(coinSmallImage, false);
    SetShown(coinMediumImage, false);
    SetShown(coinLargeImage, false);
    SetShown(coinNumTxt, false);
}

void ChestRoomItem::SetItemStatus(ChestRoomWindow::ItemType itemType) {
    DisableItems();
    // Only a skin shows a picture here; other types leave everything hidden.
    if (itemType == ChestRoomWindow::ItemType::Skin) SetShown(skinImage, true);
}

// Sets the number before the trigger, so the animator has the new state when the change fires.
void ChestRoomItem::ItemAnimChange(ItemState state) {
    if (!itemAnimator) return;
    itemAnimator->SetInteger("No", static_cast<int>(state));
    itemAnimator->SetTrigger("Change");
    if (auto* pose = itemAnimator->gameObject().GetComponent<WindowPose>()) pose->Apply();
}
