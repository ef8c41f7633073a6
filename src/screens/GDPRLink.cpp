/*
 * Hooks the button on its own object at start; each press then reads the label's current text and
 * hands it to the device if it begins with a web scheme.
 */
#include "screens/GDPRLink.h"

#include "platform/bridge/DeviceServices.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

void GDPRLink::Start() {
    if (auto* button = gameObject().GetComponent<platform::UiButton>())
        button->AddListener([this] { OnClick(); });
}

void GDPRLink::OnClick() {
    const auto* text = gameObject().GetComponentInChildren<platform::UiText>(true);
    if (!text) return;
    const std::string& address = text->text;
    // Searching backwards from position 0 can only match at the very start, so a leading space or
    // a scheme in capitals is refused.
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
        platform::Log::Warning("GDPRLink: not a web address, not opened: " + address);
        return;
    }
    if (services().device) services().device->OpenAddress(address);
}
