#include "platform/ui/UiButton.h"

namespace platform {

bool UiButton::Click() {
    if (!IsInteractable()) return false;
    // A handler may add or remove handlers (or switch screens); run the ones present now.
    const auto handlers = onClick_;
    for (const auto& handler : handlers) {
        if (handler) handler();
    }
    return true;
}

}  // namespace platform
