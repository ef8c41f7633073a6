/*
 * Runs one upgrade button that gives a level for coins or, when coins fall short, for watching a
 * video. checkPrice is the central refresh: it works out level and price from the save, then
 * dresses the button for coins or for video depending on movieLevelUpFlg. A coin press goes
 * through pushStatus to LevelUp at once, while a video press only requests the video and the level
 * arrives later through the reward event. Start has to record the scene's colours before the first
 * refresh, since refreshes paint over them.
 */
#include "screens/StatusButton.h"

#include "economy/DoubleExtensions.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/TweenService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "presentation/AudioManager.h"
#include "presentation/ChargeBeam.h"
#include "presentation/Palette.h"
#include "save/SavePrefs.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"

namespace {

using palette::kWhite;

constexpr float kBadgeSeconds = 1.0f;
// A video offer waiting for a video to load: half-transparent light grey.
const platform::Rgba kVideoNotReady{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};

bool CanShowVideo() {
    return AdManager::instance && AdManager::instance->CanShowVideoAd();
}

void SetObjectActive(platform::SceneObject* object, bool set) {
    if (object) object->SetActive(set);
}

}  // namespace

// Each reward's value is its status's value plus one, so status 0 asks for reward 1; a status
// outside 0 to offline gives None. Reordering either enum alone would make a video pay the wrong
// button.
AdManager::RewardType StatusButton::rewardType() const {
    const int s = static_cast<int>(Status);
    if (s < 0 || s > static_cast<int>(StatusManager::Status::offline)) return AdManager::RewardType::None;
    return static_cast<AdManager::RewardType>(s + 1);
}

void StatusButton::Start() {
    if (ButtonImage) defaultColorBt = ButtonImage->color;
    if (LineImage) defaultColorLine = LineImage->color;
    setText();
    checkPrice();
}

void StatusButton::OnEnable() {
    loadedToken_ =
        AdManager::OnFinishLoadRewardVideo.Subscribe([this] { AdManager_OnFinishLoadRewardVideo(); });
    videoToken_ = AdManager::RewardVideoComplete.Subscribe(
        [this](AdManager::RewardType type, bool success) { AdManager_RewardVideoComplete(type, success); });
}

void StatusButton::OnDisable() {
    loadedToken_.Reset();
    videoToken_.Reset();
}

void StatusButton::OnDestroy() {
    // The pending hide holds a plain pointer to the badge, so it is dropped here instead of being
    // left to fire after the button is gone.
    tween.Kill();
}

double StatusButton::Coins() const {
    return SavePrefs::instance ? SavePrefs::instance->coin : 0.0;
}

// Without a save the level counts as 1, and without a StatusManager setPrice keeps its former
// value.
void StatusButton::setText() {
    const int L = SavePrefs::instance ? SavePrefs::instance->getStatusLevel(Status) : 1;
    if (level) level->text = lv + std::to_string(L);
    if (StatusManager::instance) setPrice = StatusManager::instance->PriceCalculation(L);
    if (price) price->text = DoubleExtensions::ToReadableString(setPrice);
}

void StatusButton::checkPrice() {
    // Must come first: the comparison below needs the price of the current level, not the one from
    // before a purchase.
    setText();
    if (movieLevelUpFlg) {
        BtInteractiveMovie();
        return;
    }
    BtInteractive(setPrice < Coins());
}

void StatusButton::BtInteractive(bool set) {
    if (Button) Button->interactable = set;
    if (ButtonImage) ButtonImage->color = set ? defaultColorBt : disableColorBt;
    if (LineImage) LineImage->color = set ? defaultColorLine : disableColorLine;
    if (coinImage) {
        coinImage->picture = set ? activeImage : disableImage;
        coinImage->color = set ? activeCoinColor : disableCoinColor;
    }
    SetObjectActive(priceGrp, true);
    SetObjectActive(movieIcon, false);
}

void StatusButton::BtInteractiveMovie() {
    // Usable exactly while a video can be shown, and the icon says so: a coin change while the
    // next video is still loading must not make the greyed offer usable.
    const bool ready = CanShowVideo();
    if (Button) Button->interactable = ready;
    MovieIconColor(ready ? kWhite : kVideoNotReady);
    if (ButtonImage) ButtonImage->color = defaultColorBt;
    if (LineImage) LineImage->color = defaultColorLine;
    if (coinImage) {
        coinImage->picture = activeImage;
        coinImage->color = activeCoinColor;
    }
    SetObjectActive(priceGrp, false);
    SetObjectActive(movieIcon, true);
}

