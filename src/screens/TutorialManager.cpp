/*
 * Steers the first play through flags that the shot input reads, timed waits in real seconds and
 * two freezes of the flight. Start switches the guide on when the save counts no plays. UIManager
 * starts the waits as the charge goes on, and GuidedFlight watches the remaining lifespan in the
 * Main state. Update sleeps outside the guided flight, and a state change or switching the guide
 * on wakes it.
 */
#include "screens/TutorialManager.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/motion/TweenService.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "save/SavePrefs.h"
#include "screens/TutorialUI.h"
#include "screens/UIManager.h"

namespace {

// Remaining lifespan (seconds) at which the flight freezes to explain steering, then the button.
constexpr float kMoveStopLifespan = 3.0f;
constexpr float kActionStopLifespan = 1.0f;

void Hint(TutorialUI* ui, TutorialUI::UITutorialPattern pattern) {
    if (ui) ui->UITutorialChange(pattern);
}

void Stick(bool shown) {
    if (UIManager::instance) UIManager::instance->ActiveJoystick(shown);
}

}  // namespace

void TutorialManager::Awake() {
    instance = this;
    // Update puts itself to sleep, so each state change must wake it or GuidedFlight would miss
    // the Main state.
    stateChanged_ = StateManager::Changed.Subscribe([this] { SetUpdateIdle(false); });
}

void TutorialManager::OnDestroy() {
    stateChanged_.Reset();
    if (instance == this) instance = nullptr;
}

void TutorialManager::Start() {
    if (SavePrefs::instance && SavePrefs::instance->playCount == 0) ChangeTutorialFlg(true);
}

void TutorialManager::ChangeTutorialFlg(bool set) {
    TutorialFlg = set;
    if (set) SetUpdateIdle(false);
}

// The guide's waits count real time so they run out while time is frozen.
void TutorialManager::After(float seconds, std::function<void()> call) {
    // Without the tween service the call is dropped, so a flag that waits on it stays false.
    if (!services().tweens) return;
    services().tweens->DelayedCall(seconds, platform::TimeBase::Real, std::move(call)).BindTo(gameObject());
}

void TutorialManager::DontPowerChargeDelayTime() {
    After(2.0f, [this] { dontPowerChargeFlg = true; });
}

void TutorialManager::CircleGaugeDelayTime() {
    After(5.0f, [this] { circleCountFlg = true; });
}

void TutorialManager::ChangeTimeScaleChange(bool active) {
    if (services().time) services().time->SetTimeScale(active ? 1.0f : 0.0f);
}

void TutorialManager::TapActionButton() {
    ChangeTimeScaleChange(true);
    Hint(TutorialUI, TutorialUI::UITutorialPattern::Disable);
}

void TutorialManager::circleGaugeRelease() {
    circleShotFlg = false;
    ChangeTimeScaleChange(true);
}

void TutorialManager::statusTapActive(bool set) {
    if (TapImage) TapImage->SetActive(set);
}

void TutorialManager::Update() {
    // The guide only acts in a guided flight: it sleeps through the rest until the state or the
    // guide's flag changes.
    if (!TutorialFlg) {
        SetUpdateIdle(true);
        return;
    }
    // Returns without sleeping, so the check repeats next frame until both managers exist.
    if (!StateManager::instance || !GameManager::instance) return;
    if (StateManager::instance->GetCurrentState() != StateManager::gameState::Main) {
        SetUpdateIdle(true);
        return;
    }
    GuidedFlight();
}

void TutorialManager::GuidedFlight() {
    const float left = GameManager::instance->countBeamLifespan;
    if (!moveStopFlg && left < kMoveStopLifespan) {
        ChangeTimeScaleChange(false);
        Hint(TutorialUI, TutorialUI::UITutorialPattern::BeamMove);
        // The lifespan stays below the limit on later frames, so without this flag the freeze
        // would start again each time.
        moveStopFlg = true;
        Stick(false);
        After(3.0f, [this] { ChangeTimeScaleChange(true); });
        After(3.0f, [this] { Hint(TutorialUI, TutorialUI::UITutorialPattern::Disable); });
        After(3.0f, [] { Stick(true); });
    }
    if (!actionStopFlg && left < kActionStopLifespan) {
        // No timer ends this freeze: time runs again once TapActionButton is called, which also
        // removes the hint.
        ChangeTimeScaleChange(false);
        Hint(TutorialUI, TutorialUI::UITutorialPattern::ActionTap);
        Stick(false);
        actionStopFlg = true;
    }
}
