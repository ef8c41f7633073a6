/*
 * Follows one finger from press to lift and turns it into clicks, page drags or stick movement.
 * Began fills up to three weak slots (pressable, pager, stick) from the element hit; later phases
 * reach the widgets through those slots, so one destroyed or disabled meanwhile simply drops out.
 * A pager drag empties the press slot, which is why one press cannot both drag and click. Each way
 * out of a press ends in Reset, which puts widgets and fields back to rest.
 */
#include "platform/UiEventSystem.h"

#include <glm/geometric.hpp>

#include "platform/HitTest.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/UiButton.h"
#include "platform/UiFloatingStick.h"
#include "platform/UiPager.h"
#include "platform/UiToggle.h"

namespace platform {

namespace {

template <typename T>
T* FindUpwards(const SceneObject& from) {
    for (const SceneObject* o = &from; o; o = o->parent()) {
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

// The nearest button or toggle at or above the object; whichever is nearer wins.
UiElement* FindPressable(const SceneObject& from) {
    for (const SceneObject* o = &from; o; o = o->parent()) {
        if (auto* b = o->GetComponent<UiButton>()) return b;
        if (auto* t = o->GetComponent<UiToggle>()) return t;
    }
    return nullptr;
}

bool Pressable(UiElement* e) {
    if (auto* b = dynamic_cast<UiButton*>(e)) return b->IsInteractable();
    if (auto* t = dynamic_cast<UiToggle*>(e)) return t->IsInteractable();
    return false;
}

void SetPressed(UiElement* e, bool pressed) {
    if (auto* b = dynamic_cast<UiButton*>(e)) b->SetPressed(pressed);
}

}  // namespace

void UiEventSystem::Update() {
    if (services().input) Process(*services().input);
}

UiElement* UiEventSystem::Get(const Slot& slot) {
    auto p = slot.lock();
    if (!p || !*p) return nullptr;
    UiElement* e = *p;
    return e->isActiveAndEnabled() ? e : nullptr;
}

UiElement* UiEventSystem::pressTarget() const {
    return Get(press_);
}

void UiEventSystem::Process(const Input& input) {
    const Input::Touch* touch = input.firstTouch();
    if (!touch) {
        Reset();
        return;
    }
    // A different finger ends the old press, and its moves are ignored until it sends its own
    // Began, because Reset clears tracking_.
    if (tracking_ && touch->fingerId != fingerId_) Reset();
    switch (touch->phase) {
        case Input::TouchPhase::Began:
            Reset();
            fingerId_ = touch->fingerId;
            Begin(touch->position);
            break;
        case Input::TouchPhase::Moved:
            if (tracking_) Move(touch->position);
            break;
        case Input::TouchPhase::Stationary:
            break;
        case Input::TouchPhase::Ended:
            if (tracking_) Finish(touch->position);
            Reset();
            break;
        case Input::TouchPhase::Canceled:
            Reset();
            break;
    }
}

UiElement* UiEventSystem::PressableAt(Vec2 point) const {
    UiElement* hit = HitTest::Raycast(scene(), point);
    return hit ? FindPressable(hit->gameObject()) : nullptr;
}

void UiEventSystem::Begin(Vec2 point) {
    tracking_ = true;
    pressStart_ = point;
    UiElement* hit = HitTest::Raycast(scene(), point);
    if (!hit) return;
    const SceneObject& from = hit->gameObject();
    // The nearest pressable is chosen before its state is checked, so a switched-off button takes
    // the press itself instead of passing it to a toggle above.
    if (UiElement* pressable = FindPressable(from); pressable && Pressable(pressable)) {
        press_ = pressable->liveness();
        SetPressed(pressable, true);
    }
    if (auto* pager = FindUpwards<UiPager>(from); pager && pager->IsInteractable())
        pager_ = pager->liveness();
    if (auto* stick = FindUpwards<UiFloatingStick>(from); stick && stick->IsInteractableInHierarchy()) {
        stick_ = stick->liveness();
        stick->Press(point);
    }
}

void UiEventSystem::Move(Vec2 point) {
    if (auto* pager = static_cast<UiPager*>(Get(pager_))) {
        // Distance counts in every direction and must exceed the threshold: at 24, a move of (24,
        // 0) is still a press, while (20, 15) has length 25 and becomes a drag.
        if (!dragging_ && glm::length(point - pressStart_) > dragThreshold) {
            // The finger is scrolling the pages, not pressing what lies on them.
            if (UiElement* pressed = Get(press_)) SetPressed(pressed, false);
            press_.reset();
            dragging_ = true;
            // Begins at the press point, not the current one, so the pages catch up with the
            // distance already travelled.
            pager->BeginDrag(pressStart_);
        }
        if (dragging_) pager->Drag(point);
    }
    // press_ is kept when the finger slides off, so the pressed look returns if it slides back.
    if (UiElement* pressed = Get(press_)) SetPressed(pressed, PressableAt(point) == pressed);
    if (auto* stick = static_cast<UiFloatingStick*>(Get(stick_))) stick->Drag(point);
}

void UiEventSystem::Finish(Vec2 point) {
    // The lift position may be the first to cross the threshold; moving there first makes a quick
    // flick a drag instead of a click.
    Move(point);
    if (dragging_) {
        if (auto* pager = static_cast<UiPager*>(Get(pager_))) pager->EndDrag(point);
    } else if (UiElement* pressed = Get(press_)) {
        // The finger must lift over the same widget, with nothing come in between meanwhile.
        if (PressableAt(point) == pressed) {
            SetPressed(pressed, false);
            // A click may tear down the very screen it sits on: nothing touches it afterwards.
            if (auto* b = dynamic_cast<UiButton*>(pressed)) {
                // Click checks interactability again, so a button switched off while held does not
                // run its handlers.
                b->Click();
            } else if (auto* t = dynamic_cast<UiToggle*>(pressed)) {
                t->Click();
            }
        }
    }
}

void UiEventSystem::Reset() {
    if (UiElement* pressed = Get(press_)) SetPressed(pressed, false);
    // After a finished drag CancelDrag does nothing, since EndDrag has already cleared the pager's
    // own flag.
    if (dragging_) {
        if (auto* pager = static_cast<UiPager*>(Get(pager_))) pager->CancelDrag();
    }
    if (auto* stick = static_cast<UiFloatingStick*>(Get(stick_))) stick->Release();
    tracking_ = false;
    fingerId_ = -1;
    dragging_ = false;
    press_.reset();
    pager_.reset();
    stick_.reset();
}

}  // namespace platform
