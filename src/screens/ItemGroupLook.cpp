/*
 * Stateless helpers that put an item's owned or locked look, level caption and flash onto the
 * widgets passed in, skipping null ones.
 */
#include "screens/ItemGroupLook.h"

#include "platform/SceneObject.h"
#include "platform/UiImage.h"
#include "platform/UiText.h"
#include "platform/UiToggle.h"

namespace ItemGroupLook {

void ApplyLock(bool owned, platform::UiImage* image, platform::UiToggle* toggle,
               const platform::Rgba& activeColor, const platform::Rgba& disableColor) {
    if (toggle) toggle->interactable = owned;
    if (image) image->color = owned ? activeColor : disableColor;
}

std::string LevelCaption(const std::string& unlockPattern, int activeLevel, const std::string& word) {
    // The number follows the word directly, so any gap between them has to be part of the word.
    if (unlockPattern == "Level") return word + std::to_string(activeLevel);
    return " ";
}

void SetFlash(platform::UiText* flash, bool set) {
    if (flash) flash->gameObject().SetActive(set);
}

}  // namespace ItemGroupLook
