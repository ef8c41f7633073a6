#include "field/BeamAction.h"

#include "platform/core/SceneObject.h"
#include "platform/motion/TriggerVolume.h"
#include "platform/motion/TweenService.h"

void BeamAction::Awake() {
    if (attackCol) attackCol->SetEnabled(false);
    if (enableRoot) enableRoot->SetActive(false);
}

void BeamAction::OnDestroy() {
    tweener.Kill();
    colliderTween_.Kill();
}

void BeamAction::ActiveAction() {
    tweener.Kill();
    if (enableRoot) {
        enableRoot->SetActive(false);
        enableRoot->SetActive(true);
    }
    if (attackCol) attackCol->SetEnabled(true);

    auto* tweens = services().tweens;
    if (!tweens) return;
    // The closing call of an earlier burst is left running on purpose: the volume only ever stays
    // open 0.1 s after the first of two quick bursts, as the burst timing has always been.
    colliderTween_ = tweens->DelayedCall(colliderTime, platform::TimeBase::Real, [this] {
        if (attackCol) attackCol->SetEnabled(false);
    });
    colliderTween_.BindTo(gameObject());
    tweener = tweens->DelayedCall(visualTime, platform::TimeBase::Real, [this] {
        if (enableRoot) enableRoot->SetActive(false);
    });
    tweener.BindTo(gameObject());
}
