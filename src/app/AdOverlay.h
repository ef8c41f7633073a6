#pragma once

#include "app/Letterbox.h"
#include "platform/core/Types.h"

struct ImDrawList;
class DesktopCommonPlugin;

namespace scene {
class UiTexts;
}

namespace app {

class FontSet;

// The desktop plug-in's simulated advertisement, drawn over the whole game while one runs: a
// rewarded video or an interstitial with its countdown, and a close button. Closing a video early
// forfeits its reward; an interstitial simply ends. While it shows, it hides the game whole, as an
// advertisement on the phone does, and takes every touch.
class AdOverlay {
public:
    static bool Showing(const DesktopCommonPlugin* plugin);
    void Paint(ImDrawList& list, const DesktopCommonPlugin& plugin, const scene::UiTexts& texts,
               const FontSet& fonts, const Letterbox& box, float time) const;
    // A press at this canvas point while the overlay shows: true when it hit the close button, which
    // then ended the advertisement.
    static bool PressClose(DesktopCommonPlugin& plugin, platform::Vec2 canvasPoint);

    static constexpr platform::Vec2 kClose{985.0f, 1815.0f};
    static constexpr float kCloseRadius = 58.0f;
};

}  // namespace app
