#pragma once

#include "platform/core/Component.h"
#include "platform/core/Types.h"

// One title background and the sky colour that goes with it.
class BackgroundSettings : public platform::Component {
public:
    platform::Rgba skyboxColor;
};
