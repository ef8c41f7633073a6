/*
 * Takes the player's shot from first tap to release and passes game events on to the widgets.
 * Update runs the handler of the current state, and UIMainChange does the entry work of each new
 * one: Disable waits for a tap on the title, PullGaugeActive for a second touch, CircleGaugeActive
 * for the drag and lift, then Release fires and End sleeps until the play is reset. The gauges
 * hold the pull and ring values, which EnterRelease's delayed shot hands to GameManager. Listen
 * ties outside events to the top strip, buttons, pop-ups and stick.
 */
#include "screens/UIManager.h"

#include <algorithm>

#include "bridges/AdManager.h"
#include "economy/StatusManager.h"
#include "field/BulletBeam.h"
#include "field/PlanetStatus.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/motion/TweenService.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiFloatingStick.h"
#include "platform/ui/UiRect.h"
#include "play/GameManager.h"
#include "play/PlayEnd.h"
#include "play/StateManager.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraManager.h"
#include "presentation/CameraRig.h"
#include "presentation/ChargeBeam.h"
#include "presentation/PlayerAnimationManager.h"
#include "save/SavePrefs.h"
#include "screens/ActionButton.h"
#include "screens/LevelUI.h"
#include "screens/PopUISet.h"
#include "screens/SkinUI.h"
#include "screens/StatusButton.h"
#include "screens/TapManager.h"
#include "screens/TopUI.h"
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
// Lower than the automatic limit: at a pull of 0.96 a lift can fire the shot, while holding on
// does not.
constexpr float kTutorialPullLift = 0.95f;
constexpr float kTutorialCircle = 0.921f;
// Real seconds of the charge and release steps.
constexpr float kTapReadyDelay = 0.25f;      // after the charge starts, before a tap counts
constexpr float kGaugeShowDelay = 0.25f;     // the pull gauge appears
constexpr float kGaugeHideDelay = 0.25f;     // both gauges go after the release
constexpr float kChargeVolumeDelay = 0.3f;   // the charge loop comes up to its volume
constexpr float kPerfectSlowSeconds = 2.0f;  // the slow motion of a perfect release
constexpr float kPerfectTimeScale = 0.2f;
constexpr float kPerfectMotionDelay = 0.5f;  // the attack motion of a perfect release
constexpr float kPerfectShotDelay = 0.7f;    // ... and its shot
constexpr float kShotDelay = 0.2f;           // the shot of any other release
constexpr float kPerfectTextSeconds = 1.1f;

const Input::Touch* FirstTouch(const platform::Services& s) {
    return s.input ? s.input->firstTouch() : nullptr;
}

// Without a state manager the answer is Title, so a tap can still begin a charge.
StateManager::gameState CurrentState() {
    return StateManager::instance ? StateManager::instance->GetCurrentState()
                                  : StateManager::gameState::Title;
}

// Callers keep the returned number to stop or change a loop later; -1 stands for no audio manager.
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
    Listen();
}

void UIManager::OnDestroy() {
    perfectHide_.Kill();
    listening_.Clear();
    // A newer instance may have put its own functions in these two hooks, so only the live one
    // clears them. They capture this and must not outlive it.
    if (instance == this) {
        instance = nullptr;
        BulletBeam::Joystick = nullptr;
        ChargeBeam::Gauges = nullptr;
    }
}

