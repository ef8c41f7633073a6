#pragma once

#include <vector>

#include "platform/Component.h"

namespace platform {

class UiToggle;

// Keeps at most one of its toggles on (exactly one, unless allowSwitchOff).
class UiToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    const std::vector<UiToggle*>& toggles() const { return toggles_; }
    bool AnyTogglesOn() const;
    // The first toggle that is on, or nullptr.
    UiToggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);

    // Without allowSwitchOff, switches the first toggle on when none is.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }
    void OnDestroy() override;

private:
    friend class UiToggle;
    void Register(UiToggle& toggle);
    void Unregister(UiToggle& toggle);
    void NotifyToggleOn(UiToggle& toggle, bool notify);

    std::vector<UiToggle*> toggles_;
};

}  // namespace platform
