#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {
class UiButton;
class UiImage;
}  // namespace platform

// The action button of the flight: each press fires the beam's burst, one pip per action left,
// and the ring around it shows how much of the shot's lifespan remains.
class ActionButton : public platform::Component {
public:
    void ActionButtonPush();
    void ResetActionButton();
    void SetActionGauge();
    void BtActivateChange(bool set);
    void setStaminaGauge();

    void Update() override { setStaminaGauge(); }

    platform::UiImage* staminaGauge = nullptr;
    platform::UiButton* actionButton = nullptr;
    int actionCount = 0;
    std::array<platform::UiImage*, 16> actionGauge{};
    platform::Rgba enableColor{1.0f, 0.85f, 0.3f, 1.0f};
    platform::Rgba disableColor{0.25f, 0.25f, 0.3f, 0.8f};
};
