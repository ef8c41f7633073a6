#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace platform {

class UiRect;

// Base of the widgets that can take taps. An element takes part in the hit test when it is active
// and enabled, its raycastTarget flag is set, every group above it lets raycasts through and the
// point lies in the UiRect of its object (and inside every clipping parent).
class UiElement : public Component {
public:
    ~UiElement() override;

    bool raycastTarget = true;

    // The object's rectangle, or nullptr if it has none (then the element cannot be hit).
    UiRect* rect() const;
    // Active, enabled and not switched off by a group above (UiGroupAlpha::interactable).
    bool IsInteractableInHierarchy() const;

    // Lets the event system hold on to an element across frames without keeping it alive: the
    // slot reads nullptr once the element is gone.
    std::weak_ptr<UiElement* const> liveness() const { return alive_; }

private:
    std::shared_ptr<UiElement* const> alive_ = std::make_shared<UiElement* const>(this);
};

}  // namespace platform