// What the play, the economy and the save tell the interface to show; only the live interface
// answers, as a second one would not be reached through the instance either.
void UIManager::Listen() {
    BulletBeam::Joystick = [this] { return GetJoystick(); };
    // Pull first, ring second: the reverse of ShotGauges.
    ChargeBeam::Gauges = [this] { return platform::Vec2{GetPullPoint(), GetCirclePoint()}; };
    listening_.Add(GameManager::Started, [this] {
        if (instance == this && LevelUI) LevelUI->SetText();
    });
    // Returning to Disable wakes Update from the End state, so the next tap on the title counts
    // again.
    listening_.Add(GameManager::PlayReset, [this] {
        if (instance != this) return;
        if (ActionButton) ActionButton->ResetActionButton();
        UIMainChange(UIMainState::Disable);
    });
    listening_.Add(GameManager::PlayEnded, [this] {
        if (instance == this && AudioManager::instance)
            AudioManager::instance->StopSE(MoveSENo, SEPattern::Loop);
    });
    listening_.Add(GameManager::ActionButtonShown, [this](bool set) {
        if (instance == this) ActionButtonActive(set);
    });
    listening_.Add(GameManager::JoystickShown, [this](bool set) {
        if (instance == this) ActiveJoystick(set);
    });
    listening_.Add(PlanetStatus::ScorePopUp, [this](const PlanetStatus& target, platform::Vec3 pos) {
        if (instance == this) BreakScorePopUp(target.planetScore, pos);
    });
    listening_.Add(PlanetStatus::CoinPopUp, [this](const PlanetStatus& target, platform::Vec3 pos) {
        if (instance == this) BreakCoinPopUp(target.dropCoin, pos);
    });
    listening_.Add(StatusManager::CurrentScoreChanged, [this](double score) {
        if (instance == this && TopUI) TopUI->updateScore(score);
    });
    listening_.Add(SavePrefs::CoinChanged, [this](double coin) {
        if (instance == this && TopUI) TopUI->updateCoin(coin);
    });
    // Each counted play moves the upgrade offered for a video on to the next button.
    listening_.Add(PlayEnd::PlayCounted, [this](int) {
        if (instance == this) SetRandomEnableMovie();
    });
    // A saved upgrade can change the score the level needs and with it the scale of the bar, so
    // HighScoreWindowSet runs too and places both markers anew.
    listening_.Add(SavePrefs::ParamSaved, [this](double coin) {
        if (instance != this) return;
        if (TopUI) {
            TopUI->SetLevelUpScore();
            TopUI->HighScoreWindowSet();
        }
        StatusButtonCheck();
        if (TopUI) TopUI->updateCoin(coin);
    });
}

// Ring value first, pull second, the order in which EnterRelease hands them to ShotBeam.
platform::Vec2 UIManager::ShotGauges() const {
    return {circleGauge ? circleGauge->point : 0.0f, powerGauge ? powerGauge->point : 0.0f};
}

// The pop-up point for a world point: projected by the main camera, then taken into the pop-up
// area's own space (a screen-space overlay, so canvas and screen coincide).
bool UIManager::PopUpPoint(platform::Vec3 world, platform::Vec3& spawn) const {
    // Without a camera rig or pop-up area the result is false and spawn is not written, so callers
    // must check before using it.
    const CameraRig* rig = CameraManager::instance ? CameraManager::instance->rig : nullptr;
    if (!rig || !PopUpUI) return false;
    const platform::Vec3 screen = rig->WorldToScreen(world + offset);
    const platform::Vec2 local = PopUpUI->CanvasToLocal({screen.x, screen.y});
    spawn = {local.x, local.y, 0.0f};
    return true;
}

void UIManager::BreakScorePopUp(double score, platform::Vec3 pos) {
    platform::Vec3 spawn;
    if (PopUpPoint(pos, spawn)) BreakScorePopPoolSelection(score, spawn);
}

void UIManager::BreakCoinPopUp(double coins, platform::Vec3 pos) {
    platform::Vec3 spawn;
    if (PopUpPoint(pos, spawn)) BreakCoinPopPoolSelection(coins, spawn);
    CoinFxActive(pos);
}

bool UIManager::Tutorial() const {
    return TutorialManager::instance && TutorialManager::instance->GetTutorialFlg();
}

// Every delay of the shot input counts real time: the release timing must hold in slow motion.
void UIManager::After(float seconds, std::function<void()> call) {
    // Without the tween service the call is dropped rather than run at once, so the steps that
    // depend on it do not happen.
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
        // EnterRelease did the work on entry, so this state lasts until the next update; the
        // delayed steps run on through End.
        case UIMainState::Release:
            UIMainChange(UIMainState::End);
            break;
        case UIMainState::End:
            // Nothing more until the next change of state (UIMainChange) wakes it.
            SetUpdateIdle(true);
            break;
    }
}

void UIManager::UpdateDisable() {
    const Input::Touch* touch = FirstTouch(services());
    if (!touch) return;
    TapManager* tap = TapManager::instance;
    const bool clear = tap ? tap->checkUgui() : true;
    const StateManager::gameState state = CurrentState();
    // Only the touch-down must miss the interface; tapHold carries that to the lift, which may end
    // anywhere.
    if (state == StateManager::gameState::Title && touch->phase == Input::TouchPhase::Began && clear) {
        tapHold = true;
    }
    // A tap outside the collection screen's widgets closes it.
    if (state == StateManager::gameState::Skin && clear && touch->phase == Input::TouchPhase::Began &&
        SkinUI) {
        SkinUI->UISkinChange(SkinUI::UISkinState::Disable);
    }
    // Asks for the state again because closing the collection screen above could have changed it.
    if (CurrentState() == StateManager::gameState::Title && tapHold &&
        touch->phase == Input::TouchPhase::Ended) {
        StartCharge();
    }
}

