#pragma once

#include <gtest/gtest.h>

#include "play/GameManager.h"
#include "play/StateManager.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"
#include "screens/circleGauge.h"
#include "screens/powerGauge.h"
#include "support/GameFixture.h"

namespace interfacetest {

// The whole game scene, driven by touches and fixed frames of 1/100 s (so times land on frames).
class PlayFixture : public testsupport::GameFixture<100> {
protected:
    using Main = UIManager::UIMainState;
    using State = StateManager::gameState;

    void Build(bool guided) {
        StartGame({});
        Frame();  // Start runs: the guide switches itself on for a new player
        ASSERT_NE(UIManager::instance, nullptr);
        ASSERT_NE(TutorialManager::instance, nullptr);
        if (!guided) TutorialManager::instance->ChangeTutorialFlg(false);
        ASSERT_EQ(TutorialManager::instance->GetTutorialFlg(), guided);
    }

    UIManager& ui() { return *UIManager::instance; }
    Main shot() { return ui().UIMainStateSet; }

    // Canvas points clear of every widget: the middle of the screen.
    static constexpr platform::Vec2 kClear{540.0f, 1150.0f};

    void Tap(platform::Vec2 at = kClear) { GameFixture::Tap(at); }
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
};

}  // namespace interfacetest
