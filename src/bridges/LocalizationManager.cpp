/*
 * Picks the interface language from the device once the component awakes, and publishes the
 * component in the slot that texts read when enabled.
 */
#include "bridges/LocalizationManager.h"

#include "platform/bridge/DeviceServices.h"

void LocalizationManager::Awake() {
    instance = this;
    SetLanguage();
}

void LocalizationManager::OnDestroy() {
    // Another instance may hold the slot by now, so only its current holder clears it.
    if (instance == this) instance = nullptr;
}

void LocalizationManager::SetLanguage() {
    using System = platform::DeviceServices::SystemLanguage;
    const System system = services().device ? services().device->systemLanguage() : System::English;
    switch (system) {
        case System::Japanese:
            GameLanguage = Language::Japanese;
            break;
        case System::Korean:
            GameLanguage = Language::Korean;
            break;
        default:
            GameLanguage = Language::English;
            break;
    }
}
