#pragma once

#include <set>

#include "platform/core/Event.h"

namespace platform {
class AnimatorHandle;
class Random;
}  // namespace platform

// Attached to states of a chest's animation: each time one of them is left, a coin toss decides
// whether the chest plays its "CloseAnimation" variation, so the nine idle chests never move in step.
class RoomChestAnimation {
public:
    RoomChestAnimation(platform::AnimatorHandle& animator, std::set<int> states, platform::Random* random);

    int num = 0;  // the last draw

private:
    void OnStateExit(platform::AnimatorHandle& animator, int left);

    std::set<int> states_;
    platform::Random* random_;
    platform::Event<platform::AnimatorHandle&, int, int>::Token token_;
};
