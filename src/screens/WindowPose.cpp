#include "screens/WindowPose.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/UiGroupAlpha.h"

int WindowPose::Shown() const {
    if (!animator) return 0;
    // A trigger not yet taken by the controller is the state about to play.
    if (animator->controller() && !animator->IsTriggerPending(animator->controller()->trigger)) {
        return animator->currentState();
    }
    static const std::string kNo = "No";
    return animator->Get(no_.In(*animator, kNo));
}

void WindowPose::Apply() {
    ApplyFor(Shown());
}

void WindowPose::ApplyFor(int state) {
    for (const Part& p : parts) {
        if (p.object) p.object->SetActive(p.shownIn.count(state) > 0);
    }
}

void WindowPose::LateUpdate() {
    // Showing and hiding parts leaves the animator as it was: the state is asked for once.
    const int state = Shown();
    ApplyFor(state);
    if (!group || !animator) return;
    const float t = fadeSeconds > 0.0f ? std::clamp(animator->stateTime() / fadeSeconds, 0.0f, 1.0f) : 1.0f;
    const bool pending =
        animator->controller() && animator->IsTriggerPending(animator->controller()->trigger);
    if (fadeIn.count(state))
        group->alpha = pending ? 0.0f : t;
    else if (fadeOut.count(state))
        group->alpha = pending ? 1.0f : 1.0f - t;
    else
        group->alpha = 1.0f;
}
