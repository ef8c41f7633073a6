#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "bridges/AdManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "platform/core/Types.h"
#include "platform/motion/Tween.h"

class SkinUI;
class skinList;
class actionList;
namespace platform {
class AnimatorHandle;
class SceneObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace platform

// The lucky box: offered before some results while a rewarded video can be shown. A video opens
// the box, which holds a skin or an action still missing from the collection, or coins. The chance
// of an item is the gauge: it grows after every coin prize and falls back once an item is won, and
// it is kept in the save store.
class LuckyBoxWindow : public platform::Component {
public:
    enum class WindowState : int {
        Disable = 0,
        In = 1,
        Hold = 2,
        HoldDisable = 3,
        OpenBox = 4,
        OpenHold = 5,
        Out = 6,
        OutGet = 7,
        AfterRewardDisable = 8
    };
    enum class LuckyBoxState : int { Disable = 0, Close = 1, Open = 2 };

    static inline platform::GameEvent<> OnLuckyBoxClose;

    void WindowChange(WindowState state);
    void OpenLuckyBoxWindow() { WindowChange(WindowState::In); }
    void LuckyBoxChange(LuckyBoxState state);
    void OpenBoxButton();
    void OpenBox();
    void NoThanksButton();
    void ContinueButton();
    void SetGauge(int percent);
    void UpGaugeSet(int percent);
    void ActionGaugeSet(int percent);
    void UpGaugeAnimation(int end);
    void ActionGaugeAnimation(int end);
    void SetImage();

    int GetLuckyBoxSpawnCount() const { return LuckyBoxSpawnCount; }
    int GetNo() const { return getNo; }
    int GetPatternNo() const { return getPatternNo; }
    void ResetPatternNo() { getPatternNo = 0; }
    void SetPatternNo(int num) { getPatternNo = num; }
    WindowState windowState() const { return windowState_; }

    void Awake() override;
    void OnDestroy() override;

    // Set in the scene
    int LuckyBoxSpawnCount = 5;
    platform::AnimatorHandle* WindowAnimator = nullptr;
    platform::AnimatorHandle* LuckyBoxAnimator = nullptr;
    std::array<float, 3> CoinRandomPercent = {0.8f, 1.0f, 1.3f};
    int SkinPercent = 70;
    platform::UiImage* skinImage = nullptr;
    platform::UiImage* actionImage = nullptr;
    platform::UiImage* coinImage = nullptr;
    platform::UiText* coinNum = nullptr;
    platform::UiText* txtNewSkin = nullptr;
    platform::UiText* txtNewAction = nullptr;
    platform::UiText* txtGetCoin = nullptr;
    platform::UiText* txtPercent = nullptr;
    platform::UiImage* upGauge = nullptr;
    platform::UiImage* actionGauge = nullptr;
    platform::SceneObject* appearGauge = nullptr;
    platform::Vec3 coinFxPos{0.0f, 100.0f, 0.0f};
    // The lists of items still to be won.
    ::SkinUI* SkinUI = nullptr;
    // The result screen comes in when the window closes; wired by the scene.
    std::function<void()> onClosed;

    // Loaded when created
    std::shared_ptr<const ::skinList> skinList;
    std::shared_ptr<const ::actionList> actionList;

    // The gauge, loaded from the save store when the window is made
    int nextPercent = 50;
    int beforePercent = 50;

    // The last opening
    int getPatternNo = 0;
    int getNo = 0;
    double rewardCoin = 0.0;

private:
    void AdManager_RewardVideoComplete(AdManager::RewardType type, bool isSuccess);
    void AdManager_OnFinishLoadRewardVideo();
    void Close(bool paid);
    void ShowItem(bool skin, int no);
    void After(float seconds, std::function<void()> call);

    WindowState windowState_ = WindowState::Disable;
    int rollChannel_ = -1;
    platform::Event<AdManager::RewardType, bool>::Token videoDone_;
    platform::Event<>::Token videoLoaded_;
    std::vector<platform::Tween> gaugeTweens_;
};
