#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace platform {

class UiToggle;

// Keeps at most one of its toggles on (exactly one, unless allowSwitchOff). The toggles it switches
// off tell their handlers, even when the one switched on was set without notifying: a list that
// selects an item quietly still lets the previous item know it lost the selection.
class UiToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    const std::vector<UiToggle*>& toggles() const { return toggles_; }
    bool AnyTogglesOn() const;
    // The first toggle that is on, or nullptr.
    UiToggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);

    // Without allowSwitchOff, switches the first toggle on (telling its handlers) when none is.
    // Never done on its own: a list that restores a saved choice at start must not have the first
    // item chosen (and saved) behind its back.
    void EnsureValidState();
    void OnDestroy() override;
    // The same for a group that never woke: its toggles must not keep a pointer to it.
    ~UiToggleGroup() override;

private:
    friend class UiToggle;
    void Register(UiToggle& toggle);
    void Unregister(UiToggle& toggle);
    void NotifyToggleOn(UiToggle& toggle);

    std::vector<UiToggle*> toggles_;
};

}  // namespace platform
