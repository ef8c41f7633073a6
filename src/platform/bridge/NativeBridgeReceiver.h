#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/Component.h"

namespace platform {

class NativeBridgeHost;

// Put on the scene object that the plug-in addresses by name; the components of that object
// register a handler per method name here. The plug-in's messages always carry one string, which
// handlers that take none simply ignore.
class NativeBridgeReceiver : public Component {
public:
    using Handler = std::function<void(const std::string& argument)>;

    // A second handler for the same method replaces the first.
    void On(std::string method, Handler handler);
    // False when no handler is registered for the method.
    bool Receive(const std::string& method, const std::string& argument);

    void Awake() override;
    void OnDestroy() override;

private:
    std::map<std::string, Handler, std::less<>> handlers_;
    NativeBridgeHost* host_ = nullptr;
};

}  // namespace platform
