/*
 * Reports touches and key presses to an Input by hand and checks what the following frames show of
 * them. Calls such as BeginTouch, MoveTouch and PressKey come between frames, and BeginFrame then
 * publishes them. The assertions therefore read firstTouch, touchCount and keysDown after a
 * BeginFrame, and the order of reports and frames matters in each test.
 */
#include <gtest/gtest.h>

#include "platform/ui/Input.h"

namespace {

using platform::Input;
using Phase = Input::TouchPhase;

// The first touch's phase on the next frame; -1 when there is no touch.
int PhaseAfterFrame(Input& input) {
    // Starts a frame itself, so two calls in a row look at two different frames.
    input.BeginFrame();
    return input.firstTouch() ? static_cast<int>(input.firstTouch()->phase) : -1;
}

int P(Phase p) {
    return static_cast<int>(p);
}

TEST(UiInput, PhasesAcrossFrames) {
    Input input;
    input.BeginFrame();
    EXPECT_EQ(input.firstTouch(), nullptr);

    input.BeginTouch({100.0f, 900.0f}, 3);
    EXPECT_EQ(input.firstTouch(), nullptr) << "nothing is visible before the frame starts";
    ASSERT_EQ(PhaseAfterFrame(input), P(Phase::Began));
    EXPECT_EQ(input.firstTouch()->fingerId, 3);
    ASSERT_EQ(PhaseAfterFrame(input), P(Phase::Stationary)) << "a held, unmoved finger";

    input.MoveTouch({100.0f, 850.0f}, 3);
    // Two moves before one frame merge: the delta runs from the last shown y of 900 to 800, so it
    // is -100 and not the -50 of the second move.
    input.MoveTouch({100.0f, 800.0f}, 3);
    ASSERT_EQ(PhaseAfterFrame(input), P(Phase::Moved));
    EXPECT_EQ(input.firstTouch()->position, platform::Vec2(100.0f, 800.0f));
    EXPECT_EQ(input.firstTouch()->deltaPosition, platform::Vec2(0.0f, -100.0f));
    ASSERT_EQ(PhaseAfterFrame(input), P(Phase::Stationary));

    input.EndTouch({100.0f, 790.0f}, 3);
    ASSERT_EQ(PhaseAfterFrame(input), P(Phase::Ended));
    EXPECT_EQ(input.firstTouch()->position.y, 790.0f);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0) << "a finished touch is gone on the next frame";
}

TEST(UiInput, TapBetweenTwoFramesShowsEveryPhase) {
    Input input;
    input.BeginTouch({10.0f, 10.0f});
    input.MoveTouch({20.0f, 10.0f});
    // Three reports with no frame between them come out one phase per frame. This end gives no
    // position, so the touch finishes at the moved x of 20.
    input.EndTouch();
    ASSERT_EQ(PhaseAfterFrame(input), P(Phase::Began));
    EXPECT_EQ(input.firstTouch()->position.x, 10.0f) << "the press point is kept for its frame";
    ASSERT_EQ(PhaseAfterFrame(input), P(Phase::Moved));
    ASSERT_EQ(PhaseAfterFrame(input), P(Phase::Ended));
    EXPECT_EQ(input.firstTouch()->position.x, 20.0f);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(UiInput, CancelSecondFingerAndKeys) {
    Input input;
    input.BeginTouch({1.0f, 1.0f}, 0);
    input.BeginTouch({2.0f, 2.0f}, 1);
    input.PressKey(Input::Key::F1);
    input.PressKey(Input::Key::F1);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.firstTouch()->fingerId, 0);
    EXPECT_TRUE(input.GetKeyDown(Input::Key::F1));
    EXPECT_EQ(input.keysDown().size(), 1u);

    // A cancelled touch is listed for one more frame and is gone on the next, like an ended one.
    input.CancelTouch(0);
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(Input::Key::F1)) << "a key press lasts one frame";
    EXPECT_EQ(input.firstTouch()->phase, Phase::Canceled);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.firstTouch()->fingerId, 1) << "the remaining finger becomes the first touch";
    EXPECT_EQ(input.firstTouch()->phase, Phase::Stationary);
}

}  // namespace
