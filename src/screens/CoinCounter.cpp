/*
 * Copies the saved coin amount into a label, rebuilding the string only when the amount differs
 * from the one shown.
 */
#include "screens/CoinCounter.h"

#include "economy/DoubleExtensions.h"
#include "platform/ui/UiText.h"
#include "save/SavePrefs.h"

void CoinCounter::OnEnable() {
    shown_ = -1.0;
    LateUpdate();
}

void CoinCounter::LateUpdate() {
    if (!text || !SavePrefs::instance || SavePrefs::instance->coin == shown_) return;
    shown_ = SavePrefs::instance->coin;
    text->text = DoubleExtensions::ToReadableString(shown_);
}
