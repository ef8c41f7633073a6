#pragma once

#include <set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/motion/AnimatorHandle.h"

namespace platform {
class SceneObject;
class UiGroupAlpha;
}  // namespace platform

// The visible side of a window's animation: which parts (buttons, captions, the prize) show in
// which state, and a fade of the whole window as it comes in and goes out. The window's code only
// sets "No" and fires "Change"; the state shown is the animator's own, so states the animation
// reaches by itself ("Hold" after "In") bring their buttons with them. A part is hidden, never just
// dimmed, outside its states, so a button cannot be pressed in a state that does not offer it.
class WindowPose : public platform::Component {
public:
    struct Part {
        platform::SceneObject* object = nullptr;
        std::set<int> shownIn;
    };

    platform::AnimatorHandle* animator = nullptr;
    platform::UiGroupAlpha* group = nullptr;  // faded; may be null
    std::vector<Part> parts;
    std::set<int> fadeIn;   // states that fade the window up from nothing
    std::set<int> fadeOut;  // states that fade it away
    float fadeSeconds = 0.25f;

    void Add(platform::SceneObject& object, std::set<int> states) {
        parts.push_back({&object, std::move(states)});
    }
    // The state the window shows now: the animator's playing state, or its "No" without a controller.
    int Shown() const;
    // Applies the parts for the current state at once (the window calls it after each change, so a
    // button leaves in the same frame as the press that ended its state).
    void Apply();

    void LateUpdate() override;

private:
    void ApplyFor(int state);
    mutable platform::AnimatorHandle::CachedParam<int> no_;
};
