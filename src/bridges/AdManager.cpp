/*
 * Passes the game's advertising, consent and analytics requests to an AdPlugin component and turns
 * the native side's messages back into events. Awake builds the plug-in and subscribes the
 * handlers, then Start settles the consent question. A show request stores its reward or
 * interstitial type, because the answering message arrives later without one. The finish handlers
 * raise their event with that stored type.
 */
#include "bridges/AdManager.h"

#include "bridges/AdPlugin.h"
#include "platform/bridge/NativeBridgeReceiver.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "save/SavePrefs.h"

void AdManager::Awake() {
    instance = this;
    // A manager whose place in the slot was taken by another stays subscribed until destroyed; the
    // instance test keeps it from reporting the same key twice.
    listening_.Add(SavePrefs::OnReportAnalytic, [this](const std::string& key) {
        if (instance == this) ReportAnalytic(key);
    });
    _adPlugin = &gameObject().AddComponent<AdPlugin>();
    _adPlugin->Init();

    auto* receiver = gameObject().GetComponent<platform::NativeBridgeReceiver>();
    if (!receiver) receiver = &gameObject().AddComponent<platform::NativeBridgeReceiver>();
    // These names must match the strings DesktopCommonPlugin sends letter for letter, odd
    // spellings included.
    receiver->On("FinishedPlayingMovieAd",
                 [this](const std::string& result) { FinishedPlayingMovieAd(result); });
    receiver->On("StartInterstital", [this](const std::string&) { StartInterstital(); });
    receiver->On("FinishInterstial", [this](const std::string&) { FinishInterstial(); });
    receiver->On("FinishLoadRewardVideo", [this](const std::string&) { FinishLoadRewardVideo(); });
}

void AdManager::Start() {
    SavePrefs* save = SavePrefs::instance;
    // A missing plug-in object also gives false here, so that case takes this branch too.
    if (!CanShowGDPR()) {
        // No dialog is needed here, so consent counts as dealt with.
        if (save) save->SetIsShowGDPR(1);
        return;
    }
    if (save && save->GetIsShowGDPR() == 0) OnConsentRequired.Raise();
}

void AdManager::OnDestroy() {
    listening_.Clear();
    // The slot is emptied only while it still points here, so a newer manager stays registered.
    if (instance == this) instance = nullptr;
}

bool AdManager::CanShowVideoAd() {
    return _adPlugin && _adPlugin->canShowRewardVideo();
}

void AdManager::ShowVideoAd(RewardType type) {
    // A second request made during a video replaces this value, and the single answer then carries
    // the later type.
    _rewardType = type;
    platform::Log::Info("Call to show video ads !");
    if (_adPlugin) _adPlugin->showRewardVideo();
}

bool AdManager::CheckCanShowInster() {
    return _adPlugin && _adPlugin->CanShowInster(SavedPlayCount());
}

void AdManager::ShowSplashAd(InterstitialType type) {
    _interType = type;
    if (_adPlugin) _adPlugin->showOptionalAd(SavedPlayCount());
}

void AdManager::ReportAnalytic(const std::string& key) {
    platform::Log::Info("Report Analytic: " + key);
    if (_adPlugin) _adPlugin->ReportAnalytic(key);
}

void AdManager::ReportGDPRAnalytic(int result) {
    if (_adPlugin) _adPlugin->reportGDPRAnalytic(result);
}

void AdManager::ReportGDPRAds(int result) {
    if (_adPlugin) _adPlugin->reportGDPRAds(result);
}

bool AdManager::CanShowGDPR() {
    return _adPlugin && _adPlugin->CanShowGDPR();
}

void AdManager::ReportSessionPlayCount() {
    if (_adPlugin) _adPlugin->reportSessionPlayCount(_sessionPlayCount);
}

void AdManager::ReportRetentionCount(int retentionCount) {
    if (_adPlugin) _adPlugin->reportRetentionCount(retentionCount);
}

void AdManager::ShowIndicator() {
    if (_adPlugin) _adPlugin->showIndicator();
}

void AdManager::HideIndicator() {
    if (_adPlugin) _adPlugin->hideIndicator();
}

void AdManager::HideAllAds() {
    if (_adPlugin) _adPlugin->hideAllAds();
}

// Raises the success event directly, without the plug-in and without touching the pending reward
// type.
void AdManager::CheatReward(RewardType type) {
    RewardVideoComplete.Raise(type, true);
}

void AdManager::CheatInter(InterstitialType type) {
    InterAdClose.Raise(type);
}

void AdManager::FinishedPlayingMovieAd(const std::string& result) {
    // The comparison is exact: any text other than "true" counts as a failed video.
    if (result == "true") {
        platform::Log::Info("Video ads is finished !");
        RewardVideoComplete.Raise(_rewardType, true);
    } else {
        platform::Log::Info("Video ads is failed !");
        RewardVideoComplete.Raise(_rewardType, false);
    }
}

void AdManager::StartInterstital() {
    SetTimeScale(0.0f);
}

void AdManager::FinishInterstial() {
    // Sets the scale to 1 whatever it was before, and does so ahead of the event, so listeners
    // already run with time moving.
    SetTimeScale(1.0f);
    InterAdClose.Raise(_interType);
}

void AdManager::FinishLoadRewardVideo() {
    OnFinishLoadRewardVideo.Raise();
}

int AdManager::SavedPlayCount() const {
    return SavePrefs::instance ? SavePrefs::instance->playCount : 0;
}

void AdManager::SetTimeScale(float scale) {
    if (platform::Time* time = services().time) time->SetTimeScale(scale);
}
