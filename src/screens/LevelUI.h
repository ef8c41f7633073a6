#pragma once

#include <string>

#include "platform/core/Component.h"

namespace platform {
class UiText;
}

// The level panel: the player level and the two bonuses the level gives.
class LevelUI : public platform::Component {
public:
    enum class UILevelState : int { Show = 0, Hide = 1 };

    void SetText();
    // A bonus fraction shown as a percentage: the 32-bit product with 100 in the general number
    // form (at most seven significant digits) and "%".
    static std::string PercentText(float fraction, char decimalSeparator = '.');

    platform::UiText* levelNo = nullptr;
    platform::UiText* strengthPercent = nullptr;
    platform::UiText* earningsPercent = nullptr;
};