void StatusButton::MovieIconColor(platform::Rgba color) {
    if (!movieIcon) return;
    if (auto* image = movieIcon->GetComponent<platform::UiImage>()) image->color = color;
}

void StatusButton::ActiveMovieLevelUpFlg() {
    // An offer starts only when coins are short and a video is ready: at price 120 it can start
    // with 80 coins, but not with 120. The price compared is the one the last setText stored.
    if (!(setPrice > Coins()) || !CanShowVideo()) return;
    if (AdManager::instance) AdManager::instance->ReportAnalytic("item_VideoButton_imp");
    MovieIconColor(kWhite);
    if (Button) Button->interactable = true;
    movieLevelUpFlg = true;
    // With the flag already set, this refresh takes the video branch and swaps the price for the
    // movie icon.
    checkPrice();
}

void StatusButton::pushStatus() {
    if (movieLevelUpFlg) {
        if (AdManager::instance) {
            AdManager::instance->ReportAnalytic("item_VideoButton_tap");
            // The flag stays set here; the level is paid only when RewardVideoComplete answers
            // with this button's reward type.
            AdManager::instance->ShowVideoAd(rewardType());
        }
        return;
    }
    // Coins are read again because the button's look dates from its last refresh.
    if (Coins() < setPrice) return;
    if (AudioManager::instance)
        AudioManager::instance->PlaySE(AudioManager::SE::Button, AudioManager::SEPattern::Shot, 1.0f);
    LevelUp();
}

void StatusButton::LevelUp() {
    if (TutorialManager::instance) TutorialManager::instance->statusTapActive(false);
    if (StatusManager::instance) StatusManager::instance->BuyUpgrade(Status);
    ShowBadge();
    if (UIManager::instance) UIManager::instance->StatusButtonCheck();
    if (GameManager::instance && GameManager::instance->ChargeBeam)
        GameManager::instance->ChargeBeam->SetFxScale();
}

// Pays the level through GrantUpgrade where LevelUp uses BuyUpgrade; the caller has already
// cleared movieLevelUpFlg.
void StatusButton::movieLevelUp() {
    if (TutorialManager::instance) TutorialManager::instance->statusTapActive(false);
    ShowBadge();
    if (StatusManager::instance) StatusManager::instance->GrantUpgrade(Status);
    if (UIManager::instance) UIManager::instance->StatusButtonCheck();
    if (GameManager::instance && GameManager::instance->ChargeBeam)
        GameManager::instance->ChargeBeam->SetFxScale();
}

void StatusButton::ShowBadge() {
    // Completing the pending hide first lets a second purchase restart the badge from the start.
    tween.Complete();
    if (!levelUpImage) return;
    // Off and then on takes a badge that is already visible through activation again; setting it
    // to true alone would not.
    levelUpImage->SetActive(false);
    levelUpImage->SetActive(true);
    if (platform::TweenService* tweens = services().tweens) {
        platform::SceneObject* badge = levelUpImage;
        tween = tweens->DelayedCall(kBadgeSeconds, platform::TimeBase::Real,
                                    [badge] { badge->SetActive(false); });
        tween.BindTo(gameObject());
    }
}

void StatusButton::AdManager_OnFinishLoadRewardVideo() {
    // Without a standing offer a loaded video must not enable the button, which may be greyed for
    // lack of coins.
    if (!movieLevelUpFlg || !StateManager::instance ||
        StateManager::instance->GetCurrentState() != StateManager::gameState::Title) {
        return;
    }
    if (Button) Button->interactable = true;
    MovieIconColor(kWhite);
}

void StatusButton::AdManager_RewardVideoComplete(AdManager::RewardType type, bool isSuccess) {
    // Only while the offer stands: a late or repeated answer pays no second level.
    if (type != rewardType() || !movieLevelUpFlg) return;
    if (isSuccess) {
        // Cleared before paying, so a refresh during the level-up shows the coin price again and a
        // second answer is turned away above.
        movieLevelUpFlg = false;
        movieLevelUp();
        return;
    }
    // After an unsuccessful video the offer stays open: usable at once if another video is ready,
    // otherwise greyed until one loads.
    const bool ready = CanShowVideo();
    MovieIconColor(ready ? kWhite : kVideoNotReady);
    if (Button) Button->interactable = ready;
}
