/*
 * Creates the native object under its class name and offers the device operations: web page,
 * review pop-up, vibration and an analytics report. Each operation writes its log line first, so
 * the log shows the request even when no native object exists. The call itself then goes through
 * the located CommonNativeManager.
 */
#include "bridges/CommonNativePlugin.h"

#include "bridges/CommonNativeManager.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/core/Log.h"

namespace {

// The device operations always reach the object held by the located manager, not necessarily
// this component's own.
platform::NativeBridgeObject* SharedPlugin() {
    CommonNativeManager* manager = CommonNativeManager::Instance();
    return manager ? manager->CommonAndroidPlugin() : nullptr;
}

}  // namespace

void CommonNativePlugin::Init() {
    NativePlugin::Init(std::string(ANDROID_CLASS_NAME));
}

void CommonNativePlugin::ShowAppStoreInApp(int /*id*/) {
    platform::Log::Info("ShowAppStoreInApp");
}

void CommonNativePlugin::ReportToFlurry(const std::string& key) {
    platform::Log::Info("ReportToFlurry : " + key);
    if (auto* plugin = SharedPlugin()) plugin->Call("reportToFlurry", key);
}

void CommonNativePlugin::ShowCommonWeb() {
    platform::Log::Info("ShowCommonWeb");
    const platform::DeviceServices* device = services().device;
    // Without a device service the language counts as not Japanese, so the USA page is the
    // fallback for that case and for all other languages.
    const bool japanese =
        device && device->systemLanguage() == platform::DeviceServices::SystemLanguage::Japanese;
    if (auto* plugin = SharedPlugin()) plugin->Call(japanese ? "showCommonWebJPN" : "showCommonWebUSA");
}

void CommonNativePlugin::ShowReviewPopUp() {
    platform::Log::Info("ShowReviewPopUp");
    if (auto* plugin = SharedPlugin()) plugin->Call("showReviewPopup");
}

void CommonNativePlugin::Vibrate() {
    platform::Log::Info("Vibrate");
    if (auto* plugin = SharedPlugin()) plugin->Call("vibrate");
}

void CommonNativePlugin::ShortVibrate() {
    platform::Log::Info("shortVibrate");
    if (auto* plugin = SharedPlugin()) plugin->Call("shortVibrate");
}
