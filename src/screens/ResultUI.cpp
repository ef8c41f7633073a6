/*
 * Runs the end of a play from the result check to the return to the title. CheckResult() decides
 * between a key, a lucky box and the plain panel, and UIResultChange() sets the panel's state,
 * buttons and animator. ButtonResult() pays, and a rewarded video reaches it through
 * AdManager_RewardVideoComplete(). From there ReturnToTitle() follows either on a timer or once
 * the interstitial has closed. The payment sets collecting_, which is cleared when the title or
 * the collection screen takes over. Delayed steps run on real time through After().
 */
#include "screens/ResultUI.h"

#include <optional>

#include "economy/DoubleExtensions.h"
#include "economy/StatusManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/motion/TweenService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "play/GameManager.h"
#include "play/PlayEnd.h"
#include "play/StateManager.h"
#include "presentation/AudioManager.h"
#include "presentation/BackgroundManager.h"
#include "presentation/CameraManager.h"
#include "presentation/PlayerAnimationManager.h"
#include "save/SavePrefs.h"
#include "screens/ChestRoomWindow.h"
#include "screens/LevelUI.h"
#include "screens/LuckyBoxWindow.h"
#include "screens/TopUI.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"

namespace {

using State = ResultUI::UIResultState;

constexpr float kHideAfterOut = 1.0f;
constexpr float kInterstitialDelay = 1.0f;
constexpr int kDefaultLuckyBoxSpawnCount = 5;

// The scheduled hand-back to the title after a collect without an interstitial.
constexpr float kCameraStart = 0.9f;
constexpr float kFieldReset = 1.0f;
constexpr float kPanelsBack = 1.2f;
// ReturnToTitle() adds kTitleState - kPanelsBack = 0.1 s to its delay, so changing either constant
// also shifts the title after an interstitial.
constexpr float kTitleState = 1.3f;
// The same after an interstitial has closed: the field is reset at once, and the title follows
// the panels by the same 0.1 s (at 0.3 s).
constexpr float kPanelsBackAfterAd = 0.2f;

// Without an ad manager the answer is no, which takes away both the video offer and the lucky box.
bool CanShowVideo() {
    return AdManager::instance && AdManager::instance->CanShowVideoAd();
}

void Report(const std::string& key) {
    if (AdManager::instance) AdManager::instance->ReportAnalytic(key);
}

UIManager* Ui() {
    return UIManager::instance;
}

void SetGameState(StateManager::gameState state) {
    if (StateManager::instance) StateManager::instance->ChangeState(state);
}

void RestartField() {
    if (BackgroundManager::instance) BackgroundManager::instance->ChangeSkybox(0.0f, 0.01f);
    if (GameManager::instance) GameManager::instance->Reset();
}

void CameraToStart() {
    if (CameraManager::instance) CameraManager::instance->CameraChange(CameraManager::CameraPattern::Start);
}

void PanelsBack() {
    if (UIManager* ui = Ui()) {
        ui->UIMainChange(UIManager::UIMainState::Disable);
        ui->UIUnderChange(UIManager::UIUnderPattern::Default);
    }
}

}  // namespace

// loadedToken_ is not taken here but in DisableAfterReward, when there is a video to wait for.
void ResultUI::OnEnable() {
    permanent_.push_back(GameManager::OnResultCheck.Subscribe([this] { CheckResult(); }));
    permanent_.push_back(
        LuckyBoxWindow::OnLuckyBoxClose.Subscribe([this] { LuckyBoxWindow_OnLuckyBoxClose(); }));
    permanent_.push_back(
        ChestRoomWindow::OnChestRoomClose.Subscribe([this] { ChestRoomWindow_OnChestRoomClose(); }));
    videoToken_ = AdManager::RewardVideoComplete.Subscribe(
        [this](AdManager::RewardType type, bool success) { AdManager_RewardVideoComplete(type, success); });
    interToken_ = AdManager::InterAdClose.Subscribe(
        [this](AdManager::InterstitialType type) { AdManager_InterAdClose(type); });
    levelToken_ = PlayEnd::LevelChanged.Subscribe(
        [this](int before, int after) { PlayEnd_LevelChanged(before, after); });
}

// Drops the wait for a loaded video as well, which a result left in DisableAfterReward may still
// hold.
void ResultUI::OnDisable() {
    videoToken_.Reset();
    interToken_.Reset();
    loadedToken_.Reset();
    levelToken_.Reset();
    permanent_.clear();
}

void ResultUI::OnDestroy() {
    hide_.Kill();
}

// Without a tween service the call is dropped. No handle is kept, so a scheduled step cannot be
// cancelled by itself and has to check its targets when it runs.
void ResultUI::After(float seconds, std::function<void()> call) {
    if (platform::TweenService* tweens = services().tweens) {
        tweens->DelayedCall(seconds, platform::TimeBase::Real, std::move(call)).BindTo(gameObject());
    }
}

