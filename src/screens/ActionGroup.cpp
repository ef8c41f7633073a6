#include "screens/ActionGroup.h"

#include "platform/UiImage.h"
#include "platform/UiText.h"
#include "platform/UiToggle.h"
#include "play/StateManager.h"
#include "presentation/AudioManager.h"
#include "save/SavePrefs.h"
#include "screens/ItemGroupLook.h"
#include "screens/SkinUI.h"
#include "screens/ToggleExt.h"

void ActionGroup::Awake() {
    // Awake waits until the screen is first shown; by then the item may have its data, so the
    // look it starts with (locked) comes from the template instead.
    if (toggleBt) toggleBt->AddListener([this](bool isOn) { OnToggleValueChanged(isOn); });
}

void ActionGroup::setActionGroup(const std::string& image, int level, int no, const std::string& pattern) {
    if (actionImage) actionImage->picture = image;
    activeLevel = level;
    actionNo = no;
    unlockPattern = pattern;
    setLevelText();
    checkActionGroup();
}

void ActionGroup::checkActionGroup() {
    const bool owned = SavePrefs::instance && SavePrefs::instance->GetActionFlg(actionNo);
    lockAction = !owned;
    ItemGroupLook::ApplyLock(owned, actionImage, toggleBt, activeColor, disableColor);
}

void ActionGroup::setLevelText() {
    if (levelText) levelText->text = ItemGroupLook::LevelCaption(unlockPattern, activeLevel, levelWord);
}

void ActionGroup::ChangeNewFlash(bool set) {
    ItemGroupLook::SetFlash(newFlash, set);
    newFlashFlg = set;
}

void ActionGroup::setToggleGrp(platform::UiToggleGroup* group) {
    if (toggleBt) toggleBt->SetGroup(group);
}

void ActionGroup::setSkinUI(::SkinUI* screen) {
    SkinUI = screen;
}

void ActionGroup::ChangeToggle(bool set) {
    if (toggleBt) ToggleExt::SetIsOnWithoutCallback(*toggleBt, set);
}

void ActionGroup::OnToggleValueChanged(bool isOn) {
    if (!isOn || !StateManager::instance ||
        StateManager::instance->GetCurrentState() != StateManager::gameState::Skin) {
        return;
    }
    if (AudioManager::instance) {
        AudioManager::instance->PlaySE(AudioManager::SE::Button, AudioManager::SEPattern::Shot, 1.0f);
    }
    if (SkinUI) SkinUI->ChangeAction(actionNo);
}
