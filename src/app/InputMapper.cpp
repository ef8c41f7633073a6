/*
 * Turns SDL events into touches and key presses for the game's Input, and into commands that the
 * caller collects with TakeCommands. Handle sorts each event by device; the mouse is touch 0, real
 * fingers get their own numbers, and keys and pads share one virtual finger. Events mostly just
 * record what is held, and Tick, run once a frame, moves the virtual finger to match. That finger
 * is in one state at a time: up, pressed, steering the stick or tapping the action button. Losing
 * the window's focus drops everything held.
 */
#include "app/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Input.h"

namespace app {

namespace {

using Key = platform::Input::Key;

// Separate bits, so several buttons can hold the one press together: Space and Enter down make 3,
// and releasing Space leaves 2.
constexpr int kSpace = 1, kEnter = 2, kPadA = 4;

// Letters, digits and function keys are mapped by distance from the first of each run, so SDLK_c
// becomes Key::A plus 2. This needs Key to list each run without gaps and in the same order as
// SDL. An unmapped key returns false and leaves out untouched.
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
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_ESCAPE:
            out = Key::Escape;
            return true;
        case SDLK_RETURN:
            out = Key::Enter;
            return true;
        case SDLK_BACKSPACE:
            out = Key::Backspace;
            return true;
        case SDLK_TAB:
            out = Key::Tab;
            return true;
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        default:
            return false;
    }
}

float Axis(Sint16 v) {
    const float a = static_cast<float>(v) / 32767.0f;
    // The lowest axis value, -32768, divides to slightly below -1, so the result is clamped.
    return std::clamp(a, -1.0f, 1.0f);
}

}  // namespace

// The map owns the open controllers. The mapper has to go before SDL shuts its controller
// subsystem down, since closing needs them still valid.
InputMapper::~InputMapper() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// Mouse positions come in window points while the letterbox works in drawable pixels: at a ratio
// of 2, point 100 becomes pixel 200 before it is mapped to the canvas.
platform::Vec2 InputMapper::MouseToCanvas(int x, int y, const Geometry& g) const {
    return g.box.ToCanvas(static_cast<float>(x) * g.windowToPixels, static_cast<float>(y) * g.windowToPixels);
}

// Swapping empties the queue as it is read, so each command is handed out once.
std::vector<InputMapper::CommandEvent> InputMapper::TakeCommands() {
    std::vector<CommandEvent> out;
    out.swap(commands_);
    return out;
}

// Forgets the touches without sending EndTouch, so whoever calls it must clear Input as well, as
// the focus handling does. Direction keys are not reset here.
void InputMapper::ReleaseAll() {
    mouseDown_ = false;
    fingers_.clear();
    finger_ = Finger::Up;
    pressSources_ = 0;
    actionPending_ = false;
    at_ = kCentre;
}

void InputMapper::Lift(platform::Input* input) {
    // Ends the touch where it last was. When the finger is already up nothing is sent, so lifting
    // twice does no harm; without an Input the state still changes.
    if (finger_ != Finger::Up && input) input->EndTouch(at_, kVirtualFinger);
    finger_ = Finger::Up;
}

void InputMapper::Press(bool down, platform::Input* input, const View& view) {
    (void)view;
    // A second source pressed during a press changes nothing here, since the finger is already
    // down.
    if (down) {
        // A key press is a new finger at the centre; a stick lean in progress gives way to it.
        if (finger_ == Finger::Pressed) return;
        Lift(input);
        at_ = kCentre;
        finger_ = Finger::Pressed;
        if (input) input->BeginTouch(at_, kVirtualFinger);
        return;
    }
    // The finger lifts when its last source is released, so callers must update pressSources_
    // before they call.
    if (finger_ == Finger::Pressed && pressSources_ == 0) Lift(input);
}

platform::Vec2 InputMapper::Lean() const {
    // Opposite keys cancel out. Canvas y grows upwards but a pad's y grows downwards, hence the
    // minus on padY_ below.
    platform::Vec2 d{(keyRight_ ? 1.0f : 0.0f) - (keyLeft_ ? 1.0f : 0.0f),
                     (keyUp_ ? 1.0f : 0.0f) - (keyDown_ ? 1.0f : 0.0f)};
    // One axis beyond the dead zone lets both through, so a mostly sideways lean keeps its small
    // vertical part.
    if (std::fabs(padX_) > kPadDeadZone || std::fabs(padY_) > kPadDeadZone)
        d += platform::Vec2{padX_, -padY_};
    // Keeps diagonals from being stronger than straight leans: right and up give (1, 1), cut to
    // about (0.71, 0.71). Shorter leans pass unchanged, so a pad can steer gently.
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > 1.0f ? d / len : d;
}

