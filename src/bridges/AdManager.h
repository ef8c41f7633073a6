#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"

class AdPlugin;

// The game's door to advertising and analytics. Screens ask it for videos and interstitials and
// hear the outcome through its events; the plug-in answers with messages to this object's
// NativeBridgeReceiver, delivered between frames.
class AdManager : public platform::Component {
public:
    enum class RewardType : int {
        None = 0,
        Strength = 1,
        Speed = 2,
        Stamina = 3,
        Offline = 4,
        OfflineX3 = 5,
        GameX3 = 6,
        LuckyChest = 7,
        KeyX3 = 8,
    };
    enum class InterstitialType : int { None = 0, Ending = 1 };

    static inline platform::InstanceSlot<AdManager> instance;

    static inline platform::GameEvent<RewardType, bool> RewardVideoComplete;
    static inline platform::GameEvent<InterstitialType> InterAdClose;
    static inline platform::GameEvent<> OnFinishLoadRewardVideo;
    // Start found consent unanswered in a region that needs it: the consent dialog opens at its
    // first page.
    static inline platform::GameEvent<> OnConsentRequired;

    bool CanShowVideoAd();
    void ShowVideoAd(RewardType type);
    bool CheckCanShowInster();
    void ShowSplashAd(InterstitialType type);
    void ReportAnalytic(const std::string& key);
    void ReportGDPRAnalytic(int result);
    void ReportGDPRAds(int result);
    bool CanShowGDPR();
    void ReportSessionPlayCount();
    void ReportRetentionCount(int retentionCount);
    void ShowIndicator();
    void HideIndicator();
    void HideAllAds();
    void CheatReward(RewardType type);
    void CheatInter(InterstitialType type);

    int SessionPlayCount() const { return _sessionPlayCount; }
    void SetSessionPlayCount(int value) { _sessionPlayCount = value; }

    // The plug-in's messages, also callable directly.
    void FinishedPlayingMovieAd(const std::string& result);
    void StartInterstital();
    void FinishInterstial();
    void FinishLoadRewardVideo();

    RewardType pendingReward() const { return _rewardType; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    platform::Subscriptions listening_;  // the facts of the play this manager shows
    int SavedPlayCount() const;
    void SetTimeScale(float scale);

    AdPlugin* _adPlugin = nullptr;
    int _sessionPlayCount = 0;
    RewardType _rewardType = RewardType::None;
    InterstitialType _interType = InterstitialType::None;
};
