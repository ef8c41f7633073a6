/*
 * Fills the level panel from two sources: the level number from the save store and the bonus
 * percentages from StatusManager. The number is still written when there is no StatusManager.
 */
#include "screens/LevelUI.h"

#include <cstdio>
#include <string>

#include "economy/StatusManager.h"
#include "platform/bridge/Culture.h"
#include "platform/ui/UiText.h"
#include "save/SavePrefs.h"

std::string LevelUI::PercentText(float fraction, char decimalSeparator) {
    const float percent = fraction * 100.0f;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(percent));
    std::string text = buffer;
    // The separator is swapped in after formatting: 0.125 becomes 12.5, then "12,5%" with a comma.
    // Trailing zeros are already dropped, so 0.5 reads "50%".
    for (char& c : text) {
        if (c == '.') c = decimalSeparator;
    }
    return text + "%";
}

void LevelUI::SetText() {
    const char separator = services().culture ? services().culture->decimalSeparator : '.';
    if (levelNo && SavePrefs::instance) levelNo->text = std::to_string(SavePrefs::instance->level);
    StatusManager* status = StatusManager::instance;
    if (!status) return;
    if (strengthPercent) {
        strengthPercent->text =
            PercentText(status->GetLevelStatusPersent(StatusManager::LevelStatus::strength), separator);
    }
    if (earningsPercent) {
        earningsPercent->text =
            PercentText(status->GetLevelStatusPersent(StatusManager::LevelStatus::earnings), separator);
    }
}
