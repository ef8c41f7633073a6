/*
 * Writes a page's hint line and tints its background by tab, green for skins and orange for
 * actions; unset widgets are skipped.
 */
#include "screens/PageStatus.h"

#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

void PageStatus::setUnderText(const std::string& text) {
    if (underText) underText->text = text;
}

void PageStatus::ChangePageBG(TabGroup tab) {
    if (!pageBG) return;
    switch (tab) {
        case TabGroup::Skin:
            pageBG->color = greenBG;
            break;
        case TabGroup::Action:
            pageBG->color = orangeBG;
            break;
    }
}
