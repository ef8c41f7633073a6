/*
 * Runs the play field's target generation and checks what ends up in the scene: which gold
 * meteorites, bosses, caves and markers are shown, and where and with what health targets are
 * rolled. Some tests call one placement method on a group or target, others swap the data sheet
 * and drive the game through Reset and NextSet. Random results are checked by counts and bounds
 * over many rounds, and one test ties the shuffles to the seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "data/planetCreate.h"
#include "platform/graphics/Renderer.h"
#include "support/LogCapture.h"
#include "support/PlayField.h"

namespace {

using testsupport::PlayField;

class TargetGeneration : public PlayField {
protected:
    // The gold targets of slots 0..8 of a group, in slot order.
    std::vector<PlanetStatus*> GoldTargets(PlanetGroup& group) {
        std::vector<PlanetStatus*> out;
        // The last entry of planets is left out. Written as j + 1 < size because size - 1 would
        // wrap to a huge count on an empty list.
        for (size_t j = 0; j + 1 < group.planets.size(); ++j) {
            std::vector<PlanetStatus*> slot;
            group.planets[j]->gameObject().GetComponentsInChildren<PlanetStatus>(slot, true);
            for (PlanetStatus* t : slot) {
                if (t->GoldFlg) out.push_back(t);
            }
        }
        return out;
    }
    // Picture, collider and grow effect must all be on; a target without growFx is judged by the
    // other two.
    static bool Shown(const PlanetStatus& t) {
        return t.meshRenderer->enabled() && t.planetCollider->enabled() &&
               (!t.growFx || t.growFx->activeSelf());
    }
    static std::shared_ptr<planetCreate> Sheet(std::vector<planetCreate::Param> rows) {
        auto sheet = std::make_shared<planetCreate>();
        sheet->sheets.push_back({"", std::move(rows)});
        return sheet;
    }
};

TEST_F(TargetGeneration, EveryFillShowsExactlyFiveGoldMeteoritesAndHiddenOnesComeBack) {
    PlanetGroup& group = Group(2);
    const auto gold = GoldTargets(group);
    ASSERT_EQ(gold.size(), 9u);
    std::vector<int> shownCount(gold.size(), 0);
    std::vector<bool> cameBack(gold.size(), false);
    std::vector<bool> wasHidden(gold.size(), false);
    constexpr int kFills = 90;
    for (int fill = 0; fill < kFills; ++fill) {
        gm->SetPlanetsPosition(2);
        int shown = 0;
        for (size_t i = 0; i < gold.size(); ++i) {
            const bool on = Shown(*gold[i]);
            // With one gold target per slot, i is also the index into the shuffled order. That
            // order holds 0 to 8 once each and 0 to 4 mean shown, so a slot that drew 4 is on and
            // one that drew 5 is off.
            EXPECT_EQ(on, group.GetGoldMeteoriteFlg(static_cast<int>(i)) <= 4);
            if (on) {
                ++shown;
                ++shownCount[i];
                if (wasHidden[i]) cameBack[i] = true;
                EXPECT_GT(gold[i]->dropCoin, 0.0f);
            } else {
                wasHidden[i] = true;
                EXPECT_FALSE(gold[i]->meshRenderer->enabled());
                EXPECT_FALSE(gold[i]->planetCollider->enabled());
            }
        }
        EXPECT_EQ(shown, 5);
        std::vector<int32_t> perm = group.GoldMeteorite;
        std::sort(perm.begin(), perm.end());
        EXPECT_EQ(perm, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    }
    for (size_t i = 0; i < gold.size(); ++i) {
        EXPECT_TRUE(cameBack[i]) << "slot " << i;
        // 5 of 9 on average: 50 of 90, far from both ends.
        EXPECT_GT(shownCount[i], 30) << "slot " << i;
        EXPECT_LT(shownCount[i], 70) << "slot " << i;
    }
}

TEST_F(TargetGeneration, TheSameSeedGivesTheSameShuffles) {
    std::vector<int32_t> first;
    for (int i = 0; i < 5; ++i) {
        Group(2).RandomMeteoriteShuffle();
        first.insert(first.end(), Group(2).GoldMeteorite.begin(), Group(2).GoldMeteorite.end());
    }
    // Rebuilding the field by hand starts the random sequence over. Ending on SetUp leaves a field
    // standing for the TearDown the framework runs after the test.
    TearDown();
    SetUp();
    std::vector<int32_t> second;
    for (int i = 0; i < 5; ++i) {
        Group(2).RandomMeteoriteShuffle();
        second.insert(second.end(), Group(2).GoldMeteorite.begin(), Group(2).GoldMeteorite.end());
    }
    EXPECT_EQ(first, second);
}

TEST_F(TargetGeneration, BossPlanetsRotateThroughSixteenAndMeteoriteSetsShowTheMarker) {
    SetSelectPlanet& end = *Group(0).SetSelectPlanet;
    ASSERT_EQ(end.PlanetList.size(), 16u);
    // Goes through the whole list instead of stopping at the first hit, so a boss left on by an
    // earlier call is noticed; -1 means none.
    auto activeBoss = [&] {
        int found = -1;
        for (size_t i = 0; i < end.PlanetList.size(); ++i) {
            if (end.PlanetList[i]->gameObject().activeSelf()) {
                EXPECT_EQ(found, -1) << "two bosses shown";
                found = static_cast<int>(i);
            }
        }
        return found;
    };
    struct Case {
        int no;
        bool planet;
        int boss;
    };
    // The boss index is (no - 1) % 16: set 16 gives 15 and set 17 wraps to 0. The cases share one
    // set end, so each call must also undo the one before it.
    for (const Case& c : {Case{1, true, 0}, Case{2, true, 1}, Case{16, true, 15}, Case{17, true, 0},
                          Case{18, true, 1}, Case{5, false, -1}}) {
        end.SetPlanet(c.no, c.planet);
        EXPECT_EQ(activeBoss(), c.boss) << "set end " << c.no;
        EXPECT_EQ(end.DummyPlanet->gameObject().activeSelf(), !c.planet);
        EXPECT_EQ(end.Meteorites->activeSelf(), !c.planet);
    }
}

TEST_F(TargetGeneration, OnlyTheChosenCaveIsShownAndOutOfRangeShowsNone) {
    PlanetGroup& group = Group(0);
    ASSERT_GE(group.CaveGroup.size(), 3u);
    const int size = static_cast<int>(group.CaveGroup.size());
    // For -1 and size no index equals no, so the comparison below then wants every cave hidden.
    // size follows size - 1, when a cave is still on.
    for (int no : {-1, 0, 1, 2, size - 1, size}) {
        group.ActiveCave(no);
        for (int i = 0; i < size; ++i) {
            EXPECT_EQ(group.CaveGroup[static_cast<size_t>(i)]->gameObject().activeSelf(), i == no)
                << "cave " << no << ", entry " << i;
        }
    }
}

TEST_F(TargetGeneration, RandomPlacementRangesFollowTheFlagsAndTheSetNumber) {
    PlanetStatus* target = nullptr;
    for (PlanetStatus* t : Targets(Group(0))) {
        if (t->RandomFlg && !t->GoldFlg) target = t;
    }
    ASSERT_NE(target, nullptr);
    struct Case {
        bool in3;
        bool inOut;
        bool gold;
        int count;
        float range;
    };
    // Without flags the range is 50. CreateIn3Flg narrows it to 15 up to count 3 but not at 4,
    // while CreateInOutFlg and GoldFlg still give 15 at counts 4 and 9.
    for (const Case& c : {Case{true, false, false, 1, 15}, Case{true, false, false, 3, 15},
                          Case{true, false, false, 4, 50}, Case{true, true, false, 4, 15},
                          Case{false, false, true, 9, 15}, Case{false, false, false, 1, 50}}) {
        target->CreateIn3Flg = c.in3;
        target->CreateInOutFlg = c.inOut;
        target->GoldFlg = c.gold;
        float widest = 0.0f;
        for (int i = 0; i < 200; ++i) {
            target->RandomMake(c.count, true);
            const platform::Vec3 p = target->gameObject().node().localPosition;
            widest = std::max({widest, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
        }
        EXPECT_LE(widest, c.range) << "count " << c.count;
        // The upper bound alone would pass for a target that never moves, or for 15 where 50 is
        // due. So the widest placement must also go beyond 12 of 15, or 40 of 50.
        EXPECT_GT(widest, c.range * 0.8f) << "count " << c.count;
    }
}

TEST_F(TargetGeneration, TargetsAreRolledForTheirSetNumber) {
    StatusManager& status = *StatusManager::instance;
    for (PlanetStatus* t : Targets(Group(0))) {
        if (t->BossDummyFlg) continue;
        if (t->BossFlg) {
            EXPECT_FLOAT_EQ(t->planetHP, status.GetPlanetHp(1));
            continue;
        }
        if (!t->SideObjectFlg) {
            const float scale = t->gameObject().node().localScale.x;
            EXPECT_GE(scale, status.meteoriteSizeMin);
            EXPECT_LE(scale, status.meteoriteSizeMax);
            // Health is worked out again from the scale found on the node, so a size changed after
            // the health was rolled would show here.
            EXPECT_FLOAT_EQ(t->planetHP, status.GetMeteoriteHp(status.GetMeteoriteScaleBonus(scale), 1));
        }
        EXPECT_FALSE(t->DieFlg);
        EXPECT_FLOAT_EQ(t->timeleft, 0.0f);
    }
}

TEST_F(TargetGeneration, SetsPastTheLastSheetRowKeepUsingTheLastRow) {
    // Assigned before Reset, which fills from it. Two rows cover sets 1 and 2, and set 3 reads the
    // second row again: a planet set with cave 2. As the second planet set it shows boss index 1.
    gm->planetCreate = Sheet({{0, false, 0, 0}, {1, true, 2, 0}});
    gm->Reset();
    EXPECT_EQ(gm->planetEnableCount, 1);  // set 2 is a planet set
    gm->NextSet();                        // set 3: past the sheet
    EXPECT_EQ(gm->planetCreateCount, 3);
    EXPECT_EQ(gm->planetEnableCount, 2);
    PlanetGroup& third = Group(gm->nextTrack);
    EXPECT_TRUE(third.SetSelectPlanet->PlanetList[1]->gameObject().activeSelf());
    EXPECT_TRUE(third.CaveGroup[2]->gameObject().activeSelf());
    EXPECT_FALSE(Targets(third).empty());
}

TEST_F(TargetGeneration, AnEmptySheetFillsMeteoriteSetsAndSaysSoOnce) {
    // Listening from before Reset on, as Reset and NextSet both meet the empty sheet but may log
    // only one line between them.
    testsupport::LogCapture log;
    gm->planetCreate = Sheet({});
    gm->Reset();
    gm->NextSet();
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 1u);
    EXPECT_EQ(gm->planetEnableCount, 0);
    EXPECT_TRUE(Group(gm->nextTrack).SetSelectPlanet->DummyPlanet->gameObject().activeSelf());
}

}  // namespace
