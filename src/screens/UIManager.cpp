#include "screens/UIManager.h"

#include <algorithm>

#include "bridges/AdManager.h"
#include "economy/StatusManager.h"
#include "platform/AnimatorHandle.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TweenService.h"
#include "platform/UiFloatingStick.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraManager.h"
#include "presentation/PlayerAnimationManager.h"
#include "screens/ActionButton.h"
#include "screens/PopUISet.h"
#include "screens/TapManager.h"
#include "screens/TutorialManager.h"
#include "screens/TutorialUI.h"
#include "screens/circleGauge.h"
#include "screens/powerGauge.h"

using platform::Input;
using SE = AudioManager::SE;
using SEPattern = AudioManager::SEPattern;

namespace {

// Screen pixels of downward drag that fill the pull gauge.
constexpr float kFullPullPixels = 300.0f;
constexpr float kMaxPull = 0.999f;
constexpr float kDefaultPerfectPoint = 0.95f;
// What the guided play demands before it lets a shot go.
constexpr float kTutorialPullAuto = 0.98f;
constexpr float kTutorialPullLift = 0.95f;
constexpr float kTutorialCircle = 0.921f;

const Input::Touch* FirstTouch(const platform::Services& s) {
    return s.input ? s.input->firstTouch() : nullptr;
}

StateManager::gameState CurrentState() {
    return StateManager::instance ? StateManager::instance->currentState : StateManager::gameState::Title;
}

int PlaySE(SE se, SEPattern pattern, float vol) {
    return AudioManager::instance ? AudioManager::instance->PlaySE(se, pattern, vol) : -1;
}

void Camera(CameraManager::CameraPattern pattern) {
    if (CameraManager::instance) CameraManager::instance->CameraChange(pattern);
}

void Motion(PlayerAnimationManager::Animations motion) {
    if (PlayerAnimationManager::instance) PlayerAnimationManager::instance->MotionChange(motion);
}

void Analytic(const char* key) {
    if (AdManager::instance) AdManager::instance->ReportAnalytic(key);
}

void ShowHint(TutorialUI::UITutorialPattern pattern) {
    TutorialManager* tm = TutorialManager::instance;
    if (tm && tm->TutorialUI) tm->TutorialUI->UITutorialChange(pattern);
}

void SetObjectActive(platform::Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}

}  // namespace

void UIManager::Awake() {
    instance = this;
    ActiveJoystick(false);
    UIMainStateSet = UIMainState::Disable;
}

void UIManager::OnDestroy() {
    perfectHide_.Kill();
    if (instance == this) instance = nullptr;
}

bool UIManager::Tutorial() const {
    return TutorialManager::instance && TutorialManager::instance->GetTutorialFlg();
}

// Every delay of the shot input counts real time: the release timing must hold in slow motion.
void UIManager::After(float seconds, std::function<void()> call) {
    if (!services().tweens) return;
    services().tweens->DelayedCall(seconds, platform::TimeBase::Real, std::move(call)).BindTo(gameObject());
}

void UIManager::Update() {
    switch (UIMainStateSet) {
        case UIMainState::Disable:
            UpdateDisable();
            break;
        case UIMainState::PullGaugeActive:
            UpdatePullGauge();
            break;
        case UIMainState::CircleGaugeActive:
            UpdateCircleGauge();
            break;
        case UIMainState::Release:
            UIMainChange(UIMainState::End);
            break;
        case UIMainState::End:
            break;
    }
}

void UIManager::UpdateDisable() {
    const Input::Touch* touch = FirstTouch(services());
    if (!touch) return;
    TapManager* tap = TapManager::instance;
    const bool clear = tap ? tap->checkUgui() : true;
    const StateManager::gameState state = CurrentState();
    if (state == StateManager::gameState::Title && touch->phase == Input::TouchPhase::Began && clear) {
        tapHold = true;
    }
    // The collection screen closes on a tap outside its widgets once it is wired here.
    if (CurrentState() == StateManager::gameState::Title && tapHold &&
        touch->phase == Input::TouchPhase::Ended) {
        StartCharge();
    }
}

