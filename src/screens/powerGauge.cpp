#include "screens/powerGauge.h"

#include "platform/motion/AnimatorHandle.h"

void powerGauge::Update() {
    if (!powerAnimator) return;
    if (powerAnimator->GetFloat(animatorPoint) != point) powerAnimator->SetFloat(animatorPoint, point);
}
