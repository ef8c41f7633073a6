#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/InputMapper.h"
#include "platform/ui/Input.h"

namespace {

using app::InputMapper;
using Phase = platform::Input::TouchPhase;
using Command = InputMapper::Command;

constexpr float kDt = 0.1f;

SDL_Event Key(SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}
SDL_Event Pad(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}
SDL_Event Stick(SDL_GameControllerAxis axis, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value * 32767.0f);
    return e;
}
SDL_Event Device(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct Seen {
    std::optional<Phase> phase;  // of the first touch, if any
    platform::Vec2 at{0.0f};
    bool operator==(const Seen& o) const {
        return phase == o.phase &&
               (!phase || (std::abs(at.x - o.at.x) < 0.01f && std::abs(at.y - o.at.y) < 0.01f));
    }
};
std::string Describe(const std::vector<Seen>& frames) {
    std::string s;
    for (const auto& f : frames) {
        s += f.phase ? "[" + std::to_string(static_cast<int>(*f.phase)) + " " + std::to_string(f.at.x) + "," +
                           std::to_string(f.at.y) + "] "
                     : "[-] ";
    }
    return s;
}

// The window's side of a frame: events, the mapper's tick, then the game takes its input.
struct Rig {
    InputMapper mapper;
    platform::Input input;
    InputMapper::Geometry g;
    InputMapper::View view;
    std::vector<Command> commands;

    Rig() {
        mapper.openControllers = false;
        g.box = app::Letterbox::Fit(1080, 1920);  // one drawable pixel per canvas unit
        g.drawableW = 1080;
        g.drawableH = 1920;
    }
    Seen Frame(const std::vector<SDL_Event>& events = {}) {
        for (const auto& e : events) mapper.Handle(e, g, &input, view);
        for (const auto& c : mapper.TakeCommands()) commands.push_back(c.command);
        mapper.Tick(kDt, &input, view);
        input.BeginFrame();
        const auto* t = input.firstTouch();
        return t ? Seen{t->phase, t->position} : Seen{};
    }
};

using Script = std::vector<std::vector<SDL_Event>>;  // events of each frame

std::vector<Seen> Play(const Script& script, const InputMapper::View& view = {}) {
    Rig rig;
    rig.view = view;
    std::vector<Seen> seen;
    for (const auto& frame : script) seen.push_back(rig.Frame(frame));
    return seen;
}

const platform::Vec2 kCentre = InputMapper::kCentre;

// A press and a lift at the centre of the screen: the mouse, Space, Enter and the pad's A all make
// the same touch on the same frames.
TEST(InputMapper, EveryFingerTapsLikeTheMouse) {
    const std::vector<Seen> expected = {
        {Phase::Began, kCentre}, {Phase::Stationary, kCentre}, {Phase::Ended, kCentre}, {}};
    struct Case {
        const char* name;
        SDL_Event down, up;
    };
    const Case cases[] = {
        {"mouse", Mouse(SDL_MOUSEBUTTONDOWN, 540, 960), Mouse(SDL_MOUSEBUTTONUP, 540, 960)},
        {"space", Key(SDLK_SPACE, true), Key(SDLK_SPACE, false)},
        {"enter", Key(SDLK_RETURN, true), Key(SDLK_RETURN, false)},
        {"pad A", Pad(SDL_CONTROLLER_BUTTON_A, true), Pad(SDL_CONTROLLER_BUTTON_A, false)},
    };
    for (const auto& c : cases) {
        const auto seen = Play({{c.down}, {}, {c.up}, {}});
        EXPECT_EQ(seen, expected) << c.name << ": " << Describe(seen);
    }
    // A held key repeats; the finger does not go down again.
    SDL_Event repeat = Key(SDLK_SPACE, true);
    repeat.key.repeat = 1;
    const auto seen = Play({{Key(SDLK_SPACE, true)}, {repeat}, {Key(SDLK_SPACE, false)}});
    EXPECT_EQ(seen[1].phase, Phase::Stationary) << Describe(seen);
    EXPECT_EQ(seen[2].phase, Phase::Ended);
}

// The charge: held down, the finger is dragged downwards and lifted where the drag left it, just as
// a mouse dragged to the same point.
TEST(InputMapper, HoldingDownDragsTheFingerAsTheMouseWould) {
    const float keyDrop = InputMapper::kDragSpeed * kDt * 2;  // held over two frames
    const float padDrop = InputMapper::kPadPull * 0.5f;
    struct Case {
        const char* name;
        Script script;
        float drop;
    };
    const Case cases[] = {
        {"mouse",
         {{Mouse(SDL_MOUSEBUTTONDOWN, 540, 960)},
          {Mouse(SDL_MOUSEMOTION, 540, 960 + 135)},
          {},
          {},
          {Mouse(SDL_MOUSEBUTTONUP, 540, 960 + 135)}},
         135.0f},
        {"space + S",
         {{Key(SDLK_SPACE, true)}, {Key(SDLK_s, true)}, {}, {Key(SDLK_s, false)}, {Key(SDLK_SPACE, false)}},
         keyDrop},
        {"enter + Down",
         {{Key(SDLK_RETURN, true)},
          {Key(SDLK_DOWN, true)},
          {},
          {Key(SDLK_DOWN, false)},
          {Key(SDLK_RETURN, false)}},
         keyDrop},
        {"pad A + stick",
         {{Pad(SDL_CONTROLLER_BUTTON_A, true)},
          {Stick(SDL_CONTROLLER_AXIS_LEFTY, 0.5f)},
          {},
          {},
          {Pad(SDL_CONTROLLER_BUTTON_A, false)}},
         padDrop},
    };
    for (const auto& c : cases) {
        const auto seen = Play(c.script);
        const platform::Vec2 end{kCentre.x, kCentre.y - c.drop};
        EXPECT_EQ(seen.front(), (Seen{Phase::Began, kCentre})) << c.name << ": " << Describe(seen);
        EXPECT_EQ(seen[1].phase, Phase::Moved) << c.name << ": " << Describe(seen);
        EXPECT_EQ(seen.back(), (Seen{Phase::Ended, end})) << c.name << ": " << Describe(seen);
    }
    // The key drag stops at the bottom of the screen however long it is held.
    Script longHold = {{Key(SDLK_SPACE, true)}, {Key(SDLK_s, true)}};
    for (int i = 0; i < 40; ++i) longHold.push_back({});
    const auto seen = Play(longHold);
    EXPECT_EQ(seen.back().at.y, 0.0f) << Describe(seen);
}

// While the beam flies the direction keys and the stick lean the on-screen stick from the centre;
// on the ground they do nothing.
TEST(InputMapper, DirectionsSteerOnlyWhileTheBeamFlies) {
    InputMapper::View flying;
    flying.flying = true;
    const float r = InputMapper::kStickReach;
    struct Case {
        const char* name;
        SDL_Event on, off;
        platform::Vec2 lean;
    };
    const Case cases[] = {
        {"right", Key(SDLK_RIGHT, true), Key(SDLK_RIGHT, false), {r, 0.0f}},
        {"A", Key(SDLK_a, true), Key(SDLK_a, false), {-r, 0.0f}},
        {"W", Key(SDLK_w, true), Key(SDLK_w, false), {0.0f, r}},
        {"down", Key(SDLK_DOWN, true), Key(SDLK_DOWN, false), {0.0f, -r}},
        {"stick", Stick(SDL_CONTROLLER_AXIS_LEFTX, 1.0f), Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.0f), {r, 0.0f}},
        {"stick up",
         Stick(SDL_CONTROLLER_AXIS_LEFTY, -1.0f),
         Stick(SDL_CONTROLLER_AXIS_LEFTY, 0.0f),
         {0.0f, r}},
    };
    for (const auto& c : cases) {
        const auto seen = Play({{c.on}, {}, {c.off}, {}}, flying);
        const std::vector<Seen> expected = {
            {Phase::Began, kCentre}, {Phase::Moved, kCentre + c.lean}, {Phase::Ended, kCentre + c.lean}, {}};
        EXPECT_EQ(seen, expected) << c.name << ": " << Describe(seen);
        const auto grounded = Play({{c.on}, {}, {c.off}});
        EXPECT_FALSE(grounded[1].phase) << c.name << " on the ground: " << Describe(grounded);
    }
    // A slight lean of the stick is no lean at all.
    const auto seen = Play({{Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.1f)}, {}}, flying);
    EXPECT_FALSE(seen[1].phase);
}