void UIManager::StartCharge() {
    tapHold = false;
    if (StateManager::instance) StateManager::instance->currentState = StateManager::gameState::Charge;
    UIMainChange(UIMainState::PullGaugeActive);
    if (powerGauge) powerGauge->point = 0.0f;
    Camera(CameraManager::CameraPattern::Charge);
    UIUnderChange(UIUnderPattern::Down);
    After(0.25f, [this] { tapDeray = true; });
    if (joystick) joystick->Release();
    if (Tutorial()) ShowHint(TutorialUI::UITutorialPattern::PowerSwipe);
}

void UIManager::UpdatePullGauge() {
    const Input::Touch* touch = FirstTouch(services());
    if (!touch || touch->phase != Input::TouchPhase::Began || !tapDeray) return;
    if (TapManager::instance && !TapManager::instance->checkUgui()) return;
    TutorialManager* tm = TutorialManager::instance;
    const bool tutorial = Tutorial();
    if (tutorial && !tm->GetDontPowerChargeFlg()) return;
    UIMainChange(UIMainState::CircleGaugeActive);
    Motion(PlayerAnimationManager::Animations::AttackStart);
    Camera(CameraManager::CameraPattern::ChargeShake);
    startPoint = touch->position;
    tapDeray = false;
    if (tutorial) tm->CircleGaugeDelayTime();
}

void UIManager::SetPullFromTouch(platform::Vec2 touch) {
    if (!powerGauge) return;
    float value = (startPoint.y - touch.y) / kFullPullPixels;
    if (value < 0.0f) value = 0.0f;
    if (value > kMaxPull) value = kMaxPull;
    powerGauge->point = value;
}

void UIManager::UpdateCircleGauge() {
    TutorialManager* tm = TutorialManager::instance;
    const bool tutorial = Tutorial();
    if (tutorial && tm->GetCircleCountFlg()) {
        if (tm->GetCircleShotFlg()) {
            tm->circleGaugeMaxStop(false);
            UIMainChange(UIMainState::Release);
            return;
        }
        if (GetPullPoint() > kTutorialPullAuto && GetCirclePoint() > kTutorialCircle)
            tm->circleGaugeMaxStop(true);
    }
    const Input::Touch* touch = FirstTouch(services());
    if (!touch) return;
    if (touch->phase == Input::TouchPhase::Ended) {
        if (!tutorial) {
            UIMainChange(UIMainState::Release);
        } else if (!tm->GetCircleShotFlg() && GetPullPoint() >= kTutorialPullLift &&
                   GetCirclePoint() > kTutorialCircle && tm->GetCircleCountFlg()) {
            tm->circleGaugeMaxStop(true);
        }
    } else if (touch->phase == Input::TouchPhase::Moved) {
        if (!tutorial || !tm->GetCircleShotFlg()) SetPullFromTouch(touch->position);
    }
}

void UIManager::UIMainChange(UIMainState state) {
    switch (state) {
        case UIMainState::Disable:
            SetObjectActive(powerGauge, false);
            SetObjectActive(circleGauge, false);
            break;
        case UIMainState::PullGaugeActive:
            if (Tutorial()) TutorialManager::instance->DontPowerChargeDelayTime();
            After(0.25f, [this] { SetObjectActive(powerGauge, true); });
            break;
        case UIMainState::CircleGaugeActive:
            EnterCircleGauge();
            break;
        case UIMainState::Release:
            EnterRelease();
            break;
        case UIMainState::End:
            break;
        default:
            return;
    }
    UIMainStateSet = state;
}

void UIManager::EnterCircleGauge() {
    PlaySE(SE::Charge0, SEPattern::Shot, 0.8f);
    ChargeSENo = PlaySE(SE::Charge, SEPattern::Loop, 0.0f);
    // Only while the charge still runs: after a quick release the flight loop has this channel.
    After(0.3f, [this] {
        if (AudioManager::instance && UIMainStateSet == UIMainState::CircleGaugeActive) {
            AudioManager::instance->ChangeSoundVolume(ChargeSENo, SEPattern::Loop, 0.5f);
        }
    });
    if (!circleGauge) return;
    SetObjectActive(circleGauge, true);
    if (Tutorial()) {
        circleGauge->ChangeCircleState(circleGauge::circleState::Tutorial);
        ShowHint(TutorialUI::UITutorialPattern::CircleRelease);
    } else {
        circleGauge->ChangeCircleState(circleGauge::circleState::Main);
    }
    circleGauge->circleMove(true);
}

