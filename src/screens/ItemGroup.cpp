#include "screens/ItemGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiToggle.h"
#include "play/StateManager.h"
#include "presentation/AudioManager.h"
#include "screens/ToggleExt.h"

void ItemGroup::Awake() {
    // Awake waits until the screen is first shown; by then the item may have its data, so the
    // look it starts with (locked) comes from the template instead.
    if (toggleBt) toggleBt->AddListener([this](bool isOn) { OnToggleValueChanged(isOn); });
}

void ItemGroup::SetUp(const std::string& image, int level, int no, const std::string& pattern) {
    if (platform::UiImage* picture = Picture()) picture->picture = image;
    activeLevel = level;
    SetNumber(no);
    unlockPattern = pattern;
    setLevelText();
    CheckLock();
}

void ItemGroup::CheckLock() {
    // Owned: the toggle can be tapped and the picture shows in full colour; locked: neither.
    const bool owned = Owned();
    SetLocked(!owned);
    if (toggleBt) toggleBt->interactable = owned;
    if (platform::UiImage* picture = Picture()) picture->color = owned ? activeColor : disableColor;
}

void ItemGroup::setLevelText() {
    // A single space off level pages, so the caption keeps its line.
    if (levelText) levelText->text = unlockPattern == "Level" ? levelWord + std::to_string(activeLevel) : " ";
}

void ItemGroup::ChangeNewFlash(bool set) {
    if (newFlash) newFlash->gameObject().SetActive(set);
    newFlashFlg = set;
}

void ItemGroup::setToggleGrp(platform::UiToggleGroup* group) {
    if (toggleBt) toggleBt->SetGroup(group);
}

void ItemGroup::setSkinUI(::SkinUI* screen) {
    SkinUI = screen;
}

void ItemGroup::ChangeToggle(bool set) {
    if (toggleBt) ToggleExt::SetIsOnWithoutCallback(*toggleBt, set);
}

void ItemGroup::OnToggleValueChanged(bool isOn) {
    if (!isOn || !StateManager::instance ||
        StateManager::instance->GetCurrentState() != StateManager::gameState::Skin) {
        return;
    }
    if (AudioManager::instance) {
        AudioManager::instance->PlaySE(AudioManager::SE::Button, AudioManager::SEPattern::Shot, 1.0f);
    }
    Choose();
}
