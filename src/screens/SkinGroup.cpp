#include "screens/SkinGroup.h"

#include "platform/UiImage.h"
#include "platform/UiText.h"
#include "platform/UiToggle.h"
#include "play/StateManager.h"
#include "presentation/AudioManager.h"
#include "save/SavePrefs.h"
#include "screens/ItemGroupLook.h"
#include "screens/SkinUI.h"
#include "screens/ToggleExt.h"

void SkinGroup::Awake() {
    // Awake waits until the screen is first shown; by then the item may have its data, so the
    // look it starts with (locked) comes from the template instead.
    if (toggleBt) toggleBt->AddListener([this](bool isOn) { OnToggleValueChanged(isOn); });
}

void SkinGroup::setSkinGroup(const std::string& image, int level, int no, const std::string& pattern) {
    if (skinImage) skinImage->picture = image;
    activeLevel = level;
    skinNo = no;
    unlockPattern = pattern;
    setLevelText();
    checkSkinGroup();
}

void SkinGroup::checkSkinGroup() {
    const bool owned = SavePrefs::instance && SavePrefs::instance->GetSkinFlg(skinNo);
    lockSkin = !owned;
    ItemGroupLook::ApplyLock(owned, skinImage, toggleBt, activeColor, disableColor);
}

void SkinGroup::setLevelText() {
    if (levelText) levelText->text = ItemGroupLook::LevelCaption(unlockPattern, activeLevel, levelWord);
}

void SkinGroup::ChangeNewFlash(bool set) {
    ItemGroupLook::SetFlash(newFlash, set);
    newFlashFlg = set;
}

void SkinGroup::setToggleGrp(platform::UiToggleGroup* group) {
    if (toggleBt) toggleBt->SetGroup(group);
}

void SkinGroup::setSkinUI(::SkinUI* screen) {
    SkinUI = screen;
}

void SkinGroup::ChangeToggle(bool set) {
    if (toggleBt) ToggleExt::SetIsOnWithoutCallback(*toggleBt, set);
}

void SkinGroup::OnToggleValueChanged(bool isOn) {
    if (!isOn || !StateManager::instance ||
        StateManager::instance->GetCurrentState() != StateManager::gameState::Skin) {
        return;
    }
    if (AudioManager::instance) {
        AudioManager::instance->PlaySE(AudioManager::SE::Button, AudioManager::SEPattern::Shot, 1.0f);
    }
    if (SkinUI) SkinUI->ChangeSkin(skinNo);
}
