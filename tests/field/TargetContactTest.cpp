/*
 * Moves tagged trigger volumes onto single targets in a running play field and checks hit points,
 * beam state, score, coins and set progress over time. A test picks a target and switches the rest
 * off, sets its hit points, places a volume on it and lets the game run. Contacts and their
 * countdown follow the fixed clock, so the waits end shortly before or after a full second, not on
 * it. The break itself comes a frame after the hit points fall below zero.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioChannel.h"
#include "platform/core/Time.h"
#include "platform/graphics/Renderer.h"
#include "presentation/AudioManager.h"
#include "save/SavePrefs.h"
#include "support/PlayField.h"

namespace {

using testsupport::PlayField;

// One target alone in its group, and volumes tagged as the beam or an action that a test moves onto it.
class TargetContact : public PlayField {
protected:
    // A power of 10 keeps the hit point sums easy to follow, and 80 is the speed the follower
    // returns to once the beam is let go.
    void SetUp() override {
        PlayField::SetUp();
        gm->setBeamPower = 10.0f;
        gm->setBeamSpeed = 80.0f;
    }

    // Switches off every other target in the three groups, so that no second contact can change
    // the beam state or the score.
    PlanetStatus& Isolate(PlanetStatus& keep) {
        for (int g = 0; g < 3; ++g) {
            for (PlanetStatus* t : Targets(Group(g))) {
                if (t != &keep) t->gameObject().SetActive(false);
            }
        }
        return keep;
    }
    PlanetStatus& OnTrackMeteorite() {
        for (PlanetStatus* t : Targets(Group(0))) {
            // Random, side and marker targets are passed over, as the contact tests need a plain
            // meteorite.
            if (!t->RandomFlg && !t->SideObjectFlg && !t->BossDummyFlg) return Isolate(*t);
        }
        ADD_FAILURE() << "no on-track meteorite";
        return *Targets(Group(0)).front();
    }
    platform::SceneObject& Volume(const std::string& tag, float radius = 1.0f) {
        platform::SceneObject& object = game->scene().CreateObject("Test" + tag);
        object.SetTag(tag);
        // The volume starts far above the field and touches nothing until a test moves it.
        object.node().localPosition = kAway;
        object.AddComponent<platform::TriggerVolume>().radius = radius;
        return object;
    }
    static void MoveTo(platform::SceneObject& object, const PlanetStatus& target) {
        // A world position is written as a local one, which fits because Volume creates its
        // objects directly in the scene, not under a parent.
        object.node().localPosition = target.gameObject().node().position();
    }
    double Now() const { return game->services().time->fixedTime(); }
    // Steps whole frames until the fixed clock has reached the end, so a run may last slightly
    // longer than asked.
    void RunFor(double seconds) {
        const double end = Now() + seconds;
        while (Now() < end) game->Step(kFrame);
    }

    static inline const platform::Vec3 kAway{0.0f, 5000.0f, 0.0f};
};

TEST_F(TargetContact, TheBeamDealsItsPowerOnContactAndOncePerSecondAfter) {
    PlanetStatus& target = OnTrackMeteorite();
    target.planetHP = 25.0f;
    const double scoreBefore = StatusManager::instance->currentScore;
    platform::SceneObject& beam = Volume("Beam");
    MoveTo(beam, target);
    // The first hit lands on contact: 25 - 10 = 15. The next is due a second later, so 0.95 s in
    // nothing has changed, and by 1.1 s the target is at 5.
    RunFor(0.05);
    EXPECT_FLOAT_EQ(target.planetHP, 15.0f);
    EXPECT_TRUE(gm->beamHitFlg);
    // The follower stands still for as long as the beam holds a target.
    EXPECT_FLOAT_EQ(follower->speed, 0.0f);
    RunFor(0.9);
    EXPECT_FLOAT_EQ(target.planetHP, 15.0f);
    RunFor(0.15);
    EXPECT_FLOAT_EQ(target.planetHP, 5.0f);
    EXPECT_FALSE(target.DieFlg);
    RunFor(1.0);
    // Third tick: below zero, broken on the next frame; the score is credited and the beam let go.
    EXPECT_TRUE(target.DieFlg);
    EXPECT_FLOAT_EQ(target.planetHP, -5.0f);
    EXPECT_FALSE(target.meshRenderer->enabled());
    EXPECT_FALSE(target.planetCollider->enabled());
    EXPECT_FALSE(gm->beamHitFlg);
    EXPECT_FLOAT_EQ(follower->speed, 80.0f);
    EXPECT_DOUBLE_EQ(StatusManager::instance->currentScore, scoreBefore + target.planetScore);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(target.planetHP, -5.0f);  // no more contact, no second break
}

TEST_F(TargetContact, ExactlyZeroHitPointsDoNotBreak) {
    PlanetStatus& target = OnTrackMeteorite();
    target.planetHP = 20.0f;
    platform::SceneObject& beam = Volume("Beam");
    MoveTo(beam, target);
    // Two hits, on contact and after a second, take 20 to exactly 0. A break needs a value below
    // zero, so it only follows the third hit.
    RunFor(1.1);
    EXPECT_FLOAT_EQ(target.planetHP, 0.0f);
    Frames(3);
    EXPECT_FALSE(target.DieFlg);
    RunFor(1.0);
    EXPECT_TRUE(target.DieFlg);
}

TEST_F(TargetContact, LeavingKeepsTheCountdownAndReleasesTheBeam) {
    PlanetStatus& target = OnTrackMeteorite();
    target.planetHP = 100.0f;
    platform::SceneObject& beam = Volume("Beam");
    MoveTo(beam, target);
    // 0.4 s of the second have run when the beam leaves. Coming back deals no new hit at once; the
    // countdown goes on with the remaining 0.6 s. That is why 0.5 s later the target is still at
    // 90, and 0.2 s after that at 80.
    RunFor(0.4);
    EXPECT_FLOAT_EQ(target.planetHP, 90.0f);
    beam.node().localPosition = kAway;
    RunFor(0.1);
    EXPECT_FALSE(gm->beamHitFlg);
    EXPECT_FLOAT_EQ(follower->speed, 80.0f);
    MoveTo(beam, target);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(target.planetHP, 90.0f);
    RunFor(0.2);
    EXPECT_FLOAT_EQ(target.planetHP, 80.0f);  // 0.6 s into the second contact
}

// Lasting contacts pass over a target the beam is not in; one of two beam volumes leaving must not
// make it pass over the one still inside, nor must the target's being hidden and shown again.
TEST_F(TargetContact, TheBeamStillInsideKeepsGrindingAfterAnotherLeaves) {
    PlanetStatus& target = OnTrackMeteorite();
    target.planetHP = 100.0f;
    platform::SceneObject& beam = Volume("Beam");
    platform::SceneObject& second = Volume("Beam");
    MoveTo(beam, target);
    MoveTo(second, target);
    RunFor(0.05);
    EXPECT_FLOAT_EQ(target.planetHP, 90.0f);  // the two contacts count down one clock
    second.node().localPosition = kAway;
    RunFor(1.0);
    EXPECT_FLOAT_EQ(target.planetHP, 80.0f);
    EXPECT_TRUE(gm->beamHitFlg);
    // The hit points are written after this call, so whatever it leaves there does not matter. The
    // beam has not moved, yet it hits at once, as on a first contact.
    target.RandomMake(1, true);  // shown again where it stands: a contact begins anew
    target.planetHP = 100.0f;
    RunFor(0.05);
    EXPECT_FLOAT_EQ(target.planetHP, 90.0f);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(target.planetHP, 80.0f);
}

TEST_F(TargetContact, AnActionHitsForThreeTimesThePowerWithoutTheBeam) {
    PlanetStatus& target = OnTrackMeteorite();
    // Three times 10 is 30, so 29 is just low enough for one hit to end below zero. The break is
    // seen a frame later.
    target.planetHP = 29.0f;
    platform::SceneObject& action = Volume("Action");
    MoveTo(action, target);
    RunFor(0.05);
    EXPECT_FLOAT_EQ(target.planetHP, -1.0f);
    EXPECT_FALSE(gm->beamHitFlg);
    Frames(1);
    EXPECT_TRUE(target.DieFlg);
}

TEST_F(TargetContact, TheMarkerEndsTheSetOnceAndNeverHoldsTheBeam) {
    PlanetStatus& marker = Isolate(*Group(0).SetSelectPlanet->DummyPlanet);
    ASSERT_TRUE(marker.gameObject().activeInHierarchy());
    EXPECT_FALSE(marker.meshRenderer->enabled());
    const float hp = marker.planetHP;
    // The speed is set first, so that the check at the end would notice if the marker had stopped
    // the follower.
    gm->beamSpeedChange(80.0f);
    platform::SceneObject& beam = Volume("Beam");
    MoveTo(beam, marker);
    RunFor(0.05);
    EXPECT_EQ(gm->planetCreateCount, 3);
    EXPECT_EQ(gm->currentTrack, 1);
    EXPECT_FALSE(marker.planetCollider->enabled());
    // Long enough for a second hit to fall due. With its collider off the marker neither counts
    // the set again nor loses hit points.
    RunFor(1.5);
    EXPECT_EQ(gm->planetCreateCount, 3);
    EXPECT_FLOAT_EQ(marker.planetHP, hp);
    EXPECT_FALSE(gm->beamHitFlg);
    EXPECT_FLOAT_EQ(follower->speed, 80.0f);
}

TEST_F(TargetContact, ABrokenBossEndsTheSetAndCountsItself) {
    SetSelectPlanet& end = *Group(0).SetSelectPlanet;
    end.SetPlanet(1, true);
    PlanetStatus& boss = Isolate(*end.PlanetList[0]);
    // The hit points are compared with the status manager's value for the same argument before the
    // boss is hit.
    boss.RandomMake(1, false);
    EXPECT_FLOAT_EQ(boss.planetHP, StatusManager::instance->GetPlanetHp(1));
    // Starting from 3 shows that the boss adds one to the count and does not reset it. The power
    // of 1,000 breaks it on first contact.
    gm->planetBreakCount = 3;
    gm->setBeamPower = 1000.0f;
    const double scoreBefore = StatusManager::instance->currentScore;
    platform::SceneObject& beam = Volume("Beam");
    MoveTo(beam, boss);
    RunFor(0.1);
    EXPECT_TRUE(boss.DieFlg);
    EXPECT_EQ(gm->planetBreakCount, 4);
    EXPECT_EQ(gm->planetCreateCount, 3);
    EXPECT_DOUBLE_EQ(StatusManager::instance->currentScore, scoreBefore + boss.planetScore);
}

TEST_F(TargetContact, AGoldMeteoriteAlsoPaysItsCoins) {
    PlanetStatus* gold = nullptr;
    for (PlanetStatus* t : Targets(Group(0))) {
        // The renderer check leaves out gold targets that are not shown; if several qualify, the
        // last one is used.
        if (t->GoldFlg && t->meshRenderer->enabled()) gold = t;
    }
    ASSERT_NE(gold, nullptr);
    Isolate(*gold);
    // With a drop of zero the coin comparison at the end would hold even if nothing were paid.
    ASSERT_GT(gold->dropCoin, 0.0f);
    const double coins = SavePrefs::instance->coin;
    gold->planetHP = 1.0f;
    platform::SceneObject& beam = Volume("Beam");
    MoveTo(beam, *gold);
    RunFor(0.1);
    EXPECT_TRUE(gold->DieFlg);
    EXPECT_DOUBLE_EQ(SavePrefs::instance->coin, coins + gold->dropCoin);
}

// The coin burst's sound comes before the break's own: with every channel free, they take the first
// two in that order.
TEST_F(TargetContact, AGoldBreakSoundsItsCoinBurstBeforeItsHit) {
    PlanetStatus* gold = nullptr;
    for (PlanetStatus* t : Targets(Group(0))) {
        if (t->GoldFlg && t->meshRenderer->enabled()) gold = t;
    }
    ASSERT_NE(gold, nullptr);
    Isolate(*gold);
    AudioManager* audio = AudioManager::instance;
    ASSERT_NE(audio, nullptr);
    ASSERT_GE(audio->SEShotSource.size(), 2u);
    // Emptying every channel makes the order of the sounds readable from the channel index.
    for (platform::AudioChannel* c : audio->SEShotSource) c->SetClip(nullptr);
    gold->planetHP = 1.0f;
    platform::SceneObject& beam = Volume("Beam");
    MoveTo(beam, *gold);
    // Stops on the frame of the break, before later sounds could take over a channel. The two
    // sounds are then told apart by their volumes.
    ASSERT_TRUE(RunUntil([&] { return gold->DieFlg; }, 0.5f));
    ASSERT_TRUE(audio->SEShotSource[0]->clip() && audio->SEShotSource[1]->clip());
    EXPECT_FLOAT_EQ(audio->SEShotSource[0]->volume(), 0.7f) << "the coin sound first";
    EXPECT_FLOAT_EQ(audio->SEShotSource[1]->volume(), 0.4f) << "then the meteorite's hit";
}

}  // namespace
