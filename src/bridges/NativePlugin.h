#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/bridge/NativeBridgeObject.h"
#include "platform/core/Component.h"

// Base of the plug-in wrappers: owns the plug-in object of one native class, if it made one.
class NativePlugin : public platform::Component {
public:
    static constexpr std::string_view ANDROIND_CLASS_NAME_FORMAT = "com.Harrowlake.Starvane.{0}";

    // The fully qualified class name for a short one.
    static std::string FullClassName(std::string_view className);

    // An empty name makes no object: the wrapper borrows the shared one instead.
    void Init(const std::string& className);

protected:
    // Empty when the name was empty, or the native side is missing or lacks the class.
    std::unique_ptr<platform::NativeBridgeObject> _androidPlugin;
};
