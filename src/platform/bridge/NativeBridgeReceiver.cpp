#include "platform/bridge/NativeBridgeReceiver.h"

#include "platform/bridge/NativeBridgeHost.h"

namespace platform {

void NativeBridgeReceiver::On(std::string method, Handler handler) {
    handlers_[std::move(method)] = std::move(handler);
}

bool NativeBridgeReceiver::Receive(const std::string& method, const std::string& argument) {
    auto it = handlers_.find(method);
    if (it == handlers_.end()) return false;
    // Copied: the handler may register another one for its own name while it runs.
    Handler handler = it->second;
    handler(argument);
    return true;
}

void NativeBridgeReceiver::Awake() {
    host_ = services().bridge;
    if (host_) host_->AddReceiver(*this);
}

void NativeBridgeReceiver::OnDestroy() {
    if (host_) host_->RemoveReceiver(*this);
    host_ = nullptr;
}

}  // namespace platform
