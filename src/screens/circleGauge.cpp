/*
 * Sweeps point as a triangle wave over game time, with the animator's own stop parameter as the
 * run flag: circleMove writes it, Update reads it.
 */
#include "screens/circleGauge.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/motion/AnimatorHandle.h"

void circleGauge::ChangeCircleState(circleState state) {
    state_ = state;
    // Picking an animation restarts it from the bottom of the sweep.
    phase_ = 0.0f;
    point = 0.0f;
    if (!circleAnimator) return;
    circleAnimator->SetInteger("No", static_cast<int>(state));
    circleAnimator->SetTrigger("Change");
}

void circleGauge::circleMove(bool set) {
    if (circleAnimator) circleAnimator->Set(stop_.In(*circleAnimator, animatorStop), set ? 1.0f : 0.0f);
}

void circleGauge::setStopPoint(float num) {
    if (circleAnimator) circleAnimator->SetFloat("stopPoint", num);
}

void circleGauge::Update() {
    if (!circleAnimator || !services().time) return;
    if (circleAnimator->Get(stop_.In(*circleAnimator, animatorStop)) < 0.5f) return;
    const float sweep = state_ == circleState::Tutorial ? tutorialSweepSeconds : mainSweepSeconds;
    // The negated test also turns away NaN before the division.
    if (!(sweep > 0.0f)) return;
    phase_ += services().time->deltaTime() / sweep;
    phase_ -= std::floor(phase_);
    // Phase 0.25 and 0.75 both give 0.5, once rising and once falling; 1.3 has already wrapped to
    // 0.3, giving 0.6.
    point = phase_ < 0.5f ? phase_ * 2.0f : (1.0f - phase_) * 2.0f;
}
