#pragma once

#include "platform/core/Component.h"

// Marks the scene's light rig; it carries no behaviour of its own.
class LightingManager : public platform::Component {};
