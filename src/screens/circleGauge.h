#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/motion/AnimatorHandle.h"

// The circular timing gauge. While its animator's stop parameter is 1 the gauge sweeps point
// 0 -> 1 -> 0 without end; the player stops it by lifting the finger, and a stop near the top is
// a perfect release. The tutorial animation sweeps slower so a first-time player can make it.
class circleGauge : public platform::Component {
public:
    enum class circleState : int { Main = 0, Tutorial = 1 };

    float point = 0.0f;
    platform::AnimatorHandle* circleAnimator = nullptr;
    std::string animatorStop = "stopPoint";  // read at the first use with each animator

    // Seconds of game time for one sweep up and back down, per animation (scene values).
    float mainSweepSeconds = 1.2f;
    float tutorialSweepSeconds = 2.4f;

    void ChangeCircleState(circleState state);
    void circleMove(bool set);
    void setStopPoint(float num);

    void Update() override;

private:
    circleState state_ = circleState::Main;
    float phase_ = 0.0f;  // 0..1 through the current sweep
    platform::AnimatorHandle::CachedParam<float> stop_;
};
