/*
 * Advances the clocks: real and scaled time once per frame, fixed time by one step per
 * BeginFixedStep.
 */
#include "platform/core/Time.h"

namespace platform {

void Time::BeginFrame(float realDeltaTime) {
    unscaledDeltaTime_ = realDeltaTime;
    deltaTime_ = realDeltaTime * timeScale_;
    unscaledTime_ += realDeltaTime;
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::BeginFixedStep() {
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
}

}  // namespace platform
