#pragma once

#include "platform/core/Component.h"

namespace platform {
class AnimatorHandle;
}
class PlayerAnimationManager;

// Preview keys for the attack motions: Q plays the attack start on the player model and its beam
// effect, W the attack itself.
class FxTest : public platform::Component {
public:
    static constexpr int kStartAction = 20;
    static constexpr int kAttackAction = 21;

    platform::AnimatorHandle* Player = nullptr;
    platform::AnimatorHandle* Fx = nullptr;
    // The player model is reloaded whenever the skin or action changes, and its animators with it;
    // when set, Player and Fx follow this manager's current ones.
    PlayerAnimationManager* follow = nullptr;

    void Update() override;

private:
    void Play(int action);
};
