/*
 * Fires the beam with chosen parameters, lets it fly until the play ends and checks what it broke
 * on the way. Fire sets the values a shot is computed from and releases it; FlyToTheEnd then steps
 * the game frame by frame and watches the targets. Its own tally of breaks and scores is compared
 * with the counters the game keeps. Fire has to come first, since the flight stops as soon as
 * beamStart is false.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Log.h"
#include "support/PlayField.h"

namespace {

using testsupport::PlayField;
using gameState = StateManager::gameState;

// Whole shots of the real beam down the shipped field.
class Flight : public PlayField {
protected:
    void SetUp() override {
        PlayField::SetUp();
        ASSERT_NE(gm->beam, nullptr);
    }

    // Fires a shot with exactly these parameters, whatever the gauges say.
    void Fire(float power, float scale, float speed, float lifespan) {
        // The release multiplies the four values by this factor. Dividing by it beforehand cancels
        // it, so a power of 400 arrives as 400.
        const float f = ReleaseFactor();
        gm->calcBeamPower = power / f;
        gm->calcBeamScale = scale / f;
        gm->calcBeamSpeed = speed / f;
        gm->calcBeamLifespan = lifespan / f;
        StateManager::instance->ChangeState(gameState::Charge);
        Shoot();
    }

    struct Outcome {
        int broken = 0;
        int bosses = 0;
        int setsReached = 1;  // the set number under the beam at the end
        double scoreOfBroken = 0.0;
    };
    // Flies until the result, summing the scores of every target seen breaking.
    Outcome FlyToTheEnd(float maxSeconds) {
        Outcome out;
        // Holds each target's DieFlg as last seen. A group that is moved ahead brings its targets
        // back, so one target can break several times; a break is counted when the flag turns from
        // false to true.
        std::map<PlanetStatus*, bool> dead;
        for (int frame = 0; frame < static_cast<int>(maxSeconds / kFrame) && gm->beamStart; ++frame) {
            Frames(1);
            for (int g = 0; g < 3; ++g) {
                for (PlanetStatus* t : Targets(Group(g), true)) {
                    if (t->DieFlg && !dead[t]) {
                        ++out.broken;
                        out.bosses += t->BossFlg;
                        out.scoreOfBroken += t->planetScore;
                    }
                    dead[t] = t->DieFlg;
                }
            }
        }
        // The counter starts at 2 while the beam is in set 1, and each set change adds one, so the
        // set under the beam is one less.
        out.setsReached = gm->planetCreateCount - 1;
        return out;
    }
};

TEST_F(Flight, APerfectLevelOneShotBreaksAFewMeteoritesAndReachesTheSecondSet) {
    // The base beam of power 10, scale 1, speed 100 and lifespan 5, times a release factor of
    // about 1.14965.
    Fire(11.4965f, 1.1497f, 114.965f, 5.7483f);
    const Outcome out = FlyToTheEnd(10.0f);
    platform::Log::Info("level-1 perfect shot: broken " + std::to_string(out.broken) + ", sets " +
                        std::to_string(out.setsReached));
    EXPECT_EQ(state(), gameState::Result);
    EXPECT_GE(out.broken, 3);
    EXPECT_GE(out.setsReached, 2);
    EXPECT_EQ(out.bosses, 0);
    // The two sums must agree exactly: the score consists of the broken targets' scores and
    // nothing else.
    EXPECT_DOUBLE_EQ(StatusManager::instance->currentScore, out.scoreOfBroken);
    EXPECT_GT(out.scoreOfBroken, 0.0);
}

TEST_F(Flight, AStrongShotDrillsThroughBossPlanets) {
    Fire(400.0f, 3.0f, 180.0f, 25.0f);
    const Outcome out = FlyToTheEnd(30.0f);
    platform::Log::Info("strong shot: broken " + std::to_string(out.broken) + ", bosses " +
                        std::to_string(out.bosses) + ", sets " + std::to_string(out.setsReached));
    EXPECT_EQ(state(), gameState::Result);
    EXPECT_GE(out.bosses, 2);
    // The game's break counter counts bosses, not the ordinary targets that broke as well.
    EXPECT_EQ(gm->planetBreakCount, out.bosses);
    EXPECT_GE(out.setsReached, 6);
    EXPECT_DOUBLE_EQ(StatusManager::instance->currentScore, out.scoreOfBroken);
}

}  // namespace
