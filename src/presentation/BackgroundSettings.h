#pragma once

#include "platform/Component.h"
#include "platform/Types.h"

// One title background and the sky colour that goes with it.
class BackgroundSettings : public platform::Component {
public:
    platform::Rgba skyboxColor;
};
