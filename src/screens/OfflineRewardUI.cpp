/*
 * Drives the window that pays out offline earnings through one state switch,
 * UIOfflineRewardChange, which sets the buttons and then passes the state to the animator. A plain
 * collect goes straight to ButtonReward. The video path waits in HoldDisable until the ad's
 * completion event either pays with the bonus or falls back to Hold. The amounts shown come from
 * OfflineRewardManager and the payment goes through PlayEnd; paying ends in Out and stores a new
 * end time.
 */
#include "screens/OfflineRewardUI.h"

#include "economy/DoubleExtensions.h"
#include "economy/StatusManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/motion/TweenService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "play/PlayEnd.h"
#include "presentation/AudioManager.h"
#include "screens/OfflineRewardManager.h"
#include "screens/UIManager.h"

namespace {

using State = OfflineRewardUI::UIOfflineRewardState;

constexpr float kHideAfterOut = 1.0f;

bool CanShowVideo() {
    return AdManager::instance && AdManager::instance->CanShowVideoAd();
}

void Report(const std::string& key) {
    if (AdManager::instance) AdManager::instance->ReportAnalytic(key);
}

// Without a manager this gives 0, so In shows zero coins and offers no video.
double Earnings() {
    return OfflineRewardManager::instance ? OfflineRewardManager::instance->CalcOfflineEarning() : 0.0;
}

double BonusRate() {
    return StatusManager::instance ? StatusManager::instance->GetMovieBonusRate() : 1.0;
}

}  // namespace

void OfflineRewardUI::OnEnable() {
    videoToken_ = AdManager::RewardVideoComplete.Subscribe(
        [this](AdManager::RewardType type, bool success) { AdManager_RewardVideoComplete(type, success); });
    loadedToken_ =
        AdManager::OnFinishLoadRewardVideo.Subscribe([this] { AdManager_OnFinishLoadRewardVideo(); });
}

void OfflineRewardUI::OnDisable() {
    videoToken_.Reset();
    loadedToken_.Reset();
}

void OfflineRewardUI::OnDestroy() {
    // The delayed call captures this, so it must not outlive the window.
    hide_.Kill();
}

void OfflineRewardUI::SetButtons(bool collect, bool movie) {
    if (btCollect) btCollect->interactable = collect;
    if (btMovie) btMovie->interactable = movie;
}

void OfflineRewardUI::UIOfflineRewardChange(UIOfflineRewardState state) {
    switch (state) {
        case State::Disable:
            active = false;
            SetButtons(false, false);
            break;
        case State::In: {
            active = true;
            // Reopening within a second of Out would otherwise let the pending hide switch the
            // window off again.
            hide_.Kill();
            // Under one coin there is nothing worth multiplying: 0.6 coins gives no offer even
            // with a video ready.
            const bool offer = Earnings() >= 1.0 && CanShowVideo();
            SetButtons(true, offer);
            if (offer) Report("OfflineReward_x3Button_imp");
            SetGetCoin();
            gameObject().SetActive(true);
            break;
        }
        case State::Hold:
            active = true;
            // Only collect comes back here; the caller decides about the video button, since
            // another video may not be ready.
            if (btCollect) btCollect->interactable = true;
            break;
        case State::Out:
            active = false;
            SetButtons(false, false);
            hide_.Kill();
            // Counted in real time, so the hide comes even if game time is frozen.
            if (platform::TweenService* tweens = services().tweens) {
                hide_ = tweens->DelayedCall(kHideAfterOut, platform::TimeBase::Real,
                                            [this] { gameObject().SetActive(false); });
                hide_.BindTo(gameObject());
            }
            break;
        case State::HoldDisable:
            SetButtons(false, false);
            break;
    }
    state_ = state;
    if (UIOfflineReward) {
        // The enum's numbers are what the animator receives, Out as 3 for example, so renumbering
        // them changes the animation chosen.
        UIOfflineReward->SetInteger("No", static_cast<int>(state));
        UIOfflineReward->SetTrigger("Change");
    }
}

void OfflineRewardUI::SetGetCoin() {
    const double e = Earnings();
    if (getCoin) getCoin->text = DoubleExtensions::ToReadableString(e);
    if (btGetCoin) btGetCoin->text = DoubleExtensions::ToReadableString(e);
    // With earnings of 120 and a rate of 3 this shows the text for 360.
    if (btDoubleGetCoin) btDoubleGetCoin->text = DoubleExtensions::ToReadableString(e * BonusRate());
}

void OfflineRewardUI::ButtonRewardMovie() {
    if (!active || (state_ != State::In && state_ != State::Hold)) return;
    // Set before the ad is asked for, because the completion handler accepts a result only in
    // HoldDisable; it also makes a second tap return early.
    UIOfflineRewardChange(State::HoldDisable);
    Report("OfflineReward_x3Button_tap");
    if (AdManager::instance) AdManager::instance->ShowVideoAd(AdManager::RewardType::OfflineX3);
}

void OfflineRewardUI::ButtonReward(bool bonus) {
    // Every call pays: only a window on show pays, and only once.
    if (!active || state_ == State::Out || state_ == State::Disable) {
        platform::Log::Info("OfflineRewardUI: collect ignored, these earnings are already paid");
        return;
    }
    const OfflineRewardManager* away = OfflineRewardManager::instance;
    PlayEnd* end = PlayEnd::instance;
    if (end && away) end->CollectOffline(away->time, bonus);
    const platform::SceneNode* from = bonus ? tripleBt : collectBt;
    if (UIManager::instance)
        UIManager::instance->UIOnCoinFxActive(from ? from->position() : platform::Vec3{0.0f});
    if (AudioManager::instance)
        AudioManager::instance->PlaySE(AudioManager::SE::Button, AudioManager::SEPattern::Shot, 1.0f);
    // OfflineRewardManager leaves the time scale at 0 when it opens the window on return from the
    // background, so collecting is what sets the game going again.
    if (platform::Time* t = services().time) t->SetTimeScale(1.0f);
    if (end) end->LevelUp();
    UIOfflineRewardChange(State::Out);
    if (UIManager::instance) UIManager::instance->StatusButtonCheck();
    // Time away counts from this collect on; while the window was active, going to the background
    // did not store an end time.
    if (OfflineRewardManager::instance) OfflineRewardManager::instance->SaveEndTime();
}

void OfflineRewardUI::AdManager_RewardVideoComplete(AdManager::RewardType type, bool isSuccess) {
    // The event carries every reward type, so results for other offers, or ones this window is not
    // waiting for, are dropped.
    if (type != AdManager::RewardType::OfflineX3 || state_ != State::HoldDisable) return;
    if (isSuccess) {
        ButtonReward(true);
        return;
    }
    UIOfflineRewardChange(State::Hold);
    if (btMovie) btMovie->interactable = CanShowVideo();
}

// An already enabled button returns early, so the impression is not reported twice for one offer.
void OfflineRewardUI::AdManager_OnFinishLoadRewardVideo() {
    // Not while a video runs: the collect button is held then, and so is this one.
    if (!btMovie || btMovie->interactable || !btMovie->gameObject().activeSelf() ||
        state_ == State::HoldDisable)
        return;
    if (state_ == State::Out || state_ == State::Disable) return;
    Report("OfflineReward_x3Button_imp");
    btMovie->interactable = true;
}
