#pragma once

#include <functional>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/UiElement.h"

namespace platform {

// A pressable area. Taps reach it through UiEventSystem: a press that begins on the button (or on
// a child of it) and ends still over it clicks it, unless the finger dragged a pager meanwhile.
class UiButton : public UiElement {
public:
    using Handler = std::function<void()>;

    bool interactable = true;
    // Drawn over the button's image while it is held, and in place of its colour while it is not
    // interactable; the renderer reads them.
    Rgba pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Rgba disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

    void AddListener(Handler handler) { onClick_.push_back(std::move(handler)); }
    void RemoveAllListeners() { onClick_.clear(); }

    // Runs the click handlers when the button may be pressed now; returns whether it did. The bot
    // and tests press buttons this way; the event system does too.
    bool Click();
    bool IsInteractable() const { return interactable && IsInteractableInHierarchy(); }
    bool pressed() const { return pressed_; }
    // Held-down look, set by the event system while a finger is on the button.
    void SetPressed(bool pressed) { pressed_ = pressed; }

    void OnDisable() override { pressed_ = false; }

private:
    std::vector<Handler> onClick_;
    bool pressed_ = false;
};

}  // namespace platform
