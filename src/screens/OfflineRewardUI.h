#pragma once

#include "bridges/AdManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/motion/Tween.h"

namespace platform {
class AnimatorHandle;
class SceneNode;
class UiButton;
class UiText;
}  // namespace platform

// The window that pays the coins earned while the game was away, as they are or tripled by a
// rewarded video.
class OfflineRewardUI : public platform::Component {
public:
    enum class UIOfflineRewardState : int { Disable = 0, In = 1, Hold = 2, Out = 3, HoldDisable = 4 };

    void UIOfflineRewardChange(UIOfflineRewardState state);
    void SetGetCoin();
    void ButtonReward(bool bonus);
    void ButtonRewardMovie();

    void AdManager_RewardVideoComplete(AdManager::RewardType type, bool isSuccess);
    void AdManager_OnFinishLoadRewardVideo();

    UIOfflineRewardState state() const { return state_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Scene references.
    platform::AnimatorHandle* UIOfflineReward = nullptr;
    platform::UiText* getCoin = nullptr;
    platform::UiText* btGetCoin = nullptr;
    platform::UiText* btDoubleGetCoin = nullptr;
    platform::UiButton* btMovie = nullptr;
    platform::UiButton* btCollect = nullptr;  // held out of reach with btMovie once paid
    platform::SceneNode* collectBt = nullptr;
    platform::SceneNode* tripleBt = nullptr;

    bool active = false;

private:
    void SetButtons(bool collect, bool movie);

    UIOfflineRewardState state_ = UIOfflineRewardState::Disable;
    platform::Event<AdManager::RewardType, bool>::Token videoToken_;
    platform::Event<>::Token loadedToken_;
    platform::Tween hide_;
};
