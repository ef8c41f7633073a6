#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/Input.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Time.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "scene/GameScene.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"
#include "screens/circleGauge.h"
#include "screens/powerGauge.h"

namespace interfacetest {

// The whole game scene, driven by touches and fixed frames of 1/100 s (so times land on frames).
class PlayFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.01f;
    using Main = UIManager::UIMainState;
    using State = StateManager::gameState;

    void Build(bool guided) {
        scene::GameSceneOptions options;
        options.prefs = &prefs_;
        game_ = std::make_unique<scene::GameScene>(options);
        Frame();  // Start runs: the guide switches itself on for a new player
        ASSERT_NE(UIManager::instance, nullptr);
        ASSERT_NE(TutorialManager::instance, nullptr);
        if (!guided) TutorialManager::instance->ChangeTutorialFlg(false);
        ASSERT_EQ(TutorialManager::instance->GetTutorialFlg(), guided);
    }

    void Frame() { game_->Step(kFrame); }
    // Frames until `seconds` of real time have passed.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Frames until the condition holds; false after `limit` seconds.
    bool RunUntil(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    platform::Input& input() { return *game_->services().input; }
    platform::Time& time() { return *game_->services().time; }
    UIManager& ui() { return *UIManager::instance; }
    Main shot() { return ui().UIMainStateSet; }
    State state() { return StateManager::instance->currentState; }

    // Canvas points clear of every widget: the middle of the screen.
    static constexpr platform::Vec2 kClear{540.0f, 1150.0f};

    void Tap(platform::Vec2 at = kClear) {
        input().BeginTouch(at);
        Frame();
        input().EndTouch(at);
        Frame();
    }
    void TitleTapThenWait() {
        Tap();
        ASSERT_EQ(shot(), Main::PullGaugeActive);
        Run(0.3f);
    }
    // The second touch: begins the circular gauge at `at`.
    void GaugeTouch(platform::Vec2 at = kClear) {
        input().BeginTouch(at);
        Frame();
    }
    void Drag(platform::Vec2 to) {
        input().MoveTouch(to);
        Frame();
    }
    // Freezes the circular gauge at a value, so the release reads exactly that.
    void HoldCircleAt(float value) {
        ui().circleGauge->circleMove(false);
        ui().circleGauge->point = value;
    }

    platform::MemoryPrefStore prefs_;
    std::unique_ptr<scene::GameScene> game_;
};

}  // namespace interfacetest
