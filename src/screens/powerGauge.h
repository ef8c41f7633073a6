#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/motion/AnimatorHandle.h"

// The pull gauge: its value is written by the shot input and mirrored into the display's animator.
class powerGauge : public platform::Component {
public:
    float point = 0.0f;  // 0..0.999
    platform::AnimatorHandle* powerAnimator = nullptr;
    std::string animatorPoint = "point";  // read at the first frame with each animator

    void Update() override;

private:
    platform::AnimatorHandle::CachedParam<float> point_;
};
