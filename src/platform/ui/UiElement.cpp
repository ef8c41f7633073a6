/*
 * Ties a widget to its object's rectangle, group state and liveness slot.
 */
#include "platform/ui/UiElement.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiGroupAlpha.h"
#include "platform/ui/UiRect.h"

namespace platform {

UiElement::~UiElement() {
    // Expires the liveness() slots before the Component base is destroyed.
    alive_.reset();
}

UiRect* UiElement::rect() const {
    return gameObject().GetComponent<UiRect>();
}

bool UiElement::IsInteractableInHierarchy() const {
    return isActiveAndEnabled() && UiGroupAlpha::EffectiveInteractable(gameObject());
}

}  // namespace platform
