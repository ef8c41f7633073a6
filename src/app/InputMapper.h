#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/Letterbox.h"

namespace platform {
class Input;
}

namespace app {

// Turns SDL events into the game's touches and keys on the canvas, and into the front end's own
// commands (pause, fullscreen, quit, the pause menu's choices).
//
// The mouse is the first finger (left button down: a touch begins; motion while down: it moves;
// release: it ends). Real touch-screen fingers come as their own touches. The keyboard and the
// gamepad work one more finger, held at the centre of the screen: Space, Enter or the pad's A put it
// down and lift it, Down/S (or the left stick pulled down) drags it down for the charge; while the
// beam flies the arrows, WASD or the left stick lean it as the on-screen stick; X on either taps the
// ACTION button. While a button has the keys' focus (a window is up, or Tab asked for it), Space,
// Enter and A press that button and Tab, Shift+Tab, the arrows and the pad's cross move the focus
// (the game's event system keeps it). Keys also feed the developer tools. Focus changes reach the
// game as background and foreground notices.
class InputMapper {
public:
    struct Geometry {
        Letterbox box;
        float windowToPixels = 1.0f;  // drawable pixels per window point (HiDPI)
        int drawableW = 1;
        int drawableH = 1;
    };
    // What the screen shows that decides what a key means.
    struct View {
        bool menuOpen = false;  // keys choose in the pause menu, nothing reaches the game
        bool blocked = false;   // something covers the game: only pause, fullscreen, quit
        bool flying = false;    // the beam is out: the direction keys steer
        // A button has the keys' focus: Space, Enter and the pad's A press it instead of putting the
        // finger down, and the pad's cross moves the focus as the arrows do.
        bool focus = false;
        std::optional<platform::Vec2> actionButton;  // where the ACTION button is, while it is shown
        std::optional<platform::Vec2> pauseButton;   // lower-left corner of the on-screen pause button...
        platform::Vec2 pauseButtonSize{0.0f};        // ...and its size, in canvas units
    };
    enum class Command : int {
        TogglePause = 0,
        Fullscreen,
        Quit,
        MenuUp,
        MenuDown,
        MenuLeft,
        MenuRight,
        MenuActivate,
        MenuBack,
        MenuTap,  // `at` holds the canvas point
    };
    struct CommandEvent {
        Command command;
        platform::Vec2 at{0.0f};
    };
    using FocusHandler = std::function<void(bool focused)>;

    static constexpr int kVirtualFinger = 1000;
    static constexpr platform::Vec2 kCentre{540.0f, 960.0f};
    static constexpr float kDragSpeed = 450.0f;   // canvas units a second while Down/S is held
    static constexpr float kPadPull = 330.0f;     // canvas units of drag for the stick pulled fully down
    static constexpr float kStickReach = 140.0f;  // a full lean, as far as the on-screen stick's radius
    static constexpr float kPadDeadZone = 0.25f;

    InputMapper() = default;
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    void SetFocusHandler(FocusHandler handler) { onFocus_ = std::move(handler); }
    // Feeds `input` (may be null: events are then only tracked). Returns true if the event was used.
    bool Handle(const SDL_Event& e, const Geometry& g, platform::Input* input, const View& view);
    // Once a frame before the game's: held keys and sticks move the keyboard's finger.
    void Tick(float realSeconds, platform::Input* input, const View& view);
    // The commands since the last call, in order.
    std::vector<CommandEvent> TakeCommands();
    // Forgets every finger this side holds (the pause menu opened and the game's input is cleared).
    void ReleaseAll();
    // Off in tests: synthetic device events name no real pad.
    bool openControllers = true;

private:
    enum class Finger : int { Up = 0, Pressed, Stick, Action };

    platform::Vec2 MouseToCanvas(int x, int y, const Geometry& g) const;
    bool HandleKey(const SDL_KeyboardEvent& k, bool down, platform::Input* input, const View& view);
    bool HandlePad(const SDL_Event& e, platform::Input* input, const View& view);
    void Press(bool down, platform::Input* input, const View& view);
    void Lift(platform::Input* input);
    platform::Vec2 Lean() const;
    void Emit(Command c, platform::Vec2 at = platform::Vec2{0.0f}) { commands_.push_back({c, at}); }

    bool mouseDown_ = false;
    bool focused_ = true;
    std::map<SDL_FingerID, int> fingers_;  // SDL finger to our finger id
    int nextFinger_ = 1;                   // 0 is the mouse

    // The keyboard and gamepad finger.
    Finger finger_ = Finger::Up;
    platform::Vec2 at_ = kCentre;
    int pressSources_ = 0;  // bits: Space, Enter, pad A
    bool actionPending_ = false;
    // Held direction keys: left, right, up, down.
    bool keyLeft_ = false, keyRight_ = false, keyUp_ = false, keyDown_ = false;
    float padX_ = 0.0f, padY_ = 0.0f;  // left stick, -1..1, y down
    int padMenuY_ = 0;                 // the stick's last menu step, so one push moves one row
    std::map<SDL_JoystickID, SDL_GameController*> pads_;

    std::vector<CommandEvent> commands_;
    FocusHandler onFocus_;
};

}  // namespace app
