/*
 * Holds one on/off value and passes a change on in a fixed order: graphic, group, then listeners.
 * The toggle and its group hold plain pointers to each other, so SetGroup updates both sides
 * together.
 */
#include "platform/ui/UiToggle.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiToggleGroup.h"

namespace platform {

void UiToggle::SetGraphic(SceneObject* shownWhileOn) {
    graphic = shownWhileOn;
    ShowGraphic();
}

void UiToggle::OnDestroy() {
    SetGroup(nullptr);
}

UiToggle::~UiToggle() {
    if (group_) group_->Unregister(*this);
}

void UiToggle::SetGroup(UiToggleGroup* group) {
    if (group_ == group) return;
    if (group_) group_->Unregister(*this);
    group_ = group;
    if (!group_) return;
    group_->Register(*this);
    // A toggle that joins while on wins: members already on are switched off.
    if (isOn_) group_->NotifyToggleOn(*this);
}

void UiToggle::SetIsOn(bool on) {
    Set(on, true);
}

void UiToggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void UiToggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    ShowGraphic();
    // The group goes first, so the others are already off when this toggle's own handlers run.
    if (on && group_) group_->NotifyToggleOn(*this);
    if (!notify) return;
    const auto handlers = onValueChanged_;
    for (const auto& handler : handlers) {
        if (handler) handler(on);
    }
}

void UiToggle::ShowGraphic() {
    if (graphic) graphic->SetActive(isOn_);
}

bool UiToggle::Click() {
    if (!IsInteractable()) return false;
    if (isOn_ && group_ && !group_->allowSwitchOff) return false;
    SetIsOn(!isOn_);
    return true;
}

}  // namespace platform
