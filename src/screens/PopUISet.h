#pragma once

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {
class UiText;
}

// One pooled pop-up number. It is taken from its pool by activation, rises and fades, and goes back
// to the pool by deactivating itself when its animation ends.
class PopUISet : public platform::Component {
public:
    void NumSet(double num);
    void ThisDisable();

    void OnEnable() override;
    void Update() override;

    platform::UiText* NumText = nullptr;
    float lifetime = 0.9f;       // seconds of game time on screen
    float riseDistance = 90.0f;  // canvas pixels risen over the lifetime

private:
    float age_ = 0.0f;
    platform::Vec3 base_{0.0f};
};
