/*
 * Adds the CommonNativePlugin component to the manager's own object, initialises it after the base
 * class, and lends out the bridge object it owns.
 */
#include "bridges/CommonNativeManager.h"

#include "bridges/CommonNativePlugin.h"
#include "platform/core/SceneObject.h"

void CommonNativeManager::Init() {
    SingletonComponent<CommonNativeManager>::Init();
    _commonNativePlugin = &gameObject().AddComponent<CommonNativePlugin>();
    _commonNativePlugin->Init();
}

platform::NativeBridgeObject* CommonNativeManager::CommonAndroidPlugin() const {
    return _commonNativePlugin ? _commonNativePlugin->AndroidPlugin() : nullptr;
}
