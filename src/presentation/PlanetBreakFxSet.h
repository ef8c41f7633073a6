#pragma once

#include "platform/core/Component.h"

namespace platform {
class ParticleEmitter;
}

// One pooled break effect: the fragment burst a target turns into.
class PlanetBreakFxSet : public platform::Component {
public:
    platform::ParticleEmitter* boxBreakFx = nullptr;
};