void UIManager::EnterRelease() {
    if (AudioManager::instance) AudioManager::instance->StopSE(ChargeSENo, SEPattern::Loop);
    MoveSENo = PlaySE(SE::Move, SEPattern::Loop, 0.2f);
    if (Tutorial()) ShowHint(TutorialUI::UITutorialPattern::Disable);
    if (circleGauge) circleGauge->circleMove(false);
    Analytic("ALL_PLAY_COUNT_SHOT");
    const float perfectPoint =
        StatusManager::instance ? StatusManager::instance->circleGaugeMaxPoint : kDefaultPerfectPoint;
    auto shot = [] {
        if (GameManager::instance) GameManager::instance->ShotBeam();
    };
    if (GetCirclePoint() > perfectPoint) {
        PlaySE(SE::Perfect, SEPattern::Shot, 1.0f);
        Analytic("MAX_SHOT_COUNT");
        PerfectTextActive();
        if (services().time) services().time->SetTimeScale(0.2f);
        After(2.0f, [this] {
            if (services().time) services().time->SetTimeScale(1.0f);
        });
        After(0.5f, [] { Motion(PlayerAnimationManager::Animations::AttackAction); });
        After(0.7f, shot);
    } else {
        After(0.0f, [] { Motion(PlayerAnimationManager::Animations::AttackAction); });
        After(0.2f, shot);
    }
    After(0.25f, [this] { SetObjectActive(powerGauge, false); });
    After(0.25f, [this] { SetObjectActive(circleGauge, false); });
}

void UIManager::UIUnderChange(UIUnderPattern pattern) {
    if (!UIUnder) return;
    UIUnder->SetInteger("No", static_cast<int>(pattern));
    UIUnder->SetTrigger("Change");
}

float UIManager::GetPullPoint() const {
    return powerGauge ? powerGauge->point : 0.0f;
}
float UIManager::GetCirclePoint() const {
    return circleGauge ? circleGauge->point : 0.0f;
}

platform::Vec2 UIManager::GetJoystick() const {
    return joystick ? joystick->direction() : platform::Vec2{0.0f};
}

void UIManager::ActiveJoystick(bool set) {
    SetObjectActive(joystick, set);
}

void UIManager::ActionButtonActive(bool set) {
    SetObjectActive(ActionButton, set);
}

void UIManager::PerfectTextActive() {
    if (!PerfectText) return;
    PerfectText->SetActive(false);
    PerfectText->SetActive(true);
    perfectHide_.Kill();
    if (!services().tweens) return;
    platform::SceneObject* text = PerfectText;
    perfectHide_ =
        services().tweens->DelayedCall(1.1f, platform::TimeBase::Real, [text] { text->SetActive(false); });
    perfectHide_.BindTo(*text);
}

void UIManager::CoinFxActive(platform::Vec3 /*pos*/) {
    if (CoinFx) {
        CoinFx->SetActive(false);
        CoinFx->SetActive(true);
    }
    PlaySE(SE::Coin, SEPattern::Shot, 0.7f);
}

void UIManager::UIOnCoinFxActive(platform::Vec3 pos) {
    if (UIOnCoinFx) {
        UIOnCoinFx->node().SetPosition(pos);
        UIOnCoinFx->SetActive(false);
        UIOnCoinFx->SetActive(true);
    }
    PlaySE(SE::Coin, SEPattern::Shot, 0.7f);
}

void UIManager::PopFirstFree(const std::array<PopUISet*, 10>& pool, double num, platform::Vec3 at) {
    for (PopUISet* pop : pool) {
        if (!pop || pop->gameObject().activeSelf()) continue;
        pop->gameObject().node().localPosition = at;
        pop->gameObject().SetActive(true);
        pop->NumSet(num);
        return;
    }
}

void UIManager::BreakScorePopPoolSelection(double num, platform::Vec3 spawnPoint) {
    PopFirstFree(PopScoreSet, num, spawnPoint);
}

void UIManager::BreakCoinPopPoolSelection(double num, platform::Vec3 spawnPoint) {
    PopFirstFree(PopCoinSet, num, {spawnPoint.x, spawnPoint.y + 45.0f, spawnPoint.z});
}
