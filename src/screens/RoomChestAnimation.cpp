/*
 * Draws a number whenever one of the given states is left and fires "CloseAnimation" on a 1;
 * without a random source the draw is 0 and nothing fires. The handler captures this, so the
 * object must stay in place.
 */
#include "screens/RoomChestAnimation.h"

#include "platform/core/Random.h"
#include "platform/motion/AnimatorHandle.h"

RoomChestAnimation::RoomChestAnimation(platform::AnimatorHandle& animator, std::set<int> states,
                                       platform::Random* random)
    : states_(std::move(states)), random_(random) {
    token_ = animator.stateExited.Subscribe(
        [this](platform::AnimatorHandle& a, int left, int /*entered*/) { OnStateExit(a, left); });
}

void RoomChestAnimation::OnStateExit(platform::AnimatorHandle& animator, int left) {
    if (!states_.count(left)) return;
    num = random_ ? random_->Range(0, 2) : 0;
    if (num == 1) animator.SetTrigger("CloseAnimation");
}
