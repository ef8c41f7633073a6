/*
 * Polls two keys and sends the matching action number to the player and effect animators together.
 */
#include "devtools/FxTest.h"

#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/Input.h"
#include "presentation/PlayerAnimationManager.h"

void FxTest::Update() {
    if (follow) {
        Player = follow->playerAnimator;
        Fx = follow->FxAnimator;
    }
    const platform::Input* input = services().input;
    if (!input) return;
    if (input->GetKeyDown(platform::Input::Key::Q)) Play(kStartAction);
    if (input->GetKeyDown(platform::Input::Key::W)) Play(kAttackAction);
}

void FxTest::Play(int action) {
    // The number is set before the trigger fires, so the change it starts sees the new action.
    // Either animator may be null.
    for (platform::AnimatorHandle* animator : {Player, Fx}) {
        if (!animator) continue;
        animator->SetInteger("ActionNo", action);
        animator->SetTrigger("Change");
    }
}
