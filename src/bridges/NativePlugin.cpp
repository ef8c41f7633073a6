/*
 * Expands a short class name into a qualified one and asks the bridge host for that object, which
 * the wrapper then owns.
 */
#include "bridges/NativePlugin.h"

#include "platform/bridge/NativeBridgeHost.h"
#include "platform/core/Log.h"

std::string NativePlugin::FullClassName(std::string_view className) {
    std::string name(ANDROIND_CLASS_NAME_FORMAT);
    const auto at = name.find("{0}");
    // The format must keep its "{0}": without it, find gives npos and replace throws.
    name.replace(at, 3, className);
    return name;
}

void NativePlugin::Init(const std::string& className) {
    if (className.empty()) return;
    const std::string fullName = FullClassName(className);
    platform::Log::Info("ネイティブプラグイン名 : " + fullName);
    platform::NativeBridgeHost* host = services().bridge;
    if (!host) {
        platform::Log::Warning("No native side in this run: " + fullName + " not created");
        return;
    }
    _androidPlugin = host->CreateObject(fullName);
}
