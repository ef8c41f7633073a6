#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "bridges/DesktopCommonPlugin.h"
#include "platform/core/Clock.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiToggle.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "screens/ResultUI.h"
#include "screens/SkinUI.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"
#include "screens/circleGauge.h"

namespace looptest {

// The whole game between plays: a scene on an in-memory save and a clock that moves only when told,
// driven by touches and fixed frames of 1/100 s. Videos are ready and no interstitial follows a
// play unless a test says otherwise.
class LoopFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.01f;
    using State = StateManager::gameState;
    using Result = ResultUI::UIResultState;
    using Video = DesktopPluginSettings::VideoMode;

    LoopFixture()
        : clock_(std::chrono::sys_days{std::chrono::year{2026} / 12 / 23} + std::chrono::hours{18}) {
        plugin_.video = Video::Ready;
        plugin_.videoSeconds = 0.5f;
        plugin_.videoLoadSeconds = 0.3f;
        plugin_.interstitialEvery = 0;
        plugin_.interstitialSeconds = 0.5f;
    }

    // A returning player (the guided first play is over) unless the save says otherwise.
    void Build(bool returning = true) {
        if (returning && !prefs_.HasKey("playCount")) prefs_.SetInt("playCount", 2);
        scene::GameSceneOptions options;
        options.prefs = &prefs_;
        options.clock = &clock_;
        options.plugin = plugin_;
        game_ = std::make_unique<scene::GameScene>(options);
        Frame();
        ASSERT_NE(UIManager::instance, nullptr);
        ASSERT_NE(UIManager::instance->ResultUI, nullptr);
    }

    void Frame() {
        game_->Step(kFrame);
        clock_.Advance(std::chrono::milliseconds(10));
    }
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) Frame();
    }
    bool RunUntil(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    platform::Input& input() { return *game_->services().input; }
    UIManager& ui() { return *UIManager::instance; }
    ResultUI& result() { return *ui().ResultUI; }
    SavePrefs& save() { return *SavePrefs::instance; }
    State state() { return StateManager::instance->GetCurrentState(); }
    DesktopCommonPlugin& plugin() { return *game_->plugin(); }

    // A finger down on the button's middle and up again, as a player presses it.
    void Press(const platform::UiButton& button) {
        const platform::Vec2 at = button.gameObject().GetComponent<platform::UiRect>()->canvasCenter();
        input().BeginTouch(at);
        Frame();
        input().EndTouch(at);
        Frame();
    }

    // A whole shot through touches: the title tap, the gauge touch, a full pull and the release at
    // half the ring; then frames until the lifespan has run out and the result is due.
    void PlayToTheEnd() {
        const platform::Vec2 clear{540.0f, 1150.0f};
        ASSERT_TRUE(RunUntil(
            [&] { return state() == State::Title && ui().UIMainStateSet == UIManager::UIMainState::Disable; },
            5.0f));
        input().BeginTouch(clear);
        Frame();
        input().EndTouch(clear);
        Frame();
        ASSERT_EQ(state(), State::Charge);
        Run(0.3f);
        input().BeginTouch(clear);
        Frame();
        input().MoveTouch({clear.x, clear.y - 300.0f});
        Frame();
        ui().circleGauge->circleMove(false);
        ui().circleGauge->point = 0.5f;
        input().EndTouch({clear.x, clear.y - 300.0f});
        Frame();
        ASSERT_TRUE(RunUntil([&] { return state() == State::Result; }, 120.0f));
    }
    // On to the result screen, settled and waiting for the player.
    void PlayToTheResult() {
        PlayToTheEnd();
        ASSERT_TRUE(RunUntil([&] { return result().state() == Result::In; }, 2.0f));
        Run(0.5f);
    }
    // Back at the title. A level gained or an item won opens the collection screen on the way; the
    // player closes it with its button.
    bool BackAtTheTitle(float limit = 5.0f) {
        const auto handedOver = [&] {
            return (state() == State::Title || state() == State::Skin) && !result().collecting();
        };
        if (!RunUntil(handedOver, limit)) return false;
        if (state() == State::Skin) CloseTheCollection();
        return RunUntil([&] { return state() == State::Title && !result().collecting(); }, limit);
    }
    void CloseTheCollection() {
        const platform::UiToggle& button = *ui().SkinUI->SkinUIButton;
        const platform::Vec2 at = button.gameObject().GetComponent<platform::UiRect>()->canvasCenter();
        input().BeginTouch(at);
        Frame();
        input().EndTouch(at);
        Frame();
    }

    platform::MemoryPrefStore prefs_;
    platform::ManualClock clock_;
    DesktopPluginSettings plugin_;
    std::unique_ptr<scene::GameScene> game_;
};

}  // namespace looptest
