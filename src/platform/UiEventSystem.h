#pragma once

#include <memory>

#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {

class Input;
class UiElement;

// Routes the first touch to the widgets: a press on a button or toggle (or on anything inside one)
// clicks it when the finger lifts over it; a drag that starts on a pager turns its pages instead;
// a press on a floating stick drives the stick. Only the topmost element under the finger is
// asked, so a widget hidden behind another never reacts.
//
// Put one on an object of its own, added before the game's components: it routes in its Update,
// which then runs before any game Update reads the same touch. Tests may call Process directly.
class UiEventSystem : public Component {
public:
    // Canvas pixels a finger may travel before a press on a pager becomes a drag.
    float dragThreshold = 24.0f;

    void Update() override;
    void Process(const Input& input);

    // The element held by the current press, or nullptr.
    UiElement* pressTarget() const;

private:
    using Slot = std::weak_ptr<UiElement* const>;
    static UiElement* Get(const Slot& slot);

    // The button or toggle that a press at this point would reach, or nullptr.
    UiElement* PressableAt(Vec2 point) const;
    void Begin(Vec2 point);
    void Move(Vec2 point);
    void Finish(Vec2 point);
    void Reset();

    bool tracking_ = false;
    int fingerId_ = -1;
    Vec2 pressStart_{0.0f};
    bool dragging_ = false;
    Slot press_;
    Slot pager_;
    Slot stick_;
};

}  // namespace platform
