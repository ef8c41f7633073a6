/*
 * Drives each chest's animator with a state number and a trigger. Start gives every animator
 * present its own idle variation; InChest staggers the entrances through sequences bound to this
 * object.
 */
#include "screens/ChestRoomModel.h"

#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/motion/TweenService.h"

void ChestRoomModel::Start() {
    variations_.clear();
    for (platform::AnimatorHandle* a : ChestAnimator) {
        if (a)
            variations_.push_back(
                std::make_unique<RoomChestAnimation>(*a, idleVariationStates, services().random));
    }
}

void ChestRoomModel::InChest() {
    for (size_t i = 0; i < ChestAnimator.size(); ++i) {
        const int no = static_cast<int>(i);
        // With the default 0.1 s step, chest 0 comes in at once and chest 3 after 0.3 s.
        const float wait = inDelayTime * static_cast<float>(i);
        if (!services().tweens || wait <= 0.0f) {
            ChestAnimChange(no, ChestAnim::In);
            continue;
        }
        services()
            .tweens->NewSequence()
            .Wait(wait)
            .Call([this, no] { ChestAnimChange(no, ChestAnim::In); })
            .BindTo(gameObject());
    }
}

void ChestRoomModel::ChestAnimChange(int no, ChestAnim state) {
    if (no < 0 || static_cast<size_t>(no) >= ChestAnimator.size()) return;
    platform::AnimatorHandle* a = ChestAnimator[static_cast<size_t>(no)];
    if (!a) return;
    // The number goes in before the trigger, so the change it sets off reads the new state.
    a->SetInteger("No", static_cast<int>(state));
    a->SetTrigger("Change");
}
