#pragma once

namespace platform {
class UiToggle;
}

// Setting a toggle from code must not look like the player's tap: the toggle's own handlers stay
// silent. Toggles of its group that switch off because of it still tell theirs.
struct ToggleExt {
    static void SetIsOnWithoutCallback(platform::UiToggle& toggle, bool isOn);
};
