#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/ui/UiRect.h"

namespace platform {

// A 2D trigger on the interface canvas: it reports when another rectangle trigger starts and stops
// overlapping it. The rectangle is the object's UiRect, or `size` around the object's position
// when it has none. Contacts are worked out by RectTriggerSystem; both sides of a contact hear of
// it, through the handlers here and through any RectTriggerListener component on the object.
// Disabling a trigger (or its object) ends its contacts without a leave event. The first trigger
// to wake adds a RectTriggerSystem to the scene (on a root object of its own) when there is none,
// so a screen that uses triggers needs no other wiring.
class RectTrigger final : public Component {
public:
    using Handler = std::function<void(RectTrigger& other)>;

    Vec2 size{0.0f};  // used only when the object has no UiRect

    UiRect::Box canvasBox() const;
    const std::vector<RectTrigger*>& contacts() const { return contacts_; }
    bool IsTouching(const RectTrigger& other) const;

    void AddEnterHandler(Handler handler) { onEnter_.push_back(std::move(handler)); }
    void AddExitHandler(Handler handler) { onExit_.push_back(std::move(handler)); }

    void Awake() override;
    void OnDisable() override;

private:
    friend class RectTriggerSystem;
    void Enter(RectTrigger& other);
    void Exit(RectTrigger& other);

    std::vector<RectTrigger*> contacts_;
    std::vector<Handler> onEnter_;
    std::vector<Handler> onExit_;
};

}  // namespace platform
