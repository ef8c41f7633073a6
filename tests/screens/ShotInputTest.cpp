/*
 * Drives the shot from the player's side: touches go in, frames are stepped, and the shot state,
 * gauges, sound channels and time scale are read back. A normal play takes the shot state from
 * Disable through PullGaugeActive, CircleGaugeActive and Release to End, and each check relies on
 * the earlier steps having been made in that order. A touch event is acted on when a frame runs,
 * so a finger lifted with EndTouch is followed by Frame before anything is checked. The remaining
 * tests cover touches on the interface, the perfect mark and the action button.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayFixture.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "presentation/AudioManager.h"
#include "screens/ActionButton.h"
#include "support/LogCapture.h"

namespace interfacetest {
namespace {

using platform::Vec2;

class ShotInput : public PlayFixture {};

TEST_F(ShotInput, AWholePlayFromTheTitleTapToTheResult) {
    // Set up ahead of Build so that errors logged while the game comes up count in the zero check
    // at the end too.
    testsupport::LogCapture log;
    Build(false);
    ASSERT_EQ(state(), State::Title);
    ASSERT_EQ(shot(), Main::Disable);

    Tap();
    EXPECT_EQ(state(), State::Charge);
    EXPECT_EQ(shot(), Main::PullGaugeActive);
    EXPECT_FLOAT_EQ(ui().GetPullPoint(), 0.0f);

    // A touch inside the first 0.25 s is ignored; the player has to touch again.
    Tap();
    EXPECT_EQ(shot(), Main::PullGaugeActive);
    Run(0.25f);
    // The drags below are measured from this y of 1200: 1200 - 1050 = 150 px gives 0.5, so 300 px
    // would fill the gauge, and the 500 px down to y 700 is capped at 0.999.
    GaugeTouch({540, 1200});
    ASSERT_EQ(shot(), Main::CircleGaugeActive);
    EXPECT_TRUE(ui().circleGauge->gameObject().activeSelf());
    // The charge loop starts silent and swells 0.3 s later.
    ASSERT_GE(ui().ChargeSENo, 0);
    const platform::AudioChannel& charge =
        *AudioManager::instance->SELoopSource[static_cast<size_t>(ui().ChargeSENo)];
    EXPECT_FLOAT_EQ(charge.volume(), 0.0f);
    // The two runs bracket the 0.3 s mark: still silent after 0.28 s, at 0.5 after 0.32 s.
    Run(0.28f);
    EXPECT_FLOAT_EQ(charge.volume(), 0.0f);
    Run(0.04f);
    EXPECT_FLOAT_EQ(charge.volume(), 0.5f);

    Drag({540, 1050});
    EXPECT_FLOAT_EQ(ui().GetPullPoint(), 0.5f) << "150 px down is half the gauge";
    Drag({540, 1300});
    EXPECT_FLOAT_EQ(ui().GetPullPoint(), 0.0f) << "an upward drag empties it";
    Drag({540, 700});
    EXPECT_FLOAT_EQ(ui().GetPullPoint(), 0.999f);

    // 0.6 lies below the perfect mark, so this is an ordinary release: time keeps its scale of 1
    // and the beam waits 0.2 s.
    HoldCircleAt(0.6f);
    input().EndTouch({540, 700});
    Frame();
    EXPECT_EQ(shot(), Main::Release);
    // Looks through the whole pool by clip name, because the channel at ChargeSENo may already
    // have been taken over by the flight loop. A channel may hold no clip, hence hasClip before
    // the name is read.
    for (const platform::AudioChannel* loop : AudioManager::instance->SELoopSource) {
        EXPECT_FALSE(loop->hasClip() && loop->clip()->name() == "Charge")
            << "the release stops the charge loop";
    }
    ASSERT_GE(ui().MoveSENo, 0);
    EXPECT_FLOAT_EQ(AudioManager::instance->SELoopSource[static_cast<size_t>(ui().MoveSENo)]->volume(), 0.2f);
    // Release lasts a single frame. End follows it while the beam is still waiting, so End does
    // not mean that the shot has gone.
    Frame();
    EXPECT_EQ(shot(), Main::End);
    EXPECT_FLOAT_EQ(time().timeScale(), 1.0f);
    EXPECT_FALSE(GameManager::instance->beamStart);
    Run(0.2f);
    EXPECT_TRUE(GameManager::instance->beamStart) << "the shot goes 0.2 s after an ordinary release";
    EXPECT_FLOAT_EQ(ui().GetPullPoint(), 0.999f) << "the release leaves the gauge values for the shot";

    ASSERT_TRUE(RunUntil([&] { return state() == State::Result; }, 60.0f));
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 0u);
}

// A release within 0.3 s of the gauge's start: the charge's swell must not reach the flight loop,
// which takes over the freed channel.
TEST_F(ShotInput, AQuickReleaseKeepsTheFlightLoopQuiet) {
    Build(false);
    Tap();
    Run(0.25f);
    GaugeTouch({540, 1200});
    ASSERT_EQ(shot(), Main::CircleGaugeActive);
    Drag({540, 900});
    input().EndTouch({540, 900});
    Frame();
    ASSERT_EQ(shot(), Main::Release);
    ASSERT_GE(ui().MoveSENo, 0);
    // Runs well past the moment the charge would have swelled. Had the swell reached the reused
    // channel, the volume would read 0.5 instead of the flight loop's 0.2.
    Run(0.5f);
    EXPECT_FLOAT_EQ(AudioManager::instance->SELoopSource[static_cast<size_t>(ui().MoveSENo)]->volume(), 0.2f);
}

// The same tap that starts the charge from the middle of the screen must change neither the game
// state nor the shot state when an interface element lies under it.
TEST_F(ShotInput, TouchesOverTheInterfaceNeitherChargeNorStartTheGauge) {
    Build(false);
    // The HUD strip at the top takes the tap.
    Tap({540, 1850});
    EXPECT_EQ(shot(), Main::Disable);
    EXPECT_EQ(state(), State::Title);
}

// One release: where the circular gauge stands when the finger lifts, and what must follow from
// it.
struct ReleaseCase {
    float circle;
    bool perfect;
    float shotAfter;  // real seconds from the release frame to the shot
};

class Release : public PlayFixture, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(Release, PerfectAboveTheMarkSlowsTimeAndDelaysTheShotInRealTime) {
    const ReleaseCase c = GetParam();
    Build(false);
    TitleTapThenWait();
    GaugeTouch();
    Drag({540, 900});
    HoldCircleAt(c.circle);
    input().EndTouch({540, 900});
    Frame();
    ASSERT_EQ(shot(), Main::Release);
    EXPECT_EQ(ui().PerfectText->activeSelf(), c.perfect);
    EXPECT_FLOAT_EQ(time().timeScale(), c.perfect ? 0.2f : 1.0f);

    // Checks from 0.03 s before the due time to 0.02 s after it. For the perfect case that is not
    // yet at 0.67 s and fired by 0.72 s; a delay counted in slowed time would need 0.7 / 0.2 = 3.5
    // s and fail here.
    Run(c.shotAfter - 0.03f);
    EXPECT_FALSE(GameManager::instance->beamStart) << "fired early";
    Run(0.05f);
    EXPECT_TRUE(GameManager::instance->beamStart) << "not fired on time";
    if (!c.perfect) return;
    Run(1.25f);  // 1.97 s after the release
    EXPECT_FLOAT_EQ(time().timeScale(), 0.2f);
    Run(0.06f);
    EXPECT_FLOAT_EQ(time().timeScale(), 1.0f) << "slow motion ends 2 s of real time after the release";
    EXPECT_FALSE(ui().PerfectText->activeSelf()) << "the caption hides after 1.1 s";
}

// The two values sit on either side of the mark, which is exclusive: 0.95 itself is ordinary,
// 0.951 is perfect.
INSTANTIATE_TEST_SUITE_P(Marks, Release,
                         ::testing::Values(ReleaseCase{0.95f, false, 0.2f}, ReleaseCase{0.951f, true, 0.7f}));

TEST_F(ShotInput, TheCircularGaugeSweepsUpAndDownWhileItRuns) {
    Build(false);
    TitleTapThenWait();
    GaugeTouch();
    float top = 0.0f;
    bool cameBack = false;
    for (int i = 0; i < 120; ++i) {  // 1.2 s: one sweep
        Frame();
        const float p = ui().GetCirclePoint();
        top = std::max(top, p);
        // A low reading counts only once the top has been seen; the low values at the start of the
        // sweep would otherwise pass as the return.
        if (top > 0.95f && p < 0.1f) cameBack = true;
    }
    EXPECT_GT(top, 0.95f);
    EXPECT_TRUE(cameBack);
}

TEST_F(ShotInput, ActionButtonSpendsItsPipsAndLocksWhenEmpty) {
    Build(false);
    ActionButton& button = *ui().ActionButton;
    // The count is set by hand, so the gauge has to be set again from it before the button is
    // switched on.
    button.actionCount = 2;  // a level-7 player
    button.SetActionGauge();
    button.BtActivateChange(true);
    ui().ActionButtonActive(true);
    EXPECT_TRUE(button.actionButton->Click());
    EXPECT_TRUE(button.actionButton->Click());
    EXPECT_EQ(button.actionCount, 0);
    EXPECT_FALSE(button.actionButton->Click()) << "the third press must be impossible";
    // Spent pips are told by their colour, while the third, beyond the starting count of 2, is not
    // active at all.
    EXPECT_EQ(button.actionGauge[0]->color, button.disableColor);
    EXPECT_EQ(button.actionGauge[1]->color, button.disableColor);
    EXPECT_FALSE(button.actionGauge[2]->gameObject().activeSelf());
}

}  // namespace
}  // namespace interfacetest