// Takes at most one step per frame, in order of priority: lift a finished action tap, start a
// waiting one, drag a press, then steer. Spreading the steps over frames lets the game see each
// touch begin, move and end.
void InputMapper::Tick(float dt, platform::Input* input, const View& view) {
    // While the menu is open, input is blocked or the window is in the background, the finger
    // stays as it is.
    if (view.menuOpen || view.blocked || !focused_) return;
    // A broken frame time counts as zero and a long stall as a quarter second, so the drag below
    // cannot jump far.
    dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, 0.25f) : 0.0f;
    if (finger_ == Finger::Action) {
        // The ACTION tap lifts one frame after it landed, so the button sees both.
        Lift(input);
        return;
    }
    if (actionPending_) {
        // A finger still down is lifted first and the request stays pending: the tap lands on the
        // next frame and lifts on the one after.
        if (finger_ != Finger::Up) {
            Lift(input);
            return;
        }
        // The request is used up even when no action button is showing, so it cannot fire later by
        // surprise.
        actionPending_ = false;
        if (view.actionButton) {
            at_ = *view.actionButton;
            finger_ = Finger::Action;
            if (input) input->BeginTouch(at_, kVirtualFinger);
        }
        return;
    }
    if (finger_ == Finger::Pressed) {
        const platform::Vec2 before = at_;
        // Pulling the pad's stick down places the finger directly, in proportion to the pull, and
        // takes precedence over the keys. The keys move it step by step at kDragSpeed.
        if (padY_ > kPadDeadZone) {
            at_.y = kCentre.y - padY_ * kPadPull;
        } else {
            const float dir = (keyUp_ ? 1.0f : 0.0f) - (keyDown_ ? 1.0f : 0.0f);
            // The drag stays between the canvas's bottom edge and the centre: Up can undo a pull
            // but not push past the start.
            at_.y = std::clamp(at_.y + dir * kDragSpeed * dt, 0.0f, kCentre.y);
        }
        // A finger that has not moved sends nothing.
        if (at_.y != before.y && input) input->MoveTouch(at_, kVirtualFinger);
        return;
    }
    const platform::Vec2 lean = Lean();
    // Steering needs flight: when flying ends or the keys are let go, the stick finger lifts.
    const bool leaning = view.flying && (lean.x != 0.0f || lean.y != 0.0f);
    if (!leaning) {
        if (finger_ == Finger::Stick) Lift(input);
        return;
    }
    if (finger_ == Finger::Up) {
        at_ = kCentre;
        finger_ = Finger::Stick;
        if (input) input->BeginTouch(at_, kVirtualFinger);
        return;  // the stick appears where the finger lands; the lean follows on the next frame
    }
    // Worked out from the centre each frame and not added up, so the finger is at most kStickReach
    // from the centre.
    at_ = kCentre + lean * kStickReach;
    if (input) input->MoveTouch(at_, kVirtualFinger);
}