// X, on the keyboard or the pad, taps the ACTION button where it is shown; a steering finger is
// lifted first, so the button sees a tap of its own.
TEST(InputMapper, XTapsTheActionButton) {
    InputMapper::View view;
    view.flying = true;
    view.actionButton = platform::Vec2{870.0f, 270.0f};
    for (const SDL_Event& x : {Key(SDLK_x, true), Pad(SDL_CONTROLLER_BUTTON_X, true)}) {
        auto seen = Play({{x}, {}, {}}, view);
        const std::vector<Seen> tap = {
            {Phase::Began, *view.actionButton}, {Phase::Ended, *view.actionButton}, {}};
        EXPECT_EQ(seen, tap) << Describe(seen);
        seen = Play({{Key(SDLK_RIGHT, true)}, {}, {x}, {}, {}, {}}, view);
        EXPECT_EQ(seen[2].phase, Phase::Ended) << Describe(seen);
        EXPECT_EQ(seen[3], (Seen{Phase::Began, *view.actionButton})) << Describe(seen);
        EXPECT_EQ(seen[4], (Seen{Phase::Ended, *view.actionButton})) << Describe(seen);
    }
    view.actionButton.reset();
    const auto seen = Play({{Key(SDLK_x, true)}, {}}, view);
    EXPECT_FALSE(seen[0].phase || seen[1].phase) << "no button shown, nothing to tap";
}

