/*
 * Registers a handler with its own object's animator at Awake and forwards the event to SkinUI's
 * LevelUpdateAnimation, doing nothing when either of them is absent.
 */
#include "screens/SkinUIAnimationEvent.h"

#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "screens/SkinUI.h"

void SkinUIAnimationEvent::Awake() {
    if (auto* animator = gameObject().GetComponent<platform::AnimatorHandle>()) {
        animator->SetEventHandler("LevelStatusUpdate",
                                  std::function<void()>([this] { LevelStatusUpdate(); }));
    }
}

void SkinUIAnimationEvent::LevelStatusUpdate() {
    if (SkinUI) SkinUI->LevelUpdateAnimation();
}
