/*
 * Copies point into the animator each frame, writing only when the two differ.
 */
#include "screens/powerGauge.h"

#include "platform/motion/AnimatorHandle.h"

void powerGauge::Update() {
    if (!powerAnimator) return;
    const auto slot = point_.In(*powerAnimator, animatorPoint);
    if (powerAnimator->Get(slot) != point) powerAnimator->Set(slot, point);
}
