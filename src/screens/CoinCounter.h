#pragma once

#include "platform/core/Component.h"

namespace platform {
class UiText;
}

// The coins in hand, for a screen that covers the top HUD: the chest room shows them so the coins
// its chests pay are seen arriving.
class CoinCounter : public platform::Component {
public:
    void OnEnable() override;
    void LateUpdate() override;

    platform::UiText* text = nullptr;

private:
    double shown_ = -1.0;
};
