#include "app/InputMapper.h"

#include "platform/Input.h"

namespace app {

namespace {

using Key = platform::Input::Key;

bool MapKey(SDL_Keycode k, Key& out) {
    if (k >= SDLK_a && k <= SDLK_z) {
        out = static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
        return true;
    }
    if (k >= SDLK_0 && k <= SDLK_9) {
        out = static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
        return true;
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) {
        out = static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
        return true;
    }
    switch (k) {
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_RETURN: out = Key::Enter; return true;
        case SDLK_BACKSPACE: out = Key::Backspace; return true;
        case SDLK_TAB: out = Key::Tab; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        default: return false;
    }
}

}  // namespace

platform::Vec2 InputMapper::MouseToCanvas(int x, int y, const Geometry& g) const {
    return g.box.ToCanvas(static_cast<float>(x) * g.windowToPixels, static_cast<float>(y) * g.windowToPixels);
}

bool InputMapper::Handle(const SDL_Event& e, const Geometry& g, platform::Input* input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send synthesised mouse events; the finger events already count.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            mouseDown_ = true;
            if (input) input->BeginTouch(MouseToCanvas(e.button.x, e.button.y, g), 0);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            if (input) input->MoveTouch(MouseToCanvas(e.motion.x, e.motion.y, g), 0);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return false;
            mouseDown_ = false;
            if (input) input->EndTouch(MouseToCanvas(e.button.x, e.button.y, g), 0);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const platform::Vec2 p = g.box.ToCanvas(e.tfinger.x * static_cast<float>(g.drawableW),
                                                    e.tfinger.y * static_cast<float>(g.drawableH));
            if (e.type == SDL_FINGERDOWN) {
                const int id = nextFinger_++;
                fingers_[e.tfinger.fingerId] = id;
                if (input) input->BeginTouch(p, id);
                return true;
            }
            const auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return false;
            if (e.type == SDL_FINGERMOTION) {
                if (input) input->MoveTouch(p, it->second);
            } else {
                if (input) input->EndTouch(p, it->second);
                fingers_.erase(it);
            }
            return true;
        }
        case SDL_KEYDOWN: {
            Key k{};
            if (e.key.repeat != 0 || !MapKey(e.key.keysym.sym, k)) return false;
            if (input) input->PressKey(k);
            return true;
        }
        case SDL_WINDOWEVENT: {
            const auto w = e.window.event;
            const bool lost = w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_MINIMIZED ||
                              w == SDL_WINDOWEVENT_HIDDEN;
            const bool back = w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_RESTORED ||
                              w == SDL_WINDOWEVENT_SHOWN;
            if (lost && focused_) {
                focused_ = false;
                // A finger cannot stay down across a trip to the background.
                mouseDown_ = false;
                fingers_.clear();
                if (input) input->Clear();
                if (onFocus_) onFocus_(false);
                return true;
            }
            if (back && !focused_) {
                focused_ = true;
                if (onFocus_) onFocus_(true);
                return true;
            }
            return false;
        }
        default: return false;
    }
}

}  // namespace app
