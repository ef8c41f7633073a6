/*
 * Checks the play controller from the title to the reset: the shot, the draining lifespan, the
 * speed cap, the change of sets and the end of the play. The tests set or read the controller's
 * fields directly and then step the game, so each result passes through the real frame loop. Three
 * groups of targets take turns as the sets ahead, and the follower carries the beam along a track
 * built through their slots. Nothing drains and nothing flies before Shoot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/Time.h"
#include "support/PlayField.h"

namespace {

using testsupport::PlayField;
using gameState = StateManager::gameState;

class PlayController : public PlayField {};

TEST_F(PlayController, StartsAtTheTitleWithTwoSetsLaidOutAndNothingDraining) {
    EXPECT_EQ(state(), gameState::Title);
    EXPECT_EQ(gm->planetCreateCount, 2);
    EXPECT_EQ(gm->stageCount, 1);
    EXPECT_FALSE(gm->beamStart);
    EXPECT_EQ(game->services().time->targetFrameRate, 60);
    EXPECT_EQ(game->services().time->vSyncCount, 0);
    // Set n lies at z = -500 - 500 * n: set 1 at -1000, set 2 at -1500. The later tests expect set
    // 3 at -2000 and set 4 at -2500.
    EXPECT_FLOAT_EQ(Group(0).gameObject().node().localPosition.z, -1000.0f);
    EXPECT_FLOAT_EQ(Group(1).gameObject().node().localPosition.z, -1500.0f);
    EXPECT_FLOAT_EQ(Group(0).gameObject().node().localPosition.y, 100.0f);
    // The track starts at the start point and runs through the slots of set 1, then set 2.
    ASSERT_NE(gm->MoveManager->planetPos[0], nullptr);
    EXPECT_EQ(gm->MoveManager->planetPos[0], gm->MoveManager->startPos);
    EXPECT_EQ(gm->MoveManager->planetPos[1], &Group(0).planets[0]->gameObject().node());
    // Index 0 is the start point, 1 to 10 are the slots of set 1 and 11 to 20 those of set 2,
    // which makes the 21 anchors checked next.
    EXPECT_EQ(gm->MoveManager->planetPos[20], &Group(1).planets[9]->gameObject().node());
    EXPECT_EQ(follower->path().anchors().size(), 21u);
    EXPECT_FLOAT_EQ(follower->distanceTravelled, 0.0f);
    Frames(30);
    // Thirty frames without a shot must not use up any lifespan.
    EXPECT_FLOAT_EQ(gm->countBeamLifespan, gm->setbeamLifespan);
}

TEST_F(PlayController, LevelOneStatusesGiveTheBaseBeam) {
    EXPECT_FLOAT_EQ(gm->calcBeamPower, 10.0f);
    EXPECT_FLOAT_EQ(gm->calcBeamScale, 1.0f);
    EXPECT_FLOAT_EQ(gm->calcBeamSpeed, 100.0f);
    EXPECT_FLOAT_EQ(gm->calcBeamLifespan, 5.0f);

    // Read before the shot, because the release applies the factor to the base values above.
    const float f = ReleaseFactor();
    Shoot();
    EXPECT_FLOAT_EQ(gm->setBeamPower, 10.0f * f);
    EXPECT_FLOAT_EQ(gm->setBeamSpeed, 100.0f * f);
    EXPECT_FLOAT_EQ(gm->setbeamLifespan, 5.0f * f);
    // The full speed lasts for the first tenth of the lifespan. With a factor of 1 that leaves a
    // mark at 4.5 of 5 seconds.
    EXPECT_FLOAT_EQ(gm->setFullSpeedLifespan, 5.0f * f - 5.0f * f * 0.1f);
    EXPECT_FLOAT_EQ(gm->countBeamLifespan, gm->setbeamLifespan);
    EXPECT_FLOAT_EQ(follower->speed, gm->setBeamSpeed);
    EXPECT_TRUE(gm->beamStart);
    EXPECT_FLOAT_EQ(gm->GetBeamStatus(GameManager::BeamStatus::lifespan), gm->setbeamLifespan);
    // A value outside the enum gives 0.
    EXPECT_FLOAT_EQ(gm->GetBeamStatus(static_cast<GameManager::BeamStatus>(7)), 0.0f);
    EXPECT_FLOAT_EQ(gm->GetBeamActionPower(), gm->setBeamPower * 3.0f);
}

TEST_F(PlayController, TheStateTurnsMainOneRealSecondAfterTheShotEvenInSlowMotion) {
    StateManager::instance->ChangeState(gameState::Charge);
    Shoot();
    game->services().time->SetTimeScale(0.2f);
    // At 60 frames a second this is 0.9 real seconds, and the next 8 frames pass the full second.
    // In scaled time hardly 0.2 seconds have gone by then, so a timer on scaled time would still
    // be in Charge.
    Frames(54);
    EXPECT_EQ(state(), gameState::Charge);
    Frames(8);
    EXPECT_EQ(state(), gameState::Main);
}

TEST_F(PlayController, TheFirstFrameBelowZeroEndsThePlayNotReachingZero) {
    Shoot();
    gm->countBeamLifespan = 1.0f;  // 0.25 s frames take it to exactly 0 after four
    // Puts the mark for the speed cap out of reach, so it cannot interfere with the countdown.
    // Steps of 0.25 have no rounding error, so the fourth one lands on 0 exactly.
    gm->setFullSpeedLifespan = -100.0f;
    for (int i = 0; i < 4; ++i) game->Step(0.25f);
    EXPECT_FLOAT_EQ(gm->countBeamLifespan, 0.0f);
    EXPECT_TRUE(gm->beamStart);
    EXPECT_NE(state(), gameState::Result);
    // The fifth step takes the count to -0.25, the first value below zero.
    game->Step(0.25f);
    EXPECT_EQ(state(), gameState::Result);
    EXPECT_FALSE(gm->beamStart);
    // The stop takes the speed to 0 over half a second and nothing drains any more.
    const float left = gm->countBeamLifespan;
    // More than the half second the stop needs.
    Frames(40);
    EXPECT_FLOAT_EQ(follower->speed, 0.0f);
    EXPECT_FLOAT_EQ(gm->countBeamLifespan, left);
}

TEST_F(PlayController, AFastShotSettlesAtTheSpeedLimitOnceAfterATenthOfItsLifespan) {
    ASSERT_NE(gm->beam, nullptr);
    const float f = ReleaseFactor();
    // Divided by the factor so that the shot leaves with a speed of 250, above the limit of 200,
    // and a lifespan of 10, which puts the mark at 9.
    gm->calcBeamSpeed = 250.0f / f;
    gm->calcBeamLifespan = 10.0f / f;
    Shoot();
    gm->beam->BeamColActive(false);  // fly clear of the targets until the cap has settled
    ASSERT_NEAR(gm->setBeamSpeed, 250.0f, 1e-3f);
    ASSERT_NEAR(gm->setFullSpeedLifespan, 9.0f, 1e-4f);

    ASSERT_TRUE(RunUntil([&] { return gm->beamDownSpeedFlg; }, 2.0f));
    EXPECT_LT(gm->countBeamLifespan, 9.0f);
    // The flag must rise as the count passes 9, so at most two frames may have drained beyond it.
    EXPECT_GT(gm->countBeamLifespan, 9.0f - 2.0f * kFrame);
    // The stored speed drops to the limit at once, while the follower's own speed takes a second
    // to get there.
    EXPECT_FLOAT_EQ(gm->setBeamSpeed, 200.0f);
    Frames(30);
    EXPECT_GT(follower->speed, 200.0f);  // tweening down over a second
    EXPECT_LT(follower->speed, 250.0f);
    Frames(35);
    EXPECT_FLOAT_EQ(follower->speed, 200.0f);

    // A target that lets go resumes the capped speed.
    gm->beam->BeamColActive(true);
    ASSERT_TRUE(RunUntil([&] { return gm->beamHitFlg; }, 5.0f));
    // A target holds the beam still while it is being hit. The stored speed is untouched by that,
    // and it is what the follower returns to.
    EXPECT_FLOAT_EQ(follower->speed, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return !gm->beamHitFlg; }, 5.0f));
    EXPECT_FLOAT_EQ(follower->speed, 200.0f);
}

TEST_F(PlayController, ASlowShotIsNotCapped) {
    Shoot();
    gm->beam->BeamColActive(false);
    const float speed = gm->setBeamSpeed;
    // The flag rises for slow shots too: it says that the mark has been passed, not that the speed
    // was cut.
    ASSERT_TRUE(RunUntil([&] { return gm->beamDownSpeedFlg; }, 2.0f));
    EXPECT_FLOAT_EQ(gm->setBeamSpeed, speed);
    Frames(70);
    EXPECT_FLOAT_EQ(follower->speed, speed);
}

TEST_F(PlayController, NextSetMovesTheGroupBehindAheadAndRebuildsTheTrackWhereTheBeamIs) {
    // Some flight first, so the beam is away from the start point and a track rebuilt from there
    // would show as a jump.
    Shoot();
    Frames(60);
    const platform::Vec3 beamAt = follower->gameObject().node().position();

    gm->NextSet();
    // The three tracks move round by one: the group just passed is 0, the beam is in 1, and group
    // 2 is laid out ahead as set 3.
    EXPECT_EQ(gm->previousTrack, 0);
    EXPECT_EQ(gm->currentTrack, 1);
    EXPECT_EQ(gm->nextTrack, 2);
    EXPECT_EQ(gm->stageCount, 2);
    EXPECT_EQ(gm->planetCreateCount, 3);
    EXPECT_FLOAT_EQ(Group(2).gameObject().node().localPosition.z, -2000.0f);
    EXPECT_FLOAT_EQ(follower->distanceTravelled, 0.0f);
    // The distance restarts at 0 because the new path begins where the beam is, not at the old
    // start point.
    EXPECT_NEAR(glm::distance(follower->path().PositionAt(0.0f), beamAt), 0.0f, 1e-3f);
    EXPECT_EQ(gm->MoveManager->planetPos[1], &Group(1).planets[0]->gameObject().node());
    EXPECT_EQ(gm->MoveManager->planetPos[11], &Group(2).planets[0]->gameObject().node());

    // The next frame moves on from there: no jump.
    Frames(1);
    // One frame covers about speed times kFrame; the factor 1.5 leaves room for the bend of the
    // path.
    EXPECT_LT(glm::distance(follower->gameObject().node().position(), beamAt),
              gm->setBeamSpeed * kFrame * 1.5f);

    // A second change wraps round: group 0, passed long ago, is used again and placed ahead as set
    // 4.
    gm->NextSet();
    EXPECT_EQ(gm->nextTrack, 0);
    EXPECT_FLOAT_EQ(Group(0).gameObject().node().localPosition.z, -2500.0f);
    EXPECT_EQ(gm->planetCreateCount, 4);
}

TEST_F(PlayController, ResetLaysOutSetsOneAndTwoAgainAndKeepsTheGameState) {
    Shoot();
    Frames(30);
    // Two changes leave group 0 far ahead at -2500 and the track numbers turned, so the reset has
    // something to undo.
    gm->NextSet();
    gm->NextSet();
    gm->planetBreakCount = 3;
    StateManager::instance->ChangeState(gameState::Result);
    gm->Reset();
    // The reset lays out the field and leaves the state to its caller.
    EXPECT_EQ(state(), gameState::Result);
    EXPECT_EQ(gm->planetCreateCount, 2);
    EXPECT_EQ(gm->planetEnableCount, 0);
    EXPECT_EQ(gm->planetBreakCount, 0);
    EXPECT_EQ(gm->currentTrack, 0);
    EXPECT_EQ(gm->nextTrack, 1);
    EXPECT_EQ(gm->previousTrack, 2);
    EXPECT_EQ(gm->stageCount, 1);
    EXPECT_FALSE(gm->beamStart);
    EXPECT_FALSE(gm->beamHitFlg);
    EXPECT_FLOAT_EQ(follower->speed, 0.0f);
    EXPECT_FLOAT_EQ(Group(0).gameObject().node().localPosition.z, -1000.0f);
    EXPECT_FLOAT_EQ(Group(1).gameObject().node().localPosition.z, -1500.0f);
    EXPECT_FLOAT_EQ(Group(2).gameObject().node().localPosition.z, -2000.0f);
    EXPECT_EQ(follower->gameObject().node().localPosition, platform::Vec3(0.0f));
    // The count is refilled, so the lifespan spent in the 30 frames above is back.
    EXPECT_FLOAT_EQ(gm->countBeamLifespan, gm->setbeamLifespan);
}

}  // namespace
