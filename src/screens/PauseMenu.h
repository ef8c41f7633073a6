#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "platform/core/Types.h"

namespace platform {
class UiElement;
}

// The desktop's pause menu: resume, the sound switch, the master volume, fullscreen, the controls
// help and quit. While it is open the game stands still, game time and real-time waits alike,
// except after the window lost focus during the guided first play, which runs on in the background
// as it does on the phone. Opening and choosing come from the front end (keys, gamepad, mouse);
// the window's own switches (fullscreen, quitting) go back to it through the hooks.
class PauseMenu : public platform::Component {
public:
    enum class Reason : int { Player = 0, Background = 1 };
    enum class Page : int { Main = 0, Controls = 1 };
    enum class Item : int { Resume = 0, Sound, Volume, Fullscreen, Controls, Quit };
    static constexpr int kItemCount = 6;
    static constexpr int kVolumeStep = 10;

    // A rectangle on the 1080 x 1920 canvas, origin at the bottom left, y up (as touches are).
    struct Box {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        bool Contains(platform::Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
        platform::Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    };

    static inline platform::InstanceSlot<PauseMenu> instance;

    void Awake() override;
    void OnDestroy() override;

    void Open(Reason reason);
    void Resume();
    bool isOpen() const { return open_; }
    Reason reason() const { return reason_; }
    Page page() const { return page_; }
    Item selected() const { return selected_; }
    // The frame loop must not run: the menu is open and nothing says the game runs on.
    bool FreezesGame() const;

    // Choosing, from keys and gamepad: move the selection, change the selected value, take it, go back.
    void Move(int delta);
    void Adjust(int delta);
    void Activate();
    void Back();
    // A click on the canvas; true when it landed on the menu's panel.
    bool Tap(platform::Vec2 canvas);

    bool soundOn() const;
    int volume() const { return volume_; }
    void SetSound(bool on);
    void SetVolume(int percent);

    // The state a switch row shows: the sound and fullscreen rows are switches, the others not.
    std::optional<bool> SwitchValue(Item item) const;

    // The panel of a page: the controls help is the larger, for its three lists.
    static Box PanelBox(Page page = Page::Main);
    static Box ItemBox(Item item);
    static Box BackBox();  // the controls page's way back
    static Box PauseButton();
    // The pause button shows and takes clicks only where nothing of the interface lies over it: a
    // window or a panel over its place hides it. `buttonPlace` is the scene's element at that place,
    // drawn above the play's interface and below every window.
    bool PauseButtonShown() const;
    platform::UiElement* buttonPlace = nullptr;

    // Set by the front end.
    std::function<void()> onToggleFullscreen;
    std::function<void()> onQuit;
    bool fullscreen = false;
    // Opens when the game goes to the background (a replay turns it off: it plays what ran).
    bool followsBackground = true;

private:
    void Freeze(bool frozen);

    bool open_ = false;
    Reason reason_ = Reason::Player;
    Page page_ = Page::Main;
    Item selected_ = Item::Resume;
    int volume_ = 100;
    bool audioPausedByUs_ = false;
    platform::Event<bool>::Token backgroundToken_;
};
