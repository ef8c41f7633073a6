#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <utility>

#include "platform/store/MemoryPrefStore.h"
#include "run/Bot.h"
#include "run/Headless.h"
#include "support/BotRun.h"
#include "support/LogCapture.h"
#include "support/PlayField.h"

namespace {

// The bot plays a whole (guided, since the save is new) play through touches only and reports it.
TEST(HeadlessBot, PlaysOnePlayToTheResultAndReportsIt) {
    for (uint32_t seed : {1u, 7u}) {
        testsupport::LogCapture log;
        std::ostringstream out;
        run::HeadlessOptions options;
        options.bot = true;
        options.seed = seed;
        options.out = &out;
        options.maxFramesPerPlay = 60 * 120;
        EXPECT_EQ(run::RunHeadless(options), 0) << out.str();
        EXPECT_NE(out.str().find("play 1: score "), std::string::npos) << out.str();
        EXPECT_EQ(log.Count(platform::Log::Level::Error), 0u);
    }
}

// Past the guided play the release is the bot's own: it aims for the perfect mark most of the time
// and misses it now and then, so over a few seeds both kinds of release happen.
TEST(HeadlessBot, AReturningPlayerReleasesOnItsOwnAndSometimesHitsThePerfectMark) {
    int perfect = 0, plain = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        testsupport::LogCapture log;
        platform::MemoryPrefStore prefs;
        prefs.SetInt("playCount", 3);
        std::ostringstream out;
        const run::HeadlessOptions options = testsupport::BotRun(prefs, seed, 1, out);
        ASSERT_EQ(run::RunHeadless(options), 0) << out.str();
        EXPECT_EQ(log.Count(platform::Log::Level::Error), 0u);
        const bool wasPerfect = out.str().find("perfect yes") != std::string::npos;
        (wasPerfect ? perfect : plain) += 1;
        EXPECT_EQ(log.Contains(platform::Log::Level::Info, "MAX_SHOT_COUNT"), wasPerfect) << seed;
    }
    EXPECT_GT(perfect, 0);
    EXPECT_GT(plain, 0);
}

TEST(HeadlessBot, AHungPlayFailsTheRun) {
    testsupport::LogCapture log;
    std::ostringstream out;
    run::HeadlessOptions options;
    options.bot = true;
    options.out = &out;
    options.maxFramesPerPlay = 30;  // far too short for any play to end
    EXPECT_EQ(run::RunHeadless(options), 1);
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "did not end"));
}

}  // namespace

// A run long enough for the rewards: from two counted results in, keys come on results 3, 7 and 12
// and the lucky box on the 5th and 10th; the bot answers every window and the run names them all.
TEST(HeadlessBot, ARunPassesThroughTheLuckyBoxAndTheChestRoom) {
    testsupport::LogCapture log;
    platform::MemoryPrefStore prefs;
    prefs.SetInt("playCount", 2);
    std::ostringstream out;
    const run::HeadlessOptions options = testsupport::BotRun(prefs, 3, 13, out);
    ASSERT_EQ(run::RunHeadless(options), 0) << out.str();
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 0u);
    int keys = -1, boxes = -1, opened = -1, rooms = -1, chests = -1;
    const std::string text = out.str();
    const size_t at = text.find("rewards: ");
    ASSERT_NE(at, std::string::npos) << text;
    ASSERT_EQ(std::sscanf(text.c_str() + at,
                          "rewards: %d keys, %d lucky boxes (%d opened), %d chest rooms (%d chests)", &keys,
                          &boxes, &opened, &rooms, &chests),
              5)
        << text;
    EXPECT_EQ(keys, 3);
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(rooms, 1);
    EXPECT_GE(chests, 3) << "three keys open three chests";
    EXPECT_EQ(prefs.GetInt("keyCount", -1), 0) << "the keys were spent in the room";
}

namespace {

// The steering's kept pick of targets against a fresh one, after each change a play makes to what
// it depends on: a kept pick that misses one steers the bot at a broken, hidden or moved target.
// The simulator's scene: a break there makes and destroys nothing, so only the target's own notice
// tells of it.
class SteeringPick : public testsupport::PlayField {
protected:
    SteeringPick() { simulationOnly = true; }
};

TEST_F(SteeringPick, FollowsEveryChangeOfTheTargetsItWasPickedFrom) {
    run::SteeringTargets kept;
    Planet& slot = *Group(0).planets.at(1);
    std::vector<PlanetStatus*> live;
    for (PlanetStatus* t : Group(0).planets.at(0)->planetRenderer) {
        if (t && !t->BossDummyFlg && !t->BossFlg && t->gameObject().activeInHierarchy() &&
            t->planetCollider && t->planetCollider->enabled())
            live.push_back(t);
    }
    ASSERT_GE(live.size(), 2u);
    PlanetStatus* doomed = live.back();
    // Made before the first pick: a new object alone would make the scene's structure new.
    platform::SceneObject& beam = game->scene().CreateObject("TestBeam");
    beam.SetTag("Beam");
    beam.node().localPosition = platform::Vec3(0.0f, 5000.0f, 0.0f);
    beam.AddComponent<platform::TriggerVolume>().radius = 1.0f;
    gm->setBeamPower = 10.0f;
    // The first break makes the effects' and pop-ups' objects, which a later one only reuses.
    const auto breakTarget = [&](PlanetStatus& target) {
        target.planetHP = 5.0f;
        beam.node().localPosition = target.gameObject().node().position();
        Frames(3);
        ASSERT_TRUE(target.DieFlg);
        beam.node().localPosition = platform::Vec3(0.0f, 5000.0f, 0.0f);
        Frames(1);
    };
    breakTarget(*live.front());
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a target breaks", [&] { breakTarget(*doomed); }},
        {"a slot is hidden", [&] { slot.gameObject().SetActive(false); }},
        {"the slot is shown again", [&] { slot.gameObject().SetActive(true); }},
        {"a group moves", [&] { Group(0).gameObject().node().localPosition += platform::Vec3(0, 0, -7); }},
        {"a target moves in its slot",
         [&] { slot.planetRenderer.at(0)->gameObject().node().localPosition += platform::Vec3(1, 0, 0); }},
        {"the broken target's slot is made again", [&] { Group(0).planets.at(0)->planetRemake(1, false); }},
        {"the groups change places", [&] { std::swap(gm->setPlanetGroup[0], gm->setPlanetGroup[1]); }},
        {"a group leaves", [&] { gm->setPlanetGroup[0] = nullptr; }},
    };
    std::vector<platform::Vec3> before = kept.Places(*gm);
    ASSERT_FALSE(before.empty());
    for (const auto& [what, change] : changes) {
        change();
        const std::vector<platform::Vec3> fresh = run::SteeringTargets().Places(*gm);
        EXPECT_NE(fresh, before) << what << " changes nothing the steering sees";
        EXPECT_EQ(kept.Places(*gm), fresh) << what;
        before = fresh;
    }
}

}  // namespace
