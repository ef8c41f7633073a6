/*
 * Answers each query from the first touch the input service holds at that moment; a missing
 * service counts as no touch.
 */
#include "screens/TapManager.h"

#include "platform/core/Scene.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Input.h"

using platform::Input;

void TapManager::Awake() {
    instance = this;
}

void TapManager::OnDestroy() {
    // A newer instance may have taken the slot in its own Awake, so only the holder empties it.
    if (instance == this) instance = nullptr;
}

bool TapManager::checkUgui() const {
    const Input* input = services().input;
    const Input::Touch* touch = input ? input->firstTouch() : nullptr;
    if (!touch) return true;
    return !platform::HitTest::IsOverUi(scene(), touch->position);
}

bool TapManager::tapCheck(TapState state) const {
    const Input* input = services().input;
    const Input::Touch* touch = input ? input->firstTouch() : nullptr;
    if (!touch) return false;
    switch (state) {
        case TapState::Began:
            return touch->phase == Input::TouchPhase::Began;
        case TapState::Hold:
            return touch->phase == Input::TouchPhase::Moved;
        case TapState::Ended:
            return touch->phase == Input::TouchPhase::Ended;
    }
    return false;
}

platform::Vec2 TapManager::getTapPoint() const {
    const Input* input = services().input;
    const Input::Touch* touch = input ? input->firstTouch() : nullptr;
    // Without a touch this is (0, 0), which a real touch could also report, so ask tapCheck first.
    return touch ? touch->position : platform::Vec2{0.0f};
}
