#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTriggerListener.h"

namespace platform {
class UiGroupAlpha;
}

// Fades the high-score marker while anything (the play's own marker) overlaps it on the bar.
class HighScoreWindowAlpha : public platform::Component, public platform::RectTriggerListener {
public:
    void OnRectTriggerEnter(platform::RectTrigger& other) override;
    void OnRectTriggerExit(platform::RectTrigger& other) override;

    platform::UiGroupAlpha* highScoreWindowGroup = nullptr;
    float alphaPower = 0.3f;
};
