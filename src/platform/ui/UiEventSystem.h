#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {

class Input;
class SceneObject;
class UiElement;

// Routes the first touch to the widgets: a press on a button or toggle (or on anything inside one)
// clicks it when the finger lifts over it; a drag that starts on a pager turns its pages instead;
// a press on a floating stick drives the stick. Only the topmost element under the finger is
// asked, so a widget hidden behind another never reacts.
//
// Keys move a focus among the buttons and toggles a tap could reach now (active, interactable and
// on top where they lie), in reading order: Tab, Down and Right to the next, Up and Left to the
// previous; Enter or Space presses the focused one. The focus comes by itself while the interface
// covers the screen's centre, where the keys' own finger would land (a window is up), starting on
// what lies there; over the open field it comes only with Tab, so the arrows steer and Space and
// Enter stay the finger. A touch puts a focus asked for with Tab away again.
//
// Put one on an object of its own, added before the game's components: it routes in its Update,
// which then runs before any game Update reads the same touch. Tests may call Process directly.
class UiEventSystem : public Component {
public:
    // Canvas pixels a finger may travel before a press on a pager becomes a drag.
    float dragThreshold = 24.0f;
    // Where the keys' finger lands, in canvas pixels: the screen's centre.
    static constexpr Vec2 kKeyFinger{540.0f, 960.0f};

    void Update() override;
    void Process(const Input& input);

    // The element held by the current press, or nullptr.
    // The element the keys press, or nullptr when there is no focus.
    UiElement* focused() const;
    // What the focus moves among now, in the order it moves: every button a tap could reach.
    std::vector<UiElement*> Focusables() const;

private:
    using Slot = std::weak_ptr<UiElement* const>;
    static UiElement* Get(const Slot& slot);

    // Keys of this frame move or press the focus; a touch of this frame drops a focus asked for.
    void UpdateFocus(const Input& input);
    // Moves the focus `step` buttons on (0: where it is, or where a window brings it) and presses
    // it. Without a key it is done only when the focus is read: finding where a window brings it
    // walks the whole interface, which a run that shows no focus (headless, the bot) never needs.
    // Returns the focus it leaves, or nullptr.
    UiElement* Settle(int step, bool tab, bool press) const;
    bool Focusable(UiElement* element) const;
    // Where the focus comes by itself: a button of the window under the keys' finger, or nullptr
    // over the open field or a window with none to offer.
    UiElement* WindowDefault() const;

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
    // Settled when read (see Settle), so a const read may move them.
    mutable Slot focus_;
    mutable bool focusAsked_ = false;  // Tab brought the focus over the open field
};

}  // namespace platform
