#pragma once

#include "platform/core/Component.h"
#include "platform/graphics/ShakeSource.h"

// Keeps a camera set-up trembling while it is live: the shake source sits on the set-up, so it is
// cleared when the set-up goes off and started again here when it comes back.
class CameraTremble : public platform::Component {
public:
    void OnEnable() override {
        if (source) source->GenerateImpulse();
    }

    platform::ShakeSource* source = nullptr;
};
