#pragma once

#include <functional>
#include <vector>

#include "platform/ui/UiElement.h"

namespace platform {

class SceneObject;
class UiToggleGroup;

// An on/off switch. A tap flips it (through UiEventSystem, like a button); in a group, switching
// one on switches the others off, and the one that is on cannot be tapped off unless the group
// allows it.
class UiToggle : public UiElement {
public:
    using Handler = std::function<void(bool)>;

    bool interactable = true;
    // Shown while the toggle is on and hidden while it is off (the check mark, a tab's highlight).
    SceneObject* graphic = nullptr;
    void SetGraphic(SceneObject* shownWhileOn);

    bool isOn() const { return isOn_; }
    // Sets the value and, when it changed, tells the value-changed handlers and the group.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    UiToggleGroup* group() const { return group_; }
    void SetGroup(UiToggleGroup* group);

    void AddListener(Handler handler) { onValueChanged_.push_back(std::move(handler)); }
    void RemoveAllListeners() { onValueChanged_.clear(); }

    // The tap: flips the toggle when it may be pressed now; returns whether anything was done.
    bool Click();
    bool IsInteractable() const { return interactable && IsInteractableInHierarchy(); }

    void OnDestroy() override;
    // A toggle that never woke (its object was never active) gets no OnDestroy; it still leaves
    // its group, which would otherwise keep a pointer to it.
    ~UiToggle() override;

private:
    friend class UiToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    UiToggleGroup* group_ = nullptr;
    std::vector<Handler> onValueChanged_;
};

}  // namespace platform
