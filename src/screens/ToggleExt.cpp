/*
 * Forwards the new value to the toggle's own silent setter.
 */
#include "screens/ToggleExt.h"

#include "platform/ui/UiToggle.h"

void ToggleExt::SetIsOnWithoutCallback(platform::UiToggle& toggle, bool isOn) {
    toggle.SetIsOnWithoutNotify(isOn);
}
