#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "app/Letterbox.h"

namespace platform {
class Input;
}

namespace app {

// Turns SDL events into the game's touches and keys on the canvas. The mouse is the first finger
// (left button down: a touch begins; motion while down: it moves; release: it ends; the game's input
// makes a still finger Stationary). Real touch-screen fingers come as their own touches. Keys feed
// the developer tools. Focus changes reach the game as background and foreground notices.
class InputMapper {
public:
    struct Geometry {
        Letterbox box;
        float windowToPixels = 1.0f;  // drawable pixels per window point (HiDPI)
        int drawableW = 1;
        int drawableH = 1;
    };
    using FocusHandler = std::function<void(bool focused)>;

    void SetFocusHandler(FocusHandler handler) { onFocus_ = std::move(handler); }
    // Feeds `input` (may be null: events are then only tracked). Returns true if the event was used.
    bool Handle(const SDL_Event& e, const Geometry& g, platform::Input* input);

private:
    platform::Vec2 MouseToCanvas(int x, int y, const Geometry& g) const;

    bool mouseDown_ = false;
    bool focused_ = true;
    std::map<SDL_FingerID, int> fingers_;  // SDL finger to our finger id
    int nextFinger_ = 1;                    // 0 is the mouse
    FocusHandler onFocus_;
};

}  // namespace app
