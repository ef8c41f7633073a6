#pragma once

#include <string>

#include "platform/core/Component.h"

namespace platform {
class AnimatorHandle;
}

// The pull gauge: its value is written by the shot input and mirrored into the display's animator.
class powerGauge : public platform::Component {
public:
    float point = 0.0f;  // 0..0.999
    platform::AnimatorHandle* powerAnimator = nullptr;
    std::string animatorPoint = "point";

    void Update() override;
};
