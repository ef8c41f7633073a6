#pragma once

#include <array>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "platform/core/Types.h"
#include "platform/motion/Tween.h"

class TopUI;
class ActionButton;
class LevelUI;
class TutorialUI;
class LuckyBoxWindow;
class ChestRoomWindow;
class SkinUI;
class GDPRUI;
class PopUISet;
class ResultUI;
class OfflineRewardUI;
class StatusButton;
class powerGauge;
class circleGauge;
namespace platform {
class AnimatorHandle;
class SceneObject;
class UiFloatingStick;
class UiRect;
}  // namespace platform

// The hub of the in-play interface: it holds the screens and gauges that the rest of the game
// reaches through its instance, and runs the shot input, one state per frame. A shot takes two
// touches: a tap at the title starts the charge, the next touch starts the circular gauge, the drag
// fills the pull gauge and lifting the finger releases the shot.
class UIManager : public platform::Component {
public:
    enum class UIMainState : int {
        Disable = 0,
        PullGaugeActive = 1,
        CircleGaugeActive = 2,
        Release = 3,
        End = 4
    };
    enum class UIUnderPattern : int { Default = 0, Down = 1 };

    static inline platform::InstanceSlot<UIManager> instance;

    void UIMainChange(UIMainState state);
    void UIUnderChange(UIUnderPattern pattern);
    float GetPullPoint() const;
    float GetCirclePoint() const;
    platform::Vec2 GetJoystick() const;
    void ActiveJoystick(bool set);
    void ActionButtonActive(bool set);
    void PerfectTextActive();
    void CoinFxActive(platform::Vec3 pos);
    void UIOnCoinFxActive(platform::Vec3 pos);
    void BreakScorePopPoolSelection(double num, platform::Vec3 spawnPoint);
    void BreakCoinPopPoolSelection(double num, platform::Vec3 spawnPoint);
    // The pop-ups of a break at world point `pos`: the score, or the coins and the coin burst.
    void BreakScorePopUp(double score, platform::Vec3 pos);
    void BreakCoinPopUp(double coins, platform::Vec3 pos);
    // The gauge points a release fires with: (circle, pull), both 0 when a gauge is missing.
    platform::Vec2 ShotGauges() const;
    // Every upgrade button re-checks its price against the coins.
    void StatusButtonCheck();
    // Moves the video upgrade offer on to the next button, by the saved play count.
    void SetRandomEnableMovie();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Screens and widgets, wired by the scene.
    platform::AnimatorHandle* UIUnder = nullptr;
    ::TopUI* TopUI = nullptr;
    ::ActionButton* ActionButton = nullptr;
    ::LevelUI* LevelUI = nullptr;
    ::TutorialUI* TutorialUI = nullptr;
    ::LuckyBoxWindow* LuckyBoxWindow = nullptr;
    ::ChestRoomWindow* ChestRoomWindow = nullptr;
    ::ResultUI* ResultUI = nullptr;
    ::OfflineRewardUI* OfflineRewardUI = nullptr;
    // The upgrade buttons in status order: strength, speed, stamina, offline.
    std::array<::StatusButton*, 4> StatusButton{};
    ::SkinUI* SkinUI = nullptr;
    ::GDPRUI* GDPRUI = nullptr;
    platform::SceneObject* PerfectText = nullptr;

    // Pop-up numbers where targets break; spawn points are local to PopUpUI.
    platform::Vec3 offset{0.0f};
    platform::UiRect* PopUpUI = nullptr;
    std::array<PopUISet*, 10> PopScoreSet{};
    std::array<PopUISet*, 10> PopCoinSet{};

    ::powerGauge* powerGauge = nullptr;
    ::circleGauge* circleGauge = nullptr;

    bool tapDeray = false;
    int ChargeSENo = -1;
    int MoveSENo = -1;

    platform::SceneObject* CoinFx = nullptr;
    platform::SceneObject* UIOnCoinFx = nullptr;

    UIMainState UIMainStateSet = UIMainState::Disable;
    platform::Vec2 startPoint{0.0f};
    platform::UiFloatingStick* joystick = nullptr;
    bool tapHold = false;

private:
    platform::Subscriptions listening_;  // the facts of the play this manager shows
    void UpdateDisable();
    void UpdatePullGauge();
    void UpdateCircleGauge();
    void EnterCircleGauge();
    void EnterRelease();
    void StartCharge();
    void SetPullFromTouch(platform::Vec2 touch);
    bool Tutorial() const;
    void After(float seconds, std::function<void()> call);
    void PopFirstFree(const std::array<PopUISet*, 10>& pool, double num, platform::Vec3 at);
    bool PopUpPoint(platform::Vec3 world, platform::Vec3& spawn) const;
    void Listen();

    platform::Tween perfectHide_;
};
