/*
 * Runs a visit to the lucky box: the gauge climbs, a reward video unlocks the box, a prize is
 * drawn and the window closes. The button and video handlers check windowState_ first and then
 * call WindowChange, which does the entry work of a state, stores it and drives the animator. The
 * prize is drawn on entering OpenBox. Items are granted there and then, while coins are recorded
 * as owed and paid when the window closes through OutGet.
 */
#include "screens/LuckyBoxWindow.h"

#include <algorithm>
#include <string>

#include "data/actionList.h"
#include "data/skinList.h"
#include "economy/DoubleExtensions.h"
#include "platform/assets/AddressLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/motion/TweenService.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "play/PlayEnd.h"
#include "presentation/AudioManager.h"
#include "presentation/OutRenderManager.h"
#include "save/SavePrefs.h"
#include "screens/SkinUI.h"
#include "screens/UIManager.h"
#include "screens/WindowPose.h"

using SE = AudioManager::SE;
using SEPattern = AudioManager::SEPattern;

namespace {

// Returns the channel, which a looping sound needs in order to be stopped later, or -1 without an
// audio manager.
int PlaySE(SE se, SEPattern pattern, float vol) {
    return AudioManager::instance ? AudioManager::instance->PlaySE(se, pattern, vol) : -1;
}

void SetShown(platform::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

std::string PercentText(int percent) {
    return std::to_string(percent) + "%";
}

// Static, so the references SetImage binds to it stay valid when there is no SkinUI to take lists
// from.
const std::vector<int>& Empty() {
    static const std::vector<int> none;
    return none;
}

}  // namespace

void LuckyBoxWindow::Awake() {
    // ShowItem looks up picture addresses in these lists by item number.
    if (services().assets) {
        skinList = ::skinList::Load(*services().assets);
        actionList = ::actionList::Load(*services().assets);
    }
    // The window sleeps until it first opens, so the gauge is read when it is made: the save store
    // has loaded by then.
    if (const SavePrefs* save = SavePrefs::instance) {
        nextPercent = save->luckyCurrentPercent;
        beforePercent = save->luckyBeforePercent;
    }
}

void LuckyBoxWindow::OnDestroy() {
    // The subscriptions and the gauge tweens call back into this object, so they have to end
    // before it does.
    videoDone_.Reset();
    videoLoaded_.Reset();
    for (auto& t : gaugeTweens_) t.Kill();
}

// Runs the call later in real time, bound to the window's object. Without a tween service the call
// is dropped, not run at once.
void LuckyBoxWindow::After(float seconds, std::function<void()> call) {
    if (!services().tweens) return;
    services().tweens->DelayedCall(seconds, platform::TimeBase::Real, std::move(call)).BindTo(gameObject());
}

void LuckyBoxWindow::WindowChange(WindowState state) {
    switch (state) {
        case WindowState::Disable:
            LuckyBoxChange(LuckyBoxState::Disable);
            break;
        case WindowState::In:
            gameObject().SetActive(true);
            // Subscribed anew for each visit and released in Close, so a video finished elsewhere
            // between visits does not reach this window.
            videoDone_ = AdManager::RewardVideoComplete.Subscribe(
                [this](AdManager::RewardType type, bool ok) { AdManager_RewardVideoComplete(type, ok); });
            if (OutRenderManager::instance) {
                OutRenderManager::instance->SetRenderObject(OutRenderManager::RenderObject::LuckyBox);
            }
            if (appearGauge) appearGauge->SetActive(false);
            SetShown(txtNewAction, false);
            SetShown(txtNewSkin, false);
            SetShown(txtGetCoin, false);
            LuckyBoxChange(LuckyBoxState::Close);
            // Both gauges start at the old value. With 40 before and 55 next, upGauge climbs to 55
            // from 0.9 to 1.4 seconds, then actionGauge and the number follow from 1.4 to 2.4
            // seconds.
            SetGauge(beforePercent);
            After(0.9f, [this] { UpGaugeAnimation(nextPercent); });
            After(1.4f, [this] { ActionGaugeAnimation(nextPercent); });
            break;
        case WindowState::OpenBox:
            // The prize is drawn and its widgets are set before the opening animation starts; the
            // roll then sounds for 1.8 seconds until the two opening sounds replace it.
            SetImage();
            LuckyBoxChange(LuckyBoxState::Open);
            rollChannel_ = PlaySE(SE::Roll, SEPattern::Loop, 0.5f);
            After(1.8f, [this] {
                // The loop is stopped by the channel kept when it started; -1 afterwards marks
                // that nothing is rolling.
                if (AudioManager::instance) AudioManager::instance->StopSE(rollChannel_, SEPattern::Loop);
                rollChannel_ = -1;
                PlaySE(SE::Open1, SEPattern::Shot, 0.5f);
                PlaySE(SE::Open2, SEPattern::Shot, 1.0f);
            });
            break;
        case WindowState::Out:
            Close(false);
            break;
        case WindowState::OutGet:
            Close(true);
            break;
        case WindowState::AfterRewardDisable:
            // No further video is ready, so the window waits here for one to load; the handler
            // then moves it back to Hold.
            videoLoaded_ =
                AdManager::OnFinishLoadRewardVideo.Subscribe([this] { AdManager_OnFinishLoadRewardVideo(); });
            break;
        // These states need no entry work, but still go through the shared steps below.
        case WindowState::Hold:
        case WindowState::HoldDisable:
        case WindowState::OpenHold:
            break;
    }
    // Stored after the switch, so whatever the entry work calls, such as onClosed from Close,
    // still sees the state being left.
    windowState_ = state;
    if (WindowAnimator) {
        WindowAnimator->SetInteger("No", static_cast<int>(state));
        WindowAnimator->SetTrigger("Change");
    }
    if (auto* pose = gameObject().GetComponent<WindowPose>()) pose->Apply();
}

// Shared by both exits; paid is true only for OutGet. A getPatternNo of 0 means a coin prize, so
// an item, already granted in ShowItem, is not paid again here. onClosed comes last, once the
// payment and the stage are settled.
void LuckyBoxWindow::Close(bool paid) {
    OnLuckyBoxClose.Raise();
    videoDone_.Reset();
    videoLoaded_.Reset();
    if (paid && getPatternNo == 0) {
        // Owed since the box opened; paid now, in the same step that clears the debt.
        if (PlayEnd::instance) PlayEnd::instance->PayPrize(PlayEnd::Prize::LuckyBox, rewardCoin);
        if (UIManager::instance) UIManager::instance->CoinFxActive(coinFxPos);
    }
    // The stage is only drawn while a window shows it.
    if (OutRenderManager::instance) OutRenderManager::instance->DisableAllObject();
    if (onClosed) onClosed();
}

// The box has an animator of its own, stepped separately from the window's.
void LuckyBoxWindow::LuckyBoxChange(LuckyBoxState state) {
    if (!LuckyBoxAnimator) return;
    LuckyBoxAnimator->SetInteger("No", static_cast<int>(state));
    LuckyBoxAnimator->SetTrigger("Change");
}

void LuckyBoxWindow::OpenBoxButton() {
    if (windowState_ != WindowState::In && windowState_ != WindowState::Hold) return;
    // The buttons rest while the video plays, so a second press cannot ask for a second one.
    WindowChange(WindowState::HoldDisable);
    // HoldDisable must be set before the video is asked for: the completion handler ignores an
    // answer that finds the window in another state, even one that comes back during this call.
    if (AdManager::instance) {
        AdManager::instance->ReportAnalytic("LuckBox_Tap");
        AdManager::instance->ShowVideoAd(AdManager::RewardType::LuckyChest);
    }
}

void LuckyBoxWindow::OpenBox() {
    // One opening per visit: the box only opens while it is still closed on screen.
    switch (windowState_) {
        case WindowState::In:
        case WindowState::Hold:
        case WindowState::HoldDisable:
        case WindowState::AfterRewardDisable:
            break;
        default:
            return;
    }
    PlaySE(SE::Button, SEPattern::Shot, 1.0f);
    WindowChange(WindowState::OpenBox);
}

// Leaving is possible as long as the box has not been opened, also while a video is awaited or
// loading. Once it is open, ContinueButton is the way out.
void LuckyBoxWindow::NoThanksButton() {
    switch (windowState_) {
        case WindowState::In:
        case WindowState::Hold:
        case WindowState::HoldDisable:
        case WindowState::AfterRewardDisable:
            break;
        default:
            return;
    }
    PlaySE(SE::Button, SEPattern::Shot, 1.0f);
    WindowChange(WindowState::Out);
}

void LuckyBoxWindow::ContinueButton() {
    // Pays a coin prize, so it works once, and only after an opening.
    if (windowState_ != WindowState::OpenBox && windowState_ != WindowState::OpenHold) return;
    PlaySE(SE::Button, SEPattern::Shot, 1.0f);
    // This leaves the two states accepted above, so a second press finds neither and pays nothing.
    WindowChange(WindowState::OutGet);
}

void LuckyBoxWindow::AdManager_RewardVideoComplete(AdManager::RewardType type, bool isSuccess) {
    if (type != AdManager::RewardType::LuckyChest) return;
    // Only the answer to the video this window asked for: a second answer after the box has opened
    // would put the closed box and its open button up again, and a second video a second prize.
    if (windowState_ != WindowState::HoldDisable) return;
    if (isSuccess) {
        OpenBox();
        return;
    }
    // After a failed video the player may try again at once if another is ready; otherwise the
    // window waits for a load.
    const bool another = AdManager::instance && AdManager::instance->CanShowVideoAd();
    WindowChange(another ? WindowState::Hold : WindowState::AfterRewardDisable);
}

void LuckyBoxWindow::AdManager_OnFinishLoadRewardVideo() {
    // One finished load is enough, so the subscription goes first. The state check then drops a
    // load that ends after the player has moved on.
    videoLoaded_.Reset();
    if (windowState_ != WindowState::AfterRewardDisable) return;
    WindowChange(WindowState::Hold);
}

void LuckyBoxWindow::SetGauge(int percent) {
    // Percent runs on a scale of 100 and the fill on a scale of 1, so 35 fills 0.35 of the gauge.
    const float fill = static_cast<float>(percent) / 100.0f;
    if (upGauge) upGauge->SetFillAmount(fill);
    if (actionGauge) actionGauge->SetFillAmount(fill);
    if (txtPercent) txtPercent->text = PercentText(percent);
}

// Leaves the number alone, because txtPercent follows the slower actionGauge.
void LuckyBoxWindow::UpGaugeSet(int percent) {
    if (upGauge) upGauge->SetFillAmount(static_cast<float>(percent) / 100.0f);
}

void LuckyBoxWindow::ActionGaugeSet(int percent) {
    if (actionGauge) actionGauge->SetFillAmount(static_cast<float>(percent) / 100.0f);
    if (txtPercent) txtPercent->text = PercentText(percent);
}

void LuckyBoxWindow::UpGaugeAnimation(int end) {
    if (!services().tweens) return UpGaugeSet(end);
    // Copied, because SetImage can replace beforePercent while the tween is still running, and the
    // climb must keep its own starting point.
    const int from = beforePercent;
    platform::Tween t =
        services().tweens->To<int>([from] { return from; }, [this](int v) { UpGaugeSet(v); }, end, 0.5f);
    t.BindTo(gameObject());
    gaugeTweens_.push_back(t);
}

void LuckyBoxWindow::ActionGaugeAnimation(int end) {
    if (!services().tweens) return ActionGaugeSet(end);
    const int from = beforePercent;
    platform::Tween t =
        services().tweens->To<int>([from] { return from; }, [this](int v) { ActionGaugeSet(v); }, end, 1.0f);
    t.BindTo(gameObject());
    gaugeTweens_.push_back(t);
    // Only the tweens of this opening matter; finished ones read inactive and can go.
    std::erase_if(gaugeTweens_, [](const platform::Tween& g) { return !g.IsActive(); });
}

// Shows a skin or an action and grants it. A number outside the list, or a missing list, leaves
// the address empty: only the picture is skipped, and the steps after it still run.
void LuckyBoxWindow::ShowItem(bool skin, int no) {
    SetShown(skinImage, skin);
    SetShown(txtNewSkin, skin);
    SetShown(actionImage, !skin);
    SetShown(txtNewAction, !skin);
    std::string address;
    if (skin && skinList && no >= 0 && static_cast<size_t>(no) < skinList->rows().size()) {
        address = skinList->rows()[static_cast<size_t>(no)].imageName;
    } else if (!skin && actionList && no >= 0 && static_cast<size_t>(no) < actionList->rows().size()) {
        address = actionList->rows()[static_cast<size_t>(no)].imageName;
    }
    platform::UiImage* target = skin ? skinImage : actionImage;
    if (!address.empty() && services().addressLoader && target) {
        // The rest of the opening goes on; the picture goes in when it arrives.
        services().addressLoader->LoadAsync(
            address, [alive = target->liveness()](const platform::LoadedAsset& a) {
                // The image may be gone when the load ends, so it is reached through its liveness
                // handle. A failed load leaves the picture as it was.
                if (auto slot = alive.lock(); slot && a.ok)
                    static_cast<platform::UiImage*>(*slot)->picture = a.address;
            });
    }
    if (PlayEnd::instance) PlayEnd::instance->GrantItem(skin, no);
    // 1 and 2 mark an item prize, which tells Close that there are no coins to pay.
    getPatternNo = skin ? 1 : 2;
    getNo = no;
    if (SkinUI) SkinUI->luckyBoxItemDelete(skin ? ::SkinUI::TabState::Skin : ::SkinUI::TabState::Action, no);
}

void LuckyBoxWindow::SetImage() {
    const std::vector<int>& skins = SkinUI ? SkinUI->LuckyBoxSkinList : Empty();
    const std::vector<int>& actions = SkinUI ? SkinUI->LuckyBoxActionList : Empty();
    PlayEnd* end = PlayEnd::instance;
    if (!end) return;
    // The draw is given the percentage the gauge has climbed to. Its result also carries the pair
    // of gauge values for the next visit, which replace the current ones below; the gauge on
    // screen is not redrawn until the window opens again.
    const PlayEnd::LuckyBoxPrize prize =
        end->DrawLuckyBox(nextPercent, CoinRandomPercent, SkinPercent, skins, actions);

    if (!prize.item) {
        SetShown(skinImage, false);
        SetShown(txtNewSkin, false);
        SetShown(actionImage, false);
        SetShown(txtNewAction, false);
        SetShown(coinImage, true);
        SetShown(coinNum, true);
        SetShown(txtGetCoin, true);
        getPatternNo = 0;
        // Kept until Close, which pays this same amount.
        rewardCoin = prize.coins;
        if (coinNum) coinNum->text = DoubleExtensions::ToReadableString(rewardCoin);
        beforePercent = prize.beforePercent;
        nextPercent = prize.nextPercent;
        // The prize is owed from the moment it shows until Continue pays it.
        end->OweLuckyBoxCoins(beforePercent, nextPercent, rewardCoin);
    } else {
        ShowItem(prize.skin, prize.no);
        nextPercent = prize.nextPercent;
        beforePercent = prize.beforePercent;
        end->SaveLuckyGauge(beforePercent, nextPercent);
        SetShown(coinImage, false);
        SetShown(coinNum, false);
        SetShown(txtGetCoin, false);
    }
    end->SaveLuckyGauge(beforePercent, nextPercent);
}
