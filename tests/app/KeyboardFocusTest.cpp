#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InputMapper.h"
#include "economy/StatusManager.h"
#include "platform/ui/UiEventSystem.h"
#include "save/PrefText.h"
#include "screens/LoopFixture.h"
#include "screens/OfflineRewardUI.h"

namespace {

using app::InputMapper;

// The whole game worked by the keyboard and the gamepad through the window's own input mapping, as
// the window feeds it: SDL events, the mapper's tick, then a game frame.
class KeysOnTheScreens : public looptest::LoopFixture {
protected:
    KeysOnTheScreens() {
        mapper_.openControllers = false;
        g_.box = app::Letterbox::Fit(1080, 1920);
        g_.drawableW = 1080;
        g_.drawableH = 1920;
    }
    const platform::UiEventSystem& events() { return *game_->Find<platform::UiEventSystem>(); }
    std::string focus() {
        const platform::UiElement* e = events().focused();
        return e ? e->gameObject().name() : "";
    }
    // One frame with these events; the view is what the window reads from the game before them.
    void Feed(const std::vector<SDL_Event>& events) {
        InputMapper::View view;
        view.flying = state() == State::Main;
        view.focus = this->events().focused() != nullptr;
        for (const SDL_Event& e : events) mapper_.Handle(e, g_, &input(), view);
        mapper_.Tick(kFrame, &input(), view);
        Frame();
    }
    static SDL_Event Key(SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event Pad(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = static_cast<Uint8>(b);
        return e;
    }
    void Press(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        Feed({Key(sym, true, mod)});
        Feed({Key(sym, false, mod)});
    }
    void Press(SDL_GameControllerButton b) {
        Feed({Pad(b, true)});
        Feed({Pad(b, false)});
    }

    InputMapper mapper_;
    InputMapper::Geometry g_;
};

// The result screen comes up with the focus on what Enter used to press (the video); Tab, the
// arrows, Shift+Tab and the pad's cross move it between the two buttons, and Enter collects once.
TEST_F(KeysOnTheScreens, TabThenEnterCollectsTheResultWithoutTheVideo) {
    Build();
    PlayToTheResult();
    EXPECT_EQ(focus(), "TripleButton");
    Press(SDLK_TAB);
    EXPECT_EQ(focus(), "CollectButton");
    Press(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(focus(), "TripleButton");
    Press(SDLK_DOWN);
    EXPECT_EQ(focus(), "CollectButton");
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(focus(), "TripleButton");
    Press(SDLK_TAB);
    ASSERT_EQ(focus(), "CollectButton");

    const double pay = StatusManager::instance->resultGetCoinCalc();
    const double coins = save().coin;
    Press(SDLK_RETURN);
    EXPECT_TRUE(result().collecting());
    EXPECT_EQ(plugin().overlay().kind, DesktopCommonPlugin::Overlay::Kind::None) << "no video";
    EXPECT_DOUBLE_EQ(save().coin, coins + pay);
    EXPECT_EQ(focus(), "") << "a result on its way out offers nothing, nor what lies under it";
    Press(SDLK_RETURN);
    Run(0.5f);
    EXPECT_DOUBLE_EQ(save().coin, coins + pay) << "paid once";
}

// Space and the pad's A press the focused button just as Enter does: here the video, which then
// pays the tripled coins.
TEST_F(KeysOnTheScreens, SpaceAndThePadsAPressTheFocusedButton) {
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad A" : "Space");
        prefs_.DeleteAll();
        Build();
        PlayToTheResult();
        ASSERT_EQ(focus(), "TripleButton");
        const double pay = StatusManager::instance->resultGetCoinCalc();
        const double coins = save().coin;
        if (pad)
            Press(SDL_CONTROLLER_BUTTON_A);
        else
            Press(SDLK_SPACE);
        EXPECT_EQ(plugin().overlay().kind, DesktopCommonPlugin::Overlay::Kind::RewardedVideo);
        ASSERT_TRUE(RunUntil([&] { return result().collecting(); }, 3.0f));
        EXPECT_DOUBLE_EQ(save().coin, coins + pay * 3);
        game_.reset();
    }
}

// Over the open field the keys keep their finger: Space and Enter start the charge, and only Tab
// brings a focus (onto the title's buttons), which goes round through none to give it back.
TEST_F(KeysOnTheScreens, OnTheTitleSpaceIsTheFingerUntilTabAsksForTheButtons) {
    Build();
    Run(0.5f);
    ASSERT_EQ(state(), State::Title);
    EXPECT_EQ(focus(), "");
    Press(SDLK_DOWN);
    EXPECT_EQ(focus(), "") << "the arrows take no focus over the open field";

    const std::vector<platform::UiElement*> buttons = events().Focusables();
    ASSERT_FALSE(buttons.empty());
    Press(SDLK_TAB);
    EXPECT_EQ(events().focused(), buttons.front());
    for (size_t i = 1; i < buttons.size(); ++i) Press(SDLK_TAB);
    EXPECT_EQ(events().focused(), buttons.back());
    Press(SDLK_TAB);
    EXPECT_EQ(focus(), "");

    Run(0.3f);
    Press(SDLK_SPACE);
    EXPECT_EQ(state(), State::Charge);
}

// The earnings window is worked the same way; a focus can never rest on a button under a window.
TEST_F(KeysOnTheScreens, TheEarningsWindowTakesTheFocusFromWhatLiesUnderIt) {
    prefs_.SetString("endTime",
                     PrefText::FormatTime(std::chrono::floor<std::chrono::seconds>(clock_.UtcNow()) -
                                          std::chrono::minutes(30)));
    Build();
    Run(1.0f);
    OfflineRewardUI& window = *ui().OfflineRewardUI;
    ASSERT_TRUE(window.active);
    for (const platform::UiElement* e : events().Focusables()) {
        const platform::SceneObject* o = &e->gameObject();
        while (o && o != &window.gameObject()) o = o->parent();
        EXPECT_NE(o, nullptr) << e->gameObject().name() << " is under the window";
    }
    const double coins = save().coin;
    Press(SDLK_TAB);
    Press(SDLK_RETURN);
    EXPECT_FALSE(window.active);
    EXPECT_GT(save().coin, coins);
}

}  // namespace
