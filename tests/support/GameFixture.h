#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/Time.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/ui/Input.h"
#include "play/StateManager.h"
#include "scene/GameScene.h"

namespace testsupport {

// The whole game scene on an in-memory save, stepped in fixed frames of 1 / FramesPerSecond s. The
// suites that play through the game build on it; each says how the game starts.
template <int FramesPerSecond>
class GameFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / static_cast<float>(FramesPerSecond);

    // The scene on `prefs`; whatever else the options carry (a clock, a seed) is the caller's.
    void StartGame(scene::GameSceneOptions options) {
        options.prefs = &prefs;
        game = std::make_unique<scene::GameScene>(options);
    }
    void TearDown() override { game.reset(); }

    void Frame() { game->Step(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until `seconds` of real time have passed.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    // Frames until the condition holds; false after `limit` seconds.
    bool RunUntil(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // A touch at canvas point `at`, down for one frame and lifted the next.
    void Tap(platform::Vec2 at) {
        input().BeginTouch(at);
        Frame();
        input().EndTouch(at);
        Frame();
    }

    platform::Input& input() { return *game->services().input; }
    platform::Time& time() { return *game->services().time; }
    StateManager::gameState state() const { return StateManager::instance->GetCurrentState(); }

    platform::ManualClock clock;
    platform::MemoryPrefStore prefs;
    std::unique_ptr<scene::GameScene> game;
};

}  // namespace testsupport