// The order of the checks sets who gets a key: window shortcuts, the held directions, the menu,
// pause, the press keys, and last the game's plain keys. It returns true when the key is used up.
bool InputMapper::HandleKey(const SDL_KeyboardEvent& k, bool down, platform::Input* input, const View& view) {
    const SDL_Keycode sym = k.keysym.sym;
    const bool alt = (k.keysym.mod & KMOD_ALT) != 0;
    const bool ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
    // True for the first press and not for the system's auto-repeat, so holding F11 does not flip
    // the screen back and forth.
    const bool fresh = down && k.repeat == 0;
    if (fresh && (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)))) {
        Emit(Command::Fullscreen);
        return true;
    }
    if (fresh && ctrl && sym == SDLK_q) {
        Emit(Command::Quit);
        return true;
    }
    if (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) return true;  // its release is not the finger's
    // Held direction keys are tracked in every state, so a key held across the menu is not stuck.
    switch (sym) {
        case SDLK_LEFT:
        case SDLK_a:
            keyLeft_ = down;
            break;
        case SDLK_RIGHT:
        case SDLK_d:
            keyRight_ = down;
            break;
        case SDLK_UP:
        case SDLK_w:
            keyUp_ = down;
            break;
        case SDLK_DOWN:
        case SDLK_s:
            keyDown_ = down;
            break;
        default:
            break;
    }
    if (view.menuOpen) {
        // An open menu takes every key, releases included, so none of them reaches the game behind
        // it.
        if (!down) return true;
        switch (sym) {
            case SDLK_UP:
            case SDLK_w:
                Emit(Command::MenuUp);
                break;
            case SDLK_DOWN:
            case SDLK_s:
                Emit(Command::MenuDown);
                break;
            case SDLK_LEFT:
            case SDLK_a:
                Emit(Command::MenuLeft);
                break;
            case SDLK_RIGHT:
            case SDLK_d:
                Emit(Command::MenuRight);
                break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_SPACE:
                // Directions repeat while held, to run through a list, but activating and going
                // back need a new press each time.
                if (fresh) Emit(Command::MenuActivate);
                break;
            case SDLK_ESCAPE:
            case SDLK_BACKSPACE:
            case SDLK_p:
                if (fresh) Emit(Command::MenuBack);
                break;
            default:
                break;
        }
        return true;
    }
    // Comes before the blocked check, so pausing works while other input is blocked.
    if (fresh && (sym == SDLK_ESCAPE || sym == SDLK_p)) {
        Emit(Command::TogglePause);
        return true;
    }
    if (view.blocked) return false;
    if (sym == SDLK_SPACE || sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
        // Repeats of a press key are swallowed, since the finger is already down.
        if (k.repeat != 0) return true;
        const int bit = sym == SDLK_SPACE ? kSpace : kEnter;
        // A focused button takes the press; the release of a key that pressed it is not the finger's.
        if (view.focus && down && finger_ == Finger::Up) {
            if (input) input->PressKey(sym == SDLK_SPACE ? Key::Space : Key::Enter);
            return true;
        }
        // A release counts only if its own press set the bit. A key that went to a focused button
        // never did, so its release stops here.
        if (!down && (pressSources_ & bit) == 0) return true;
        // Updated before the call, because Press reads it to see whether anything still holds the
        // finger.
        pressSources_ = down ? (pressSources_ | bit) : (pressSources_ & ~bit);
        Press(down, input, view);
        return true;
    }
    // Only noted here, for Tick to turn into a tap. The key still goes on to Input as an ordinary
    // press below.
    if (fresh && sym == SDLK_x) actionPending_ = true;
    // Shift+Tab moves the focus back, as Up does.
    if (fresh && sym == SDLK_TAB && (k.keysym.mod & KMOD_SHIFT) != 0) {
        if (input) input->PressKey(Key::Up);
        return true;
    }
    Key key{};
    // Input hears first presses only; repeats and releases are reported as unused. Arrow keys get
    // here too, so they can move the focus besides steering.
    if (!fresh || !MapKey(sym, key)) return false;
    if (input) input->PressKey(key);
    return true;
}

