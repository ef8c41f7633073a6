#pragma once

#include <functional>
#include <vector>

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

// The screen that closes every play: it pays the play's score out as coins (tripled by a rewarded
// video), settles the level-ups, counts the play and hands the game back to the title. Before it
// shows it paces the rewards: the key counter (a key to the chest room) and the lucky-box counter.
class ResultUI : public platform::Component {
public:
    enum class UIResultState : int {
        Disable = 0,
        In = 1,
        Hold = 2,
        Out = 3,
        HoldDisable = 4,
        DisableAfterReward = 5,
    };

    // The lucky box, the chest room and the collection screen are screens of their own; the scene
    // hands their operations in here. An empty hook is a screen this scene does not have: nothing is
    // ever due there, and the result carries on as if it had been declined.
    struct Rewards {
        std::function<int()> LuckyBoxSpawnCount;    // the lucky box's pace; empty: 5
        std::function<void()> OpenLuckyBox;         // the lucky box's WindowChange(In)
        std::function<int()> GetLuckyBoxPatternNo;  // what the lucky box awarded last
        std::function<void()> ResetLuckyBoxPatternNo;
        std::function<int(int)> GetKeySpawnLimit;        // the chest room's limit by keys held
        std::function<void(int)> ActiveKeyGetAnimation;  // the chest room's key award
        std::function<int()> GetChestRoomPatternNo;      // a best reward waiting to be shown
        std::function<void()> CheckSkinGroups;           // the collection screen's lock refresh
        std::function<int()> GetSetLevelNo;              // the level the collection screen last showed
        std::function<void(int)> UISkinChange;           // the collection screen's UISkinState
    };
    // The collection screen's states the result asks for (its own enumeration's values).
    static constexpr int kSkinDisable = 0;
    static constexpr int kSkinEnable = 1;
    static constexpr int kSkinLevelUp = 3;

    void CheckResult();
    bool KeyGetCheck();
    void CheckOpenLuckyBoxWindow();
    void AddLuckyBoxCount();
    bool KeyCountCheck();
    void UIResultChange(UIResultState state);
    void SetGetCoin();
    void ButtonRewardMovie();
    void ButtonResult(bool bonus);

    void AdManager_RewardVideoComplete(AdManager::RewardType type, bool isSuccess);
    void AdManager_InterAdClose(AdManager::InterstitialType type);
    void LuckyBoxWindow_OnLuckyBoxClose();
    void ChestRoomWindow_OnChestRoomClose();
    void AdManager_OnFinishLoadRewardVideo();
    void PlayEnd_LevelChanged(int before, int after);

    UIResultState state() const { return state_; }
    // A collect is under way: paid, and the field not yet handed back to the title.
    bool collecting() const { return collecting_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Scene references.
    platform::AnimatorHandle* UIResult = nullptr;
    platform::UiText* getCoin = nullptr;
    platform::UiButton* btMovie = nullptr;
    platform::UiButton* btCollect = nullptr;  // the collect button itself, held out of reach with btMovie
    platform::UiText* btGetCoin = nullptr;
    platform::UiText* btDoubleGetCoin = nullptr;
    platform::SceneNode* collectBt = nullptr;
    platform::SceneNode* tripleBt = nullptr;
    Rewards rewards;

private:
    void OpenLuckyBox();
    // Results between two lucky boxes.
    int LuckyBoxEvery() const;
    void SetButtons(bool collect, bool movie);
    void HoldOrWaitForVideo();
    void ReturnToTitle(float delay, bool clearLuckyBoxItem);
    void After(float seconds, std::function<void()> call);

    UIResultState state_ = UIResultState::Disable;
    bool collecting_ = false;
    bool waitingInterstitial_ = false;
    std::vector<platform::Event<>::Token> permanent_;
    platform::Event<AdManager::RewardType, bool>::Token videoToken_;
    platform::Event<AdManager::InterstitialType>::Token interToken_;
    platform::Event<>::Token loadedToken_;
    platform::Event<int, int>::Token levelToken_;
    platform::Tween hide_;
};
