#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiFloatingStick.h"
#include "screens/ActionButton.h"
#include "screens/TutorialUI.h"

namespace interfacetest {
namespace {

using Hint = TutorialUI::UITutorialPattern;

class GuidedPlay : public PlayFixture {
protected:
    Hint hint() { return ui().TutorialUI->current(); }
    bool stickShown() { return ui().joystick->gameObject().activeSelf(); }
    TutorialManager& guide() { return *TutorialManager::instance; }

    // From the title to a running circular gauge with a full pull; returns with the finger down.
    void ToGauge() {
        Tap();
        ASSERT_EQ(hint(), Hint::PowerSwipe);
        // Just past the two-second hold, before which a touch is ignored.
        Run(2.05f);
        GaugeTouch();
        ASSERT_EQ(shot(), Main::CircleGaugeActive);
        EXPECT_EQ(hint(), Hint::CircleRelease);
        // The pull is measured against 300, so dragging 400 goes beyond full and leaves it at its
        // cap of 0.999.
        Drag({kClear.x, kClear.y - 400.0f});
    }
};

TEST_F(GuidedPlay, TheChargeIsHeldForTwoSecondsAndTheGaugeUsesTheSlowSweep) {
    Build(true);
    Tap();
    EXPECT_EQ(hint(), Hint::PowerSwipe);
    Run(1.0f);
    GaugeTouch();
    EXPECT_EQ(shot(), Main::PullGaugeActive) << "a touch within 2 s of the charge must do nothing";
    input().EndTouch(kClear);
    // Together with the first second this makes 2.05 s, so the early touch must not have restarted
    // the wait.
    Run(1.05f);
    GaugeTouch();
    EXPECT_EQ(shot(), Main::CircleGaugeActive);

    // The guided gauge takes twice as long to climb as the ordinary one.
    Run(0.3f);
    EXPECT_LT(ui().GetCirclePoint(), 0.35f);
    EXPECT_GT(ui().GetCirclePoint(), 0.15f);
}

TEST_F(GuidedPlay, LiftingNeverFiresWithinFiveSecondsThenFiresOnTheNextFrame) {
    Build(true);
    ToGauge();
    // 0.97 is past the firing mark and the pull is full, which leaves the five-second wait as the
    // only thing holding the shot back.
    HoldCircleAt(0.97f);
    input().EndTouch();
    Run(1.0f);
    EXPECT_EQ(shot(), Main::CircleGaugeActive) << "lifting inside the 5 s wait must not fire";

    // Touch and drag again: the pull is measured from the first start point.
    GaugeTouch({kClear.x, kClear.y - 100.0f});
    Drag({kClear.x, kClear.y - 140.0f});
    // Measured from the second touch, this would be 40 / 300.
    EXPECT_NEAR(ui().GetPullPoint(), 140.0f / 300.0f, 1e-5f);
    // Parks the ring below the mark while the wait runs out: 1.0 + 4.2 s takes it past five
    // seconds.
    HoldCircleAt(0.5f);
    Run(4.2f);
    ASSERT_TRUE(guide().GetCircleCountFlg());

    // A weak pull is refused...
    Drag({kClear.x, kClear.y - 282.0f});  // 0.94
    // The ring is the same 0.93 in both attempts, so the pull alone decides: 282 / 300 = 0.94
    // falls short, 288 / 300 = 0.96 passes.
    HoldCircleAt(0.93f);
    input().EndTouch();
    Frame();
    Frame();
    EXPECT_EQ(shot(), Main::CircleGaugeActive) << "pull 0.94 must not be granted";

    // ...a strong one goes on the frame after the lift.
    GaugeTouch();
    Drag({kClear.x, kClear.y - 288.0f});  // 0.96
    HoldCircleAt(0.93f);
    input().EndTouch();
    Frame();
    // The grant and the shot are separate frames: the flag comes up first while the gauge is still
    // active.
    EXPECT_TRUE(guide().GetCircleShotFlg());
    EXPECT_EQ(shot(), Main::CircleGaugeActive);
    Frame();
    EXPECT_EQ(shot(), Main::Release);
    EXPECT_EQ(hint(), Hint::Disable);
}

// A tap near the bottom edge begins the gauge with no room below it for a full pull: the next touch,
// higher up, measures the drag from itself; one lower down still counts from the tap.
TEST_F(GuidedPlay, AGaugeBegunByATapLowDownIsFilledByTheNextDragFromHigherUp) {
    Build(true);
    Tap();
    Run(2.05f);
    Tap({870.0f, 270.0f});
    ASSERT_EQ(shot(), Main::CircleGaugeActive);

    GaugeTouch({540.0f, 200.0f});
    Drag({540.0f, 150.0f});
    EXPECT_NEAR(ui().GetPullPoint(), 120.0f / 300.0f, 1e-5f) << "a touch below keeps the tap's start";
    input().EndTouch();
    Frame();

    GaugeTouch();
    Drag({kClear.x, kClear.y - 150.0f});
    EXPECT_NEAR(ui().GetPullPoint(), 0.5f, 1e-5f);
    Drag({kClear.x, kClear.y - 400.0f});
    EXPECT_FLOAT_EQ(ui().GetPullPoint(), 0.999f);
}

TEST_F(GuidedPlay, AFullPullFiresByItselfOnceTheRingPassesTheMark) {
    Build(true);
    ToGauge();
    HoldCircleAt(0.5f);
    Run(5.05f);
    EXPECT_EQ(shot(), Main::CircleGaugeActive);
    ui().circleGauge->point = 0.93f;  // crosses the mark with the finger still down
    Frame();
    EXPECT_TRUE(guide().GetCircleShotFlg());
    // Drags almost back to the start between grant and shot; a pull that still followed the finger
    // would fall to 10 / 300.
    Drag({kClear.x, kClear.y - 10.0f});
    EXPECT_EQ(shot(), Main::Release);
    EXPECT_FLOAT_EQ(ui().GetPullPoint(), 0.999f) << "the pull is frozen once the shot is granted";
}

TEST_F(GuidedPlay, TheFlightFreezesToExplainSteeringAndThenTheActionButton) {
    Build(true);
    ToGauge();
    HoldCircleAt(0.5f);
    Run(5.05f);
    ui().circleGauge->point = 0.93f;
    input().EndTouch();
    ASSERT_TRUE(RunUntil([&] { return state() == State::Main; }, 3.0f));

    ActionButton& action = *ui().ActionButton;
    const int before = action.actionCount;
    action.actionButton->Click();
    EXPECT_EQ(action.actionCount, before) << "the button must do nothing before its pause";

    ASSERT_TRUE(RunUntil([&] { return guide().GetMoveStopFlg(); }, 10.0f));
    EXPECT_FLOAT_EQ(time().timeScale(), 0.0f);
    EXPECT_EQ(hint(), Hint::BeamMove);
    EXPECT_FALSE(stickShown());
    const float frozen = GameManager::instance->countBeamLifespan;
    // 2.95 s and then 0.1 s straddle the three-second limit, pinning the pause's length from both
    // sides.
    Run(2.95f);
    EXPECT_FLOAT_EQ(time().timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(GameManager::instance->countBeamLifespan, frozen) << "frozen time must not drain";
    Run(0.1f);
    EXPECT_FLOAT_EQ(time().timeScale(), 1.0f) << "the steering pause lasts 3 s of real time";
    EXPECT_EQ(hint(), Hint::Disable);
    EXPECT_TRUE(stickShown());

    ASSERT_TRUE(RunUntil([&] { return guide().GetActionStopFlg(); }, 10.0f));
    EXPECT_FLOAT_EQ(time().timeScale(), 0.0f);
    EXPECT_EQ(hint(), Hint::ActionTap);
    EXPECT_FALSE(stickShown());
    // Longer than the steering pause, to show that this one has no time limit.
    Run(5.0f);
    EXPECT_FLOAT_EQ(time().timeScale(), 0.0f) << "time waits for the press";

    action.actionButton->Click();
    // Checked without a frame in between: the click itself spends one action and restarts time.
    EXPECT_EQ(action.actionCount, before - 1);
    EXPECT_FLOAT_EQ(time().timeScale(), 1.0f);
    EXPECT_EQ(hint(), Hint::Disable);
    EXPECT_TRUE(stickShown());
    EXPECT_TRUE(RunUntil([&] { return state() == State::Result; }, 5.0f));
}

}  // namespace
}  // namespace interfacetest
