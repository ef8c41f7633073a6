/*
 * Translates the ad wrapper's methods into named calls on the shared native object. Show and
 * report requests are instance calls whose results are not read here, while the three availability
 * checks are static calls that return a bool. The outcome of a shown ad comes back separately, as
 * a message to AdManager's receiver. Method names and argument types must match what
 * DesktopCommonPlugin dispatches on, including the mixed capitals.
 */
#include "bridges/AdPlugin.h"

#include "bridges/CommonNativeManager.h"
#include "platform/core/Log.h"

namespace {

// The pointer is borrowed from CommonNativePlugin, so callers use it at once and do not keep it.
platform::NativeBridgeObject* SharedPlugin() {
    CommonNativeManager* manager = CommonNativeManager::Instance();
    return manager ? manager->CommonAndroidPlugin() : nullptr;
}

}  // namespace

void AdPlugin::Init() {
    NativePlugin::Init(std::string());
}

void AdPlugin::showOptionalAd(int playCount) {
    if (auto* plugin = SharedPlugin()) plugin->Call("showOptionalAd", playCount);
}

bool AdPlugin::CanShowInster(int playCount) {
    auto* plugin = SharedPlugin();
    return plugin && plugin->CallStaticBool("CanShowInster", playCount);
}

bool AdPlugin::canShowRewardVideo() {
    auto* plugin = SharedPlugin();
    return plugin && plugin->CallStaticBool("canShowRewardVideo");
}

void AdPlugin::showRewardVideo() {
    if (auto* plugin = SharedPlugin()) plugin->Call("showRewardVideo");
}

void AdPlugin::showIndicator() {
    if (auto* plugin = SharedPlugin()) plugin->Call("showIndicator");
}

void AdPlugin::hideIndicator() {
    if (auto* plugin = SharedPlugin()) plugin->Call("hideIndicator");
}

void AdPlugin::hideAllAds() {
    if (auto* plugin = SharedPlugin()) plugin->Call("hideAllAds");
}

void AdPlugin::reportSessionPlayCount(int playCount) {
    if (auto* plugin = SharedPlugin()) plugin->Call("reportSessionPlayCount", playCount);
}

void AdPlugin::reportRetentionCount(int count) {
    if (auto* plugin = SharedPlugin()) plugin->Call("reportRetentionCount", count);
}

void AdPlugin::ReportAnalytic(const std::string& key) {
    // Logged even when there is no native object; a key sent through AdManager is logged there as
    // well.
    platform::Log::Info("ReportAnalytic : " + key);
    if (auto* plugin = SharedPlugin()) plugin->Call("reportAnalytic", key);
}

void AdPlugin::reportGDPRAnalytic(int result) {
    if (auto* plugin = SharedPlugin()) plugin->Call("reportGDPRAnalytic", result);
}

void AdPlugin::reportGDPRAds(int result) {
    if (auto* plugin = SharedPlugin()) plugin->Call("reportGDPRAds", result);
}

bool AdPlugin::CanShowGDPR() {
    auto* plugin = SharedPlugin();
    return plugin && plugin->CallStaticBool("CanShowGDPR");
}
