/*
 * Supplies the skin side of a collection item: ownership comes from the save store, and a choice
 * is passed to SkinUI::ChangeSkin().
 */
#include "screens/SkinGroup.h"

#include "save/SavePrefs.h"
#include "screens/SkinUI.h"

void SkinGroup::setSkinGroup(const std::string& image, int level, int no, const std::string& pattern) {
    SetUp(image, level, no, pattern);
}

void SkinGroup::checkSkinGroup() {
    CheckLock();
}

bool SkinGroup::Owned() const {
    return SavePrefs::instance && SavePrefs::instance->GetSkinFlg(skinNo);
}

void SkinGroup::Choose() {
    if (SkinUI) SkinUI->ChangeSkin(skinNo);
}
