/*
 * Keeps the flight's action button, its pips and its lifespan ring in step with the game.
 * ResetActionButton loads the number of actions and lights the pips, each push fires the beam and
 * spends one, and the last one locks the button until it is enabled again. The ring is refreshed
 * separately on every Update.
 */
#include "screens/ActionButton.h"

#include "economy/StatusManager.h"
#include "field/BulletBeam.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "play/GameManager.h"
#include "presentation/AudioManager.h"
#include "screens/TutorialManager.h"
#include "screens/TutorialUI.h"
#include "screens/UIManager.h"

void ActionButton::setStaminaGauge() {
    if (!staminaGauge || !GameManager::instance) return;
    GameManager& gm = *GameManager::instance;
    const float left = gm.countBeamLifespan;
    const float full = gm.GetBeamStatus(GameManager::BeamStatus::lifespan);
    // At exactly 0 neither branch runs and the ring keeps its last fill.
    if (left > 0.0f) {
        staminaGauge->SetFillAmount(left / full);
    } else if (left < 0.0f) {
        staminaGauge->SetFillAmount(0.0f);
    }
}

void ActionButton::ResetActionButton() {
    // Without a StatusManager the player gets a single action.
    actionCount = StatusManager::instance ? StatusManager::instance->GetActionCount() : 1;
    SetActionGauge();
    BtActivateChange(true);
}

void ActionButton::SetActionGauge() {
    for (size_t i = 0; i < actionGauge.size(); ++i) {
        platform::UiImage* pip = actionGauge[i];
        if (!pip) continue;
        const bool available = static_cast<int>(i) < actionCount;
        pip->gameObject().SetActive(available);
        // Pips dimmed by earlier pushes get their lit colour back.
        if (available) pip->color = enableColor;
    }
}

void ActionButton::BtActivateChange(bool set) {
    if (actionButton) actionButton->interactable = set;
}

void ActionButton::ActionButtonPush() {
    TutorialManager* tm = TutorialManager::instance;
    if (tm && tm->GetTutorialFlg()) {
        // During the guide the button works only once the flight has frozen to explain it.
        if (!tm->GetActionStopFlg()) return;
        tm->ChangeTimeScaleChange(true);
        if (tm->TutorialUI) tm->TutorialUI->UITutorialChange(TutorialUI::UITutorialPattern::Disable);
        if (UIManager::instance) UIManager::instance->ActiveJoystick(true);
    }
    if (GameManager::instance && GameManager::instance->beam) GameManager::instance->beam->BeamActionEnable();
    if (AudioManager::instance)
        AudioManager::instance->PlaySE(AudioManager::SE::Button, AudioManager::SEPattern::Shot, 1.0f);
    // Pips go out from the end: with 3 actions left, index 2 dims. The bounds matter because the
    // count may exceed the 16 pips; with 20 actions, the first four pushes dim nothing.
    const int spent = actionCount - 1;
    if (spent >= 0 && spent < static_cast<int>(actionGauge.size()) &&
        actionGauge[static_cast<size_t>(spent)]) {
        actionGauge[static_cast<size_t>(spent)]->color = disableColor;
    }
    actionCount -= 1;
    if (actionCount <= 0) BtActivateChange(false);
}
