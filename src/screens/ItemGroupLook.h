#pragma once

#include <string>

#include "platform/Types.h"

namespace platform {
class UiImage;
class UiText;
class UiToggle;
}  // namespace platform

// What a skin group and an action group share: how an item looks owned or locked and what its
// level caption says. Each returns nothing to decide; the groups keep their own state.
namespace ItemGroupLook {

// Owned: the toggle can be tapped and the picture shows in full colour; locked: neither.
void ApplyLock(bool owned, platform::UiImage* image, platform::UiToggle* toggle,
               const platform::Rgba& activeColor, const platform::Rgba& disableColor);
// "LEVEL12" on a level page (`word` and the level); a single space elsewhere, so the caption keeps
// its line.
std::string LevelCaption(const std::string& unlockPattern, int activeLevel, const std::string& word);
void SetFlash(platform::UiText* flash, bool set);

}  // namespace ItemGroupLook
