/*
 * Keeps the list of member toggles and switches the rest off when one reports that it went on.
 * Members point back at the group, so whichever side goes first has to clear the other's pointer.
 */
#include "platform/ui/UiToggleGroup.h"

#include <algorithm>

#include "platform/ui/UiToggle.h"

namespace platform {

void UiToggleGroup::Register(UiToggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.push_back(&toggle);
}

void UiToggleGroup::Unregister(UiToggle& toggle) {
    std::erase(toggles_, &toggle);
}

void UiToggleGroup::NotifyToggleOn(UiToggle& toggle) {
    // Iterates a copy: Set runs handlers, and one that makes a toggle join or leave would change
    // toggles_ during the loop.
    const auto others = toggles_;
    for (UiToggle* other : others) {
        // Set reports to the group only when switching on, so this call does not itself lead back
        // here.
        if (other != &toggle) other->Set(false, true);
    }
}

bool UiToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

UiToggle* UiToggleGroup::ActiveToggle() const {
    for (UiToggle* t : toggles_) {
        if (t->isOn()) return t;
    }
    return nullptr;
}

void UiToggleGroup::SetAllTogglesOff(bool notify) {
    const auto all = toggles_;
    for (UiToggle* t : all) t->Set(false, notify);
}

void UiToggleGroup::EnsureValidState() {
    if (allowSwitchOff || toggles_.empty() || AnyTogglesOn()) return;
    toggles_.front()->SetIsOn(true);
}

void UiToggleGroup::OnDestroy() {
    const auto all = toggles_;
    for (UiToggle* t : all) t->group_ = nullptr;
    toggles_.clear();
}

UiToggleGroup::~UiToggleGroup() {
    for (UiToggle* t : toggles_) t->group_ = nullptr;
}

}  // namespace platform
