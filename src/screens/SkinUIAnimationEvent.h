#pragma once

#include "platform/core/Component.h"

class SkinUI;

// Sits on the level-up panel: the marked frame of its animation ("call LevelStatusUpdate" on the
// animator of the same object) starts the count-ups.
class SkinUIAnimationEvent : public platform::Component {
public:
    void LevelStatusUpdate();
    void Awake() override;

    ::SkinUI* SkinUI = nullptr;
};
