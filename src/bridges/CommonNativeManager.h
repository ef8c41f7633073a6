#pragma once

#include <string_view>

#include "bridges/SingletonComponent.h"

class CommonNativePlugin;
namespace platform {
class NativeBridgeObject;
}

// Holds the shared plug-in object. It locates itself on first use (normally its own creation),
// which makes the object before any component starts.
class CommonNativeManager : public SingletonComponent<CommonNativeManager> {
public:
    static constexpr std::string_view TypeName = "CommonNativeManager";

    // The shared plug-in object; nullptr when the native side is missing.
    platform::NativeBridgeObject* CommonAndroidPlugin() const;
    CommonNativePlugin* commonNativePlugin() const { return _commonNativePlugin; }

protected:
    void Init() override;

private:
    CommonNativePlugin* _commonNativePlugin = nullptr;
};