// Follows the same rules as the keyboard, with A as one more source of the press. All open pads
// share one pair of axes and one A bit.
bool InputMapper::HandlePad(const SDL_Event& e, platform::Input* input, const View& view) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // With controllers switched off the event is still consumed, but no device is opened.
            if (!openControllers) return true;
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                // The added event carries a device index while the removed event carries an
                // instance id, so the map is keyed by the instance id.
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // Opening a pad that is already open gives the same controller with one more
                // reference. Closing it here drops just that extra one.
                if (pads_.count(id))
                    SDL_GameControllerClose(pad);
                else
                    pads_[id] = pad;
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
            }
            // A pad pulled out mid-press lets go of what it held.
            padX_ = padY_ = 0.0f;
            // Clearing the bit first lets Press lift the finger, unless Space or Enter still holds
            // it.
            if (pressSources_ & kPadA) {
                pressSources_ &= ~kPadA;
                Press(false, input, view);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                padX_ = Axis(e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                padY_ = Axis(e.caxis.value);
            else
                return false;
            if (view.menuOpen && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // The stick acts as a switch at half its travel and moves the menu only when the
                // step changes: 0.6, 0.7, 0.2, 0.6 gives two moves down, not three.
                const int step = padY_ > 0.5f ? 1 : padY_ < -0.5f ? -1 : 0;
                if (step != 0 && step != padMenuY_) Emit(step > 0 ? Command::MenuDown : Command::MenuUp);
                padMenuY_ = step;
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            const auto b = static_cast<SDL_GameControllerButton>(e.cbutton.button);
            // Tested before the blocked and menu checks, so Start works in those states too.
            if (b == SDL_CONTROLLER_BUTTON_START) {
                if (down) Emit(Command::TogglePause);
                return true;
            }
            if (view.blocked) return false;
            if (view.menuOpen) {
                // The menu acts on presses and swallows releases.
                if (!down) return true;
                switch (b) {
                    case SDL_CONTROLLER_BUTTON_A:
                        Emit(Command::MenuActivate);
                        break;
                    case SDL_CONTROLLER_BUTTON_B:
                        Emit(Command::MenuBack);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_UP:
                        Emit(Command::MenuUp);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                        Emit(Command::MenuDown);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                        Emit(Command::MenuLeft);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                        Emit(Command::MenuRight);
                        break;
                    default:
                        break;
                }
                return true;
            }
            if (b == SDL_CONTROLLER_BUTTON_A) {
                // A focused button gets Enter in place of a touch, but only while the virtual
                // finger is up, so a press in progress is not cut short.
                if (view.focus && down && finger_ == Finger::Up) {
                    if (input) input->PressKey(Key::Enter);
                    return true;
                }
                // As with the keys, a release whose press went to the button is dropped.
                if (!down && (pressSources_ & kPadA) == 0) return true;
                pressSources_ = down ? (pressSources_ | kPadA) : (pressSources_ & ~kPadA);
                Press(down, input, view);
                return true;
            }
            if (b == SDL_CONTROLLER_BUTTON_X) {
                if (down) actionPending_ = true;
                return true;
            }
            // The cross moves the keys' focus as the arrows do.
            const Key cross[] = {Key::Up, Key::Down, Key::Left, Key::Right};
            // SDL numbers the cross up, down, left, right without gaps, and the array must keep
            // that order for the offset to pick the right key.
            for (int i = 0; i < 4; ++i) {
                if (b != SDL_CONTROLLER_BUTTON_DPAD_UP + i) continue;
                if (down && input) input->PressKey(cross[i]);
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

// Returns whether the event was used. Input may be null: the mapper's own state and commands still
// follow the events.
bool InputMapper::Handle(const SDL_Event& e, const Geometry& g, platform::Input* input, const View& view) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // Touch screens also send synthesised mouse events; the finger events already count.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            const platform::Vec2 p = MouseToCanvas(e.button.x, e.button.y, g);
            if (view.menuOpen) {
                // No touch begins here and mouseDown_ stays false, so the drag and release that
                // follow this click are ignored.
                Emit(Command::MenuTap, p);
                return true;
            }
            // The button's position is its lower corner and the edges count as inside. A click
            // here is used up before any touch starts, so the game does not see it.
            if (view.pauseButton && p.x >= view.pauseButton->x && p.y >= view.pauseButton->y &&
                p.x <= view.pauseButton->x + view.pauseButtonSize.x &&
                p.y <= view.pauseButton->y + view.pauseButtonSize.y) {
                Emit(Command::TogglePause);
                return true;
            }
            mouseDown_ = true;
            if (input) input->BeginTouch(p, 0);
            return true;
        }
        case SDL_MOUSEMOTION:
            // Only a drag that began as a touch in the game is passed on; plain hovering is not.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            if (input) input->MoveTouch(MouseToCanvas(e.motion.x, e.motion.y, g), 0);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                return false;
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
                if (view.menuOpen) {
                    Emit(Command::MenuTap, p);
                    return true;
                }
                // Each landing gets a new number, because SDL may use the same finger id again for
                // a later touch.
                const int id = nextFinger_++;
                fingers_[e.tfinger.fingerId] = id;
                if (input) input->BeginTouch(p, id);
                return true;
            }
            const auto it = fingers_.find(e.tfinger.fingerId);
            // This finger landed on the menu, or was forgotten by ReleaseAll, so the game has no
            // touch to move or end.
            if (it == fingers_.end()) return false;
            if (e.type == SDL_FINGERMOTION) {
                if (input) input->MoveTouch(p, it->second);
            } else {
                if (input) input->EndTouch(p, it->second);
                // Removed after EndTouch, which still reads the number from the entry.
                fingers_.erase(it);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return HandleKey(e.key, e.type == SDL_KEYDOWN, input, view);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return HandlePad(e, input, view);
        case SDL_WINDOWEVENT: {
            const auto w = e.window.event;
            const bool lost = w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_MINIMIZED ||
                              w == SDL_WINDOWEVENT_HIDDEN;
            const bool back = w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_RESTORED ||
                              w == SDL_WINDOWEVENT_SHOWN;
            // Minimising can send several of these events; the flag makes the first do the work
            // and onFocus_ run once.
            if (lost && focused_) {
                focused_ = false;
                // A finger cannot stay down across a trip to the background; nor can a held key,
                // whose release will go to another window.
                ReleaseAll();
                keyLeft_ = keyRight_ = keyUp_ = keyDown_ = false;
                // ReleaseAll has only emptied the mapper's own records, so Input has to be cleared
                // separately.
                if (input) input->Clear();
                if (onFocus_) onFocus_(false);
                return true;
            }
            // Whichever return event comes first restores focus, and the rest fall through as
            // unused.
            if (back && !focused_) {
                focused_ = true;
                if (onFocus_) onFocus_(true);
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

}  // namespace app
