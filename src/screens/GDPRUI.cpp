/*
 * Runs the consent pages as a state machine: page changes go through UIGDPRChange, which stores
 * the state and passes its number to the animator. The two answers are held as 1 for agreed and 0
 * for refused, while the switches read the other way round. Accept ends the dialog by reporting
 * both answers to the ads bridge and moving to Out.
 */
#include "screens/GDPRUI.h"

#include "bridges/AdManager.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/UiToggle.h"
#include "presentation/AudioManager.h"
#include "save/SavePrefs.h"
#include "screens/ToggleExt.h"

void GDPRUI::Awake() {
    // The ads bridge decides at start; the dialog must already be listening then.
    consentToken_ = AdManager::OnConsentRequired.Subscribe([this] { UIGDPRChange(GDPRUIState::Pop1); });
}

void GDPRUI::OnDestroy() {
    consentToken_.Reset();
}

void GDPRUI::ShowSetting(int index, bool refused) {
    const size_t i = static_cast<size_t>(index);
    if (On[i]) On[i]->SetActive(!refused);
    if (Off[i]) Off[i]->SetActive(refused);
}

void GDPRUI::UIGDPRChange(GDPRUIState state) {
    _currentState = state;
    // Pop3Hold is left out of this reset, so answers already switched survive a return to the page
    // through OnBackToPop3.
    if (state == GDPRUIState::Pop3 || state == GDPRUIState::Pop1) {
        _settingA = 1;
        _settingB = 1;
        if (state == GDPRUIState::Pop3) {
            ShowSetting(0, false);
            ShowSetting(1, false);
            // The switches show the settings: a fresh page starts with nothing refused.
            if (analyticToggle) ToggleExt::SetIsOnWithoutCallback(*analyticToggle, false);
            if (adToggle) ToggleExt::SetIsOnWithoutCallback(*adToggle, false);
        }
        // The status only moves from 0 to 1 here; reopening the dialog does not lower a stored 2.
        if (SavePrefs::instance && SavePrefs::instance->GetGDPRStatus() == 0)
            SavePrefs::instance->SetGDPRStatus(1);
    }
    if (GDPRUIAnimator) {
        GDPRUIAnimator->SetInteger("No", static_cast<int>(state));
        GDPRUIAnimator->SetTrigger("Change");
    }
}

void GDPRUI::PlayButton() {
    if (AudioManager::instance)
        AudioManager::instance->PlaySE(AudioManager::SE::Button, AudioManager::SEPattern::Shot, 1.0f);
}

void GDPRUI::OnGoToPop2() {
    PlayButton();
    UIGDPRChange(GDPRUIState::Pop2);
}

void GDPRUI::OnGoToPop3() {
    PlayButton();
    UIGDPRChange(GDPRUIState::Pop3);
}

void GDPRUI::OnBackToPop3() {
    PlayButton();
    UIGDPRChange(GDPRUIState::Pop3Hold);
}

void GDPRUI::SwitchA(bool isOn) {
    PlayButton();
    if (analyticToggle) ToggleExt::SetIsOnWithoutCallback(*analyticToggle, isOn);
    // Inverted: a switch turned on is a refusal and is stored as 0.
    _settingA = isOn ? 0 : 1;
    ShowSetting(0, isOn);
}

void GDPRUI::SwitchB(bool isOn) {
    PlayButton();
    if (adToggle) ToggleExt::SetIsOnWithoutCallback(*adToggle, isOn);
    _settingB = isOn ? 0 : 1;
    ShowSetting(1, isOn);
}

void GDPRUI::Confirm() {
    PlayButton();
    if (_settingA == 1 && _settingB == 1) {
        Accept();
    } else {
        UIGDPRChange(GDPRUIState::Pop4);
    }
}

void GDPRUI::Accept() {
    // Accepting from the first two pages agrees to both, whatever was set before; from later pages
    // the switched answers stand.
    if (_currentState == GDPRUIState::Pop1 || _currentState == GDPRUIState::Pop2) {
        _settingA = 1;
        _settingB = 1;
    }
    SavePrefs* save = SavePrefs::instance;
    if (save && save->GetIsShowGDPR() == 0) save->SetIsShowGDPR(1);
    if (AdManager::instance) {
        AdManager::instance->ReportGDPRAnalytic(_settingA);
        AdManager::instance->ReportGDPRAds(_settingB);
    }
    // Status 2 needs both answers at 1. With 1 and 0, both are still reported but the status stays
    // as it was.
    if (save && _settingA == 1 && _settingB == 1) save->SetGDPRStatus(2);
    UIGDPRChange(GDPRUIState::Out);
}
