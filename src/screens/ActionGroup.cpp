/*
 * Fits actions into the shared ItemGroup flow: ownership comes from the save's action flags, and
 * choosing goes through SkinUI.
 */
#include "screens/ActionGroup.h"

#include "save/SavePrefs.h"
#include "screens/SkinUI.h"

void ActionGroup::setActionGroup(const std::string& image, int level, int no, const std::string& pattern) {
    SetUp(image, level, no, pattern);
}

void ActionGroup::checkActionGroup() {
    CheckLock();
}

bool ActionGroup::Owned() const {
    // Without a save, nothing counts as owned.
    return SavePrefs::instance && SavePrefs::instance->GetActionFlg(actionNo);
}

void ActionGroup::Choose() {
    if (SkinUI) SkinUI->ChangeAction(actionNo);
}
