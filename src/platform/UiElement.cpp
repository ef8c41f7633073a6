/*
 * Expires the liveness slot on destruction, so weak holders see the element as gone, and answers
 * rectangle and interactability queries from its object.
 */
#include "platform/UiElement.h"

#include "platform/SceneObject.h"
#include "platform/UiGroupAlpha.h"
#include "platform/UiRect.h"

namespace platform {

UiElement::~UiElement() {
    alive_.reset();
}

UiRect* UiElement::rect() const {
    return gameObject().GetComponent<UiRect>();
}

bool UiElement::IsInteractableInHierarchy() const {
    return isActiveAndEnabled() && UiGroupAlpha::EffectiveInteractable(gameObject());
}

}  // namespace platform