void UIManager::StartCharge() {
    tapHold = false;
    if (StateManager::instance) StateManager::instance->ChangeState(StateManager::gameState::Charge);
    UIMainChange(UIMainState::PullGaugeActive);
    // Clears the last shot's pull before the gauge appears 0.25 seconds later.
    if (powerGauge) powerGauge->point = 0.0f;
    Camera(CameraManager::CameraPattern::Charge);
    UIUnderChange(UIUnderPattern::Down);
    // UpdatePullGauge ignores touches until then, so a hasty second tap does not start the ring.
    After(kTapReadyDelay, [this] { tapDeray = true; });
    if (joystick) joystick->Release();
    if (SkinUI) SkinUI->UISkinChange(SkinUI::UISkinState::Hide);
    if (Tutorial()) ShowHint(TutorialUI::UITutorialPattern::PowerSwipe);
}

// Waits for a fresh touch-down that misses the interface; its position becomes the zero point of
// the pull. In the guide it also waits for the flag that rises two real seconds after the charge
// began.
void UIManager::UpdatePullGauge() {
    const Input::Touch* touch = FirstTouch(services());
    if (!touch || touch->phase != Input::TouchPhase::Began || !tapDeray) return;
    if (TapManager::instance && !TapManager::instance->checkUgui()) return;
    TutorialManager* tm = TutorialManager::instance;
    const bool tutorial = Tutorial();
    // tm is set whenever tutorial is true, because Tutorial() checks the instance first.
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
    // Screen y grows upwards here, so a downward drag counts: from 500 to 350 gives 150 / 300 =
    // 0.5, and from 500 to 100 gives 1.33, cut to 0.999. Above the start the pull is 0.
    float value = (startPoint.y - touch.y) / kFullPullPixels;
    if (value < 0.0f) value = 0.0f;
    if (value > kMaxPull) value = kMaxPull;
    powerGauge->point = value;
}

// In normal play a lift releases at once, whatever the pull. In the guide a lift or a held pull
// only raises the shot flag when the values are good enough, and the next update turns the flag
// into the release. A refused lift leaves the ring running and the pull as it was.
void UIManager::UpdateCircleGauge() {
    TutorialManager* tm = TutorialManager::instance;
    const bool tutorial = Tutorial();
    if (tutorial && tm->GetCircleCountFlg()) {
        // Handled before the touch, so the release comes even if the finger has left the screen.
        if (tm->GetCircleShotFlg()) {
            tm->circleGaugeMaxStop(false);
            UIMainChange(UIMainState::Release);
            return;
        }
        // Fires without a lift, for example at a pull of 0.99 with the ring at 0.93; a pull of
        // exactly 0.98 is not enough.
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
        // Once the shot flag is up the pull is frozen, so the drag cannot spoil the shot before
        // the release.
        if (!tutorial || !tm->GetCircleShotFlg()) SetPullFromTouch(touch->position);
    } else if (touch->phase == Input::TouchPhase::Began && tutorial) {
        // The guide refused a lift and waits for the player to touch and drag again, still measured
        // from the gauge's start point. A touch above that point lifts it to the finger: a gauge
        // begun by a tap near the bottom edge left no room below for the pull the guide demands,
        // and the ring would have run for good.
        if (touch->position.y > startPoint.y) startPoint = touch->position;
    }
}