// ---- Pacing the rewards ----

int ResultUI::LuckyBoxEvery() const {
    return rewards.LuckyBoxSpawnCount ? rewards.LuckyBoxSpawnCount() : kDefaultLuckyBoxSpawnCount;
}

// The key counter goes first: when KeyGetCheck() returns true it has already settled what comes
// next, and the lucky box is not paced here. A lucky box that is due but has no video or no hook
// gives way to the plain panel.
void ResultUI::CheckResult() {
    PlayEnd* end = PlayEnd::instance;
    if (!end || !SavePrefs::instance) {
        UIResultChange(State::In);
        return;
    }
    if (KeyGetCheck()) return;
    if (!end->PaceLuckyBox(LuckyBoxEvery())) {
        UIResultChange(State::In);
        return;
    }
    if (CanShowVideo() && rewards.OpenLuckyBox) {
        OpenLuckyBox();
        return;
    }
    UIResultChange(State::In);
}

// True tells the caller to do nothing more. With the animation hook the award is handed over
// whole. Without it this method carries on itself: k = 2 gives 2 + 1 >= 3, so the result is
// counted towards the lucky box and the panel shows, while k = 0 or 1 still lets a lucky box open.
bool ResultUI::KeyGetCheck() {
    PlayEnd* end = PlayEnd::instance;
    // Keys open the chest room; a scene without one hands out none and leaves the counter alone.
    if (!end || !rewards.GetKeySpawnLimit) return false;
    const std::optional<int> k = end->PaceKey(rewards.GetKeySpawnLimit);
    if (!k) return false;
    if (rewards.ActiveKeyGetAnimation) {
        rewards.ActiveKeyGetAnimation(*k);
    } else if (*k + 1 >= 3) {
        AddLuckyBoxCount();
        UIResultChange(State::In);
    } else {
        CheckOpenLuckyBoxWindow();
    }
    return true;
}

void ResultUI::CheckOpenLuckyBoxWindow() {
    PlayEnd* end = PlayEnd::instance;
    if (!end || !SavePrefs::instance) {
        UIResultChange(State::In);
        return;
    }
    // Asked before this result is counted, so the result itself counts towards a later box. The
    // counter restarts only when the box really opens.
    if (end->LuckyBoxDue(LuckyBoxEvery()) && CanShowVideo() && rewards.OpenLuckyBox) {
        end->RestartLuckyBoxCount();
        OpenLuckyBox();
        return;
    }
    UIResultChange(State::In);
    end->CountTowardsLuckyBox();
}

void ResultUI::AddLuckyBoxCount() {
    if (PlayEnd* end = PlayEnd::instance) end->CountTowardsLuckyBox();
}

bool ResultUI::KeyCountCheck() {
    return PlayEnd::instance && PlayEnd::instance->AllKeysHeld();
}

// The hook must be set, since calling an empty std::function throws; both callers test it first.
void ResultUI::OpenLuckyBox() {
    Report("LuckyBox_imp");
    rewards.OpenLuckyBox();
}

// ---- The screen ----

void ResultUI::SetButtons(bool collect, bool movie) {
    if (btCollect) btCollect->interactable = collect;
    if (btMovie) btMovie->interactable = movie;
}

// In and Hold enable both buttons, DisableAfterReward leaves collect alone, the others disable
// both. state_ is written after the switch, and the animator gets its number before the trigger.
void ResultUI::UIResultChange(UIResultState state) {
    switch (state) {
        case State::In: {
            // A hide still pending from the last Out would switch the panel off again shortly
            // after it came up.
            hide_.Kill();
            SetGetCoin();
            const double coins = StatusManager::instance ? StatusManager::instance->resultGetCoinCalc() : 0.0;
            // The offer needs at least one whole coin to multiply: 0.5 coins gets none, 1 coin
            // does if a video is ready.
            const bool offer = coins >= 1.0 && CanShowVideo();
            if (btMovie) btMovie->gameObject().SetActive(offer);
            if (offer) Report("Result_x3Button_imp");
            if (UIResult) UIResult->gameObject().SetActive(true);
            SetButtons(true, true);
            break;
        }
        case State::Out:
            // A video that finishes loading during the exit would otherwise switch to Hold and
            // enable the buttons again.
            loadedToken_.Reset();
            SetButtons(false, false);
            hide_.Kill();
            if (platform::TweenService* tweens = services().tweens) {
                hide_ = tweens->DelayedCall(kHideAfterOut, platform::TimeBase::Real, [this] {
                    if (UIResult) UIResult->gameObject().SetActive(false);
                });
                hide_.BindTo(gameObject());
            }
            break;
        case State::DisableAfterReward:
            // The result can still be collected while this waits;
            // AdManager_OnFinishLoadRewardVideo() ends the wait by going to Hold.
            loadedToken_ =
                AdManager::OnFinishLoadRewardVideo.Subscribe([this] { AdManager_OnFinishLoadRewardVideo(); });
            SetButtons(true, false);
            break;
        case State::Hold:
            SetButtons(true, true);
            break;
        case State::HoldDisable:
        case State::Disable:
            SetButtons(false, false);
            break;
    }
    state_ = state;
    if (UIResult) {
        UIResult->SetInteger("No", static_cast<int>(state));
        UIResult->SetTrigger("Change");
    }
}

