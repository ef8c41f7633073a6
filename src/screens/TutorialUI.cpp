/*
 * Switches the backdrop and hint objects to one tutorial step and passes its number to the
 * animator.
 */
#include "screens/TutorialUI.h"

#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/UiImage.h"

void TutorialUI::UITutorialChange(UITutorialPattern state) {
    const int no = static_cast<int>(state);
    // A number outside 0 to 4 leaves backdrop, hints and current_ as they are but still reaches
    // the animator.
    const bool known = no >= 0 && no <= 4;
    if (known && BgBlack) BgBlack->gameObject().SetActive(state != UITutorialPattern::Disable);
    if (known) {
        current_ = state;
        for (size_t i = 0; i < hints.size(); ++i) {
            if (hints[i]) hints[i]->SetActive(static_cast<int>(i) == no);
        }
    }
    if (!TutorialAnimator) return;
    TutorialAnimator->SetInteger("No", no);
    TutorialAnimator->SetTrigger("Change");
}