// Does the entry work first, then stores the state and wakes Update, which may be asleep in End.
// An unknown value returns early and changes nothing.
void UIManager::UIMainChange(UIMainState state) {
    switch (state) {
        case UIMainState::Disable:
            SetObjectActive(powerGauge, false);
            SetObjectActive(circleGauge, false);
            break;
        case UIMainState::PullGaugeActive:
            if (Tutorial()) TutorialManager::instance->DontPowerChargeDelayTime();
            After(kGaugeShowDelay, [this] { SetObjectActive(powerGauge, true); });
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
    SetUpdateIdle(false);
}

void UIManager::EnterCircleGauge() {
    PlaySE(SE::Charge0, SEPattern::Shot, 0.8f);
    // The loop starts silent and is raised to 0.5 after 0.3 seconds, under the single sound played
    // above.
    ChargeSENo = PlaySE(SE::Charge, SEPattern::Loop, 0.0f);
    // Only while the charge still runs: after a quick release the flight loop has this channel.
    After(kChargeVolumeDelay, [this] {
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
    // The charge loop must stop before the flight loop starts, as both use the same channel.
    if (AudioManager::instance) AudioManager::instance->StopSE(ChargeSENo, SEPattern::Loop);
    MoveSENo = PlaySE(SE::Move, SEPattern::Loop, 0.2f);
    if (Tutorial()) ShowHint(TutorialUI::UITutorialPattern::Disable);
    // Stops the ring before its value is compared below and read again by the delayed shot.
    if (circleGauge) circleGauge->circleMove(false);
    Analytic("ALL_PLAY_COUNT_SHOT");
    const float perfectPoint =
        StatusManager::instance ? StatusManager::instance->circleGaugeMaxPoint : kDefaultPerfectPoint;
    // Reads the gauges when the delay ends, not now. The perfect shot comes 0.7 seconds after the
    // release, when the gauge objects are already hidden, so their points must not be reset on
    // hiding.
    auto shot = [this] {
        const platform::Vec2 gauges = ShotGauges();
        if (GameManager::instance) GameManager::instance->ShotBeam(gauges.x, gauges.y);
    };
    // The comparison is strict: with the default of 0.95, a ring at 0.95 is an ordinary release
    // and 0.96 a perfect one.
    if (GetCirclePoint() > perfectPoint) {
        PlaySE(SE::Perfect, SEPattern::Shot, 1.0f);
        Analytic("MAX_SHOT_COUNT");
        PerfectTextActive();
        if (services().time) services().time->SetTimeScale(kPerfectTimeScale);
        // The shot leaves at 0.7 seconds, so the slow motion covers its first 1.3 real seconds.
        After(kPerfectSlowSeconds, [this] {
            if (services().time) services().time->SetTimeScale(1.0f);
        });
        After(kPerfectMotionDelay, [] { Motion(PlayerAnimationManager::Animations::AttackAction); });
        After(kPerfectShotDelay, shot);
    } else {
        After(0.0f, [] { Motion(PlayerAnimationManager::Animations::AttackAction); });
        After(kShotDelay, shot);
    }
    After(kGaugeHideDelay, [this] { SetObjectActive(powerGauge, false); });
    After(kGaugeHideDelay, [this] { SetObjectActive(circleGauge, false); });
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
    // Without this, a second perfect release 0.5 seconds after the first would lose its text after
    // 0.6 seconds instead of 1.1.
    perfectHide_.Kill();
    if (!services().tweens) return;
    platform::SceneObject* text = PerfectText;
    perfectHide_ = services().tweens->DelayedCall(kPerfectTextSeconds, platform::TimeBase::Real,
                                                  [text] { text->SetActive(false); });
    // The callback holds a bare pointer to the text, so it is bound to that object and not to this
    // one.
    perfectHide_.BindTo(*text);
}

// Plays the effect where it stands; the position is not used. The sound comes even without an
// effect object.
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

void UIManager::StatusButtonCheck() {
    for (::StatusButton* button : StatusButton) {
        if (button) button->checkPrice();
    }
}

void UIManager::SetRandomEnableMovie() {
    // Withdraws the old offer first, so that at most one button carries it, and refreshes the
    // looks even when no new offer follows.
    for (::StatusButton* button : StatusButton) {
        if (button) button->movieLevelUpFlg = false;
    }
    StatusButtonCheck();
    const int n = SavePrefs::instance ? SavePrefs::instance->playCount : 0;
    if (n == 0) return;
    // After plays 1, 2, 3, 4, 5, ... the offer goes to buttons 0, 1, 2, 3, 0, ...
    const int index = n % 4 == 0 ? 3 : n % 4 - 1;
    if (index < 0) return;  // a negative count from a damaged save offers nothing
    if (::StatusButton* button = StatusButton[static_cast<size_t>(index)]) button->ActiveMovieLevelUpFlg();
}

void UIManager::PopFirstFree(const std::array<PopUISet*, 10>& pool, double num, platform::Vec3 at) {
    for (PopUISet* pop : pool) {
        // An active pop-up is still in use. With all ten busy or unset, the new number is dropped.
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
    // Raised by 45 so a planet's coin figure stands above its score figure: a point at y 200
    // becomes 245.
    PopFirstFree(PopCoinSet, num, {spawnPoint.x, spawnPoint.y + 45.0f, spawnPoint.z});
}