// Fills in the plain and the multiplied payout: 120 coins at a rate of 3 give 120 and 360. It also
// records the high score, so it is more than a text refresh. Without a StatusManager the amounts
// are 0.
void ResultUI::SetGetCoin() {
    const StatusManager* status = StatusManager::instance;
    const double c = status ? status->resultGetCoinCalc() : 0.0;
    const double rate = status ? status->GetMovieBonusRate() : 1.0;
    if (getCoin) getCoin->text = DoubleExtensions::ToReadableString(c);
    if (btGetCoin) btGetCoin->text = DoubleExtensions::ToReadableString(c);
    if (btDoubleGetCoin) btDoubleGetCoin->text = DoubleExtensions::ToReadableString(c * rate);
    if (PlayEnd::instance) PlayEnd::instance->RecordHighScore();
}

void ResultUI::ButtonRewardMovie() {
    if (state_ != State::In && state_ != State::Hold) return;
    // Has to come before the video is asked for, because its answer is ignored in any state but
    // HoldDisable.
    UIResultChange(State::HoldDisable);
    Report("Result_x3Button_tap");
    if (AdManager::instance) AdManager::instance->ShowVideoAd(AdManager::RewardType::GameX3);
}

// HoldDisable passes the check below: it is the state in which a completed video calls here with
// the bonus.
void ResultUI::ButtonResult(bool bonus) {
    // Every call pays, so only a result on show may be collected, and only once.
    if (collecting_ || state_ == State::Disable || state_ == State::Out) {
        platform::Log::Info("ResultUI: collect ignored, the coins of this play are already paid");
        return;
    }
    // Must be set before LevelUp(), because PlayEnd_LevelChanged() updates the level text only
    // during a collect. It stays set until a step of ReturnToTitle() clears it.
    collecting_ = true;
    PlayEnd* end = PlayEnd::instance;
    UIManager* ui = Ui();

    const platform::SceneNode* from = bonus ? tripleBt : collectBt;
    if (end) end->CollectResult(bonus);
    if (ui) ui->UIOnCoinFxActive(from ? from->position() : platform::Vec3{0.0f});
    if (AudioManager::instance)
        AudioManager::instance->PlaySE(AudioManager::SE::Button, AudioManager::SEPattern::Shot, 1.0f);
    // The panel still shows the level of the play; the level-ups come after it.
    if (ui && ui->LevelUI) ui->LevelUI->SetText();
    if (end) end->LevelUp();
    if (rewards.CheckSkinGroups) rewards.CheckSkinGroups();
    if (ui && ui->TopUI) ui->TopUI->currentScoreUIReset();
    UIResultChange(State::Out);
    if (ui) ui->StatusButtonCheck();
    if (PlayerAnimationManager::instance) {
        PlayerAnimationManager::instance->MotionChange(PlayerAnimationManager::Animations::AttackToWait);
    }
    if (TutorialManager* guide = TutorialManager::instance; guide && guide->TutorialFlg) {
        if (end && end->AffordsFirstUpgrade()) guide->statusTapActive(true);
        guide->ChangeTutorialFlg(false);
    }
    if (ui && ui->TopUI) {
        ui->TopUI->SetLevelUpScore();
        ui->TopUI->HighScoreWindowSet();
    }
    // The upgrade offered for a video moves on as the play is counted.
    if (end) end->CountPlay();

    if (AdManager::instance && AdManager::instance->CheckCanShowInster()) {
        // The rest of the return is left to AdManager_InterAdClose(), which uses this flag to tell
        // that the close belongs to this result. The ad is asked for after 1 s, the same time the
        // panel takes to be switched off.
        waitingInterstitial_ = true;
        After(kInterstitialDelay, [] {
            if (AdManager::instance) AdManager::instance->ShowSplashAd(AdManager::InterstitialType::Ending);
        });
        return;
    }
    // Counted from the collect: camera at 0.9 s, field reset and panel off at 1.0 s, main panels
    // at 1.2 s, title at 1.3 s.
    After(kCameraStart, [] { CameraToStart(); });
    After(kFieldReset, [] { RestartField(); });
    After(kPanelsBack, [] { PanelsBack(); });
    ReturnToTitle(kPanelsBack, false);
}