// The front end's own keys, and the pause menu taking every key and click while it is open.
TEST(InputMapper, KeysAndButtonsGiveTheFrontEndsCommands) {
    InputMapper::View closed;
    closed.pauseButton = platform::Vec2{20.0f, 20.0f};
    closed.pauseButtonSize = platform::Vec2{110.0f, 110.0f};
    InputMapper::View open;
    open.menuOpen = true;
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        const InputMapper::View& view;
        std::vector<Command> commands;
    };
    const Case cases[] = {
        {"Escape", {Key(SDLK_ESCAPE, true)}, closed, {Command::TogglePause}},
        {"P", {Key(SDLK_p, true)}, closed, {Command::TogglePause}},
        {"Start", {Pad(SDL_CONTROLLER_BUTTON_START, true)}, closed, {Command::TogglePause}},
        {"pause button", {Mouse(SDL_MOUSEBUTTONDOWN, 60, 1860)}, closed, {Command::TogglePause}},
        {"F11", {Key(SDLK_F11, true)}, closed, {Command::Fullscreen}},
        {"Alt+Enter",
         {Key(SDLK_RETURN, true, KMOD_LALT), Key(SDLK_RETURN, false, KMOD_LALT)},
         closed,
         {Command::Fullscreen}},
        {"Ctrl+Q", {Key(SDLK_q, true, KMOD_LCTRL)}, closed, {Command::Quit}},
        {"Ctrl+Q in the menu", {Key(SDLK_q, true, KMOD_RCTRL)}, open, {Command::Quit}},
        {"menu keys",
         {Key(SDLK_DOWN, true), Key(SDLK_w, true), Key(SDLK_LEFT, true), Key(SDLK_d, true),
          Key(SDLK_SPACE, true), Key(SDLK_RETURN, true), Key(SDLK_ESCAPE, true)},
         open,
         {Command::MenuDown, Command::MenuUp, Command::MenuLeft, Command::MenuRight, Command::MenuActivate,
          Command::MenuActivate, Command::MenuBack}},
        {"menu pad",
         {Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true), Pad(SDL_CONTROLLER_BUTTON_A, true),
          Pad(SDL_CONTROLLER_BUTTON_B, true), Pad(SDL_CONTROLLER_BUTTON_START, true)},
         open,
         {Command::MenuDown, Command::MenuActivate, Command::MenuBack, Command::TogglePause}},
        // One push of the stick is one row, however far it goes.
        {"menu stick",
         {Stick(SDL_CONTROLLER_AXIS_LEFTY, 0.7f), Stick(SDL_CONTROLLER_AXIS_LEFTY, 1.0f),
          Stick(SDL_CONTROLLER_AXIS_LEFTY, 0.0f), Stick(SDL_CONTROLLER_AXIS_LEFTY, -0.8f)},
         open,
         {Command::MenuDown, Command::MenuUp}},
        {"menu click",
         {Mouse(SDL_MOUSEBUTTONDOWN, 540, 960), Mouse(SDL_MOUSEBUTTONUP, 540, 960)},
         open,
         {Command::MenuTap}},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.view = c.view;
        const Seen first = rig.Frame(c.events);
        const Seen second = rig.Frame();
        EXPECT_EQ(rig.commands, c.commands) << c.name;
        // None of them is a touch for the game.
        EXPECT_FALSE(first.phase || second.phase) << c.name;
    }
    // A menu click says where it landed, on the canvas.
    Rig rig;
    rig.view = open;
    rig.mapper.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 1820), rig.g, &rig.input, rig.view);
    const auto taken = rig.mapper.TakeCommands();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_FLOAT_EQ(taken[0].at.x, 100.0f);
    EXPECT_FLOAT_EQ(taken[0].at.y, 100.0f);
}

// A pad pulled out mid-press, or the window losing focus, leaves no finger down and no key held.
TEST(InputMapper, UnpluggingAndFocusLossLetGo) {
    Rig rig;
    EXPECT_EQ(rig.Frame({Pad(SDL_CONTROLLER_BUTTON_A, true)}).phase, Phase::Began);
    EXPECT_EQ(rig.Frame({Device(SDL_CONTROLLERDEVICEREMOVED)}).phase, Phase::Ended);

    bool focused = true;
    rig.mapper.SetFocusHandler([&](bool f) { focused = f; });
    rig.view.flying = true;
    rig.Frame({Key(SDLK_SPACE, true)});
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event back = lost;
    back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    rig.Frame({Key(SDLK_RIGHT, true), lost});
    EXPECT_FALSE(focused);
    EXPECT_FALSE(rig.Frame({back}).phase);
    EXPECT_TRUE(focused);
    // The Right key's release went elsewhere; it is not still leaning the stick.
    EXPECT_FALSE(rig.Frame().phase);
    // Nor is the old Space still down: a new press is a fresh finger.
    EXPECT_EQ(rig.Frame({Key(SDLK_SPACE, true)}).phase, Phase::Began);
}

}  // namespace