// Opens the collection screen when a level-up or a won item is waiting, else goes back to the
// title a tenth of a second later. Which one is settled now; the steps act on the game as it is
// when they run.
void ResultUI::ReturnToTitle(float delay, bool clearLuckyBoxItem) {
    // The level-ups are settled before this runs, so the saved level is the new one: a collection
    // screen that last showed 4 meets a saved 5, and 4 < 5 opens the level-up view. That view wins
    // over a won item.
    const SavePrefs* save = SavePrefs::instance;
    const int level = save ? save->level : 0;
    const bool levelPanel = rewards.GetSetLevelNo && rewards.UISkinChange && rewards.GetSetLevelNo() < level;
    const bool itemWon =
        rewards.UISkinChange && ((rewards.GetLuckyBoxPatternNo && rewards.GetLuckyBoxPatternNo() > 0) ||
                                 (rewards.GetChestRoomPatternNo && rewards.GetChestRoomPatternNo() > 0));
    if (levelPanel) {
        // After an interstitial the level-up replaces the waiting lucky-box item; on the timed
        // path the item is left as it is.
        if (clearLuckyBoxItem && rewards.ResetLuckyBoxPatternNo) rewards.ResetLuckyBoxPatternNo();
        After(delay, [this] {
            collecting_ = false;
            if (rewards.UISkinChange) rewards.UISkinChange(kSkinLevelUp);
        });
    } else if (itemWon) {
        After(delay, [this] {
            collecting_ = false;
            if (rewards.UISkinChange) rewards.UISkinChange(kSkinEnable);
        });
    } else {
        // Here collecting_ is cleared with the title, 0.1 s after the collection screen is told to
        // close. The two branches above clear it as that screen opens, and leave the game state to
        // it.
        After(delay, [this] {
            if (rewards.UISkinChange) rewards.UISkinChange(kSkinDisable);
        });
        After(delay + (kTitleState - kPanelsBack), [this] {
            collecting_ = false;
            SetGameState(StateManager::gameState::Title);
        });
    }
}

// ---- Handlers ----

void ResultUI::AdManager_RewardVideoComplete(AdManager::RewardType type, bool isSuccess) {
    if (type != AdManager::RewardType::GameX3) return;
    // Only the video this screen asked for: an answer arriving after the result has gone pays nothing.
    if (state_ != State::HoldDisable) return;
    if (isSuccess) {
        ButtonResult(true);
        return;
    }
    // A failed video pays nothing and keeps the result open: both buttons return if another video
    // is ready, otherwise collect alone until one has loaded.
    UIResultChange(CanShowVideo() ? State::Hold : State::DisableAfterReward);
}

void ResultUI::AdManager_InterAdClose(AdManager::InterstitialType type) {
    if (type != AdManager::InterstitialType::Ending) return;
    // The interstitial this screen asked for; a stray close must not reset a play.
    if (!waitingInterstitial_) return;
    // Cleared first, so a second close event finds nothing to do. The field is reset at once
    // instead of on the timer of ButtonResult().
    waitingInterstitial_ = false;
    RestartField();
    CameraToStart();
    After(kPanelsBackAfterAd, [] { PanelsBack(); });
    ReturnToTitle(kPanelsBackAfterAd, true);
}

// Sets the buttons again after a reward window has closed, since a video may have been used up or
// loaded meanwhile. With the video button inactive there is no offer to renew, and the state is
// left alone.
void ResultUI::HoldOrWaitForVideo() {
    if (!btMovie || !btMovie->gameObject().activeSelf()) return;
    UIResultChange(CanShowVideo() ? State::Hold : State::DisableAfterReward);
}

void ResultUI::LuckyBoxWindow_OnLuckyBoxClose() {
    HoldOrWaitForVideo();
}

void ResultUI::ChestRoomWindow_OnChestRoomClose() {
    HoldOrWaitForVideo();
}

void ResultUI::AdManager_OnFinishLoadRewardVideo() {
    // Nothing to do if the button already works or no offer was made. The check of the game state
    // keeps a late load from reviving a result that has been left.
    if (!btMovie || btMovie->interactable || !btMovie->gameObject().activeSelf()) return;
    if (!StateManager::instance ||
        StateManager::instance->GetCurrentState() != StateManager::gameState::Result)
        return;
    UIResultChange(State::Hold);
    // One loaded video is enough, so the subscription ends here.
    loadedToken_.Reset();
}

void ResultUI::PlayEnd_LevelChanged(int, int) {
    // The top bar shows the level the player has now, not the one they played at.
    if (!collecting_) return;
    if (UIManager* ui = Ui(); ui && ui->LevelUI) ui->LevelUI->SetText();
}
