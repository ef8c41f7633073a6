// Linked with the simulation library alone (no presentation, screens, bridges or scene): a shot is
// fired and flown to its end, and everything a view would show arrives as events.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/bonusPrice.h"
#include "data/levelUpScore.h"
#include "data/planetCreate.h"
#include "economy/StatusManager.h"
#include "field/BulletBeam.h"
#include "field/FieldConfig.h"
#include "field/MoveManager.h"
#include "field/Planet.h"
#include "field/PlanetGroup.h"
#include "field/PlanetStatus.h"
#include "field/StagePool.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Renderer.h"
#include "platform/motion/PathFollower.h"
#include "platform/motion/TriggerVolume.h"
#include "platform/store/MemoryPrefStore.h"
#include "play/GameManager.h"
#include "play/PlayEnd.h"
#include "play/StateManager.h"
#include "save/PrefKeys.h"
#include "save/SavePrefs.h"
#include "support/EngineFixture.h"

namespace {

// One step of simulated time, a sixtieth of a second. The flight loops below allow 60 * 120 = 7200
// of these steps, which is 120 simulated seconds.
constexpr float kFrame = 1.0f / 60.0f;

// The shipped field's groups and track, with its on-track targets and none of its decorations.
class HeadlessShot : public ::testing::Test {
protected:
    // Builds the object graph by hand, from the services down to the event counters. The services
    // go in before any component is added, and the config is loaded before the groups and track
    // that read it.
    void SetUp() override {
        f.scene.services().assets = &assets;
        f.scene.services().prefs = &prefs;
        f.scene.services().clock = &clock;
        f.scene.services().random = &random;
        config = FieldConfig::Load(assets);
        // A fatal failure here leaves SetUp early, and GoogleTest then skips the test body, so no
        // test runs on a half-built field.
        ASSERT_NE(config, nullptr);

        platform::SceneObject& root = f.scene.CreateObject("Simulation");
        root.CreateChild("SavePrefs").AddComponent<SavePrefs>();
        StatusManager& status = root.CreateChild("StatusManager").AddComponent<StatusManager>();
        status.bonusPrice = ::bonusPrice::Load(assets);
        status.levelUpScore = ::levelUpScore::Load(assets);

        platform::SceneObject& managers = root.CreateChild("GameManager");
        managers.AddComponent<StateManager>();
        gm = &managers.AddComponent<GameManager>();
        managers.AddComponent<PlayEnd>();
        gm->planetCreate = ::planetCreate::Load(assets);
        gm->height = config->height;
        gm->depth = config->depth;

        platform::SceneObject& track = root.CreateChild("Track");
        track.node().localPosition = config->trackStart;
        MoveManager& move = track.AddComponent<MoveManager>();
        move.startPos = &track.CreateChild("StartPos").node();
        // The beam hangs under the follower and the follower under the track, so the beam's
        // position builds on both of theirs.
        platform::SceneObject& followerObject = track.CreateChild("Follower");
        move.follower = &followerObject.AddComponent<platform::PathFollower>();
        gm->MoveManager = &move;

        platform::SceneObject& beamObject = followerObject.CreateChild("Beam");
        beamObject.SetTag("Beam");
        beamObject.AddComponent<platform::TriggerVolume>().radius = 1.0f;
        gm->beam = &beamObject.AddComponent<BulletBeam>();
        gm->beam->beamCollider = beamObject.GetComponent<platform::TriggerVolume>();

        platform::SceneObject& stage = root.CreateChild("Stage");
        // One live group for each entry of the game manager's array, so the loop follows the
        // array's size instead of a fixed number.
        for (size_t g = 0; g < gm->setPlanetGroup.size(); ++g) gm->setPlanetGroup[g] = &Group(stage, g);
        // The layout is an inactive template: its slots carry only a position and angles, with no
        // targets. The pool gets it as its first group, apart from the live groups under the
        // stage.
        platform::SceneObject& layout = root.CreateChild("Layout");
        layout.SetActive(false);
        PlanetGroup& templateGroup = layout.AddComponent<PlanetGroup>();
        for (const FieldConfig::Placement& p : config->layout) {
            platform::SceneObject& slot = layout.CreateChild("Slot");
            slot.node().localPosition = p.position;
            slot.node().localEulerAngles = p.euler;
            templateGroup.planets.push_back(&slot.AddComponent<Planet>());
        }
        StagePool& pool = root.CreateChild("StagePool").AddComponent<StagePool>();
        pool.planetGroups[0] = &templateGroup;
        gm->StagePool = &pool;

        // The subscriptions are made before the first frame below, so an event raised in that
        // frame is counted too. The score is summed from the broken targets themselves, which
        // gives the test a total independent of the one the status manager keeps.
        broke = PlanetStatus::TargetBroke.Subscribe([this](const PlanetStatus& t, int) {
            ++broken;
            scoreShown += t.planetScore;
        });
        fired = GameManager::ShotFired.Subscribe([this] { ++shots; });
        ended = GameManager::PlayEnded.Subscribe([this] { ++ends; });
        // The first frame runs only once every reference is wired. The tests rely on it: the first
        // one expects the track to be laid before it fires.
        f.Frames(1, kFrame);
    }

    // Builds one live group: a child for each slot, placed by the layout entry of the same number,
    // with that slot's targets beneath it. The index only names the object. The layout must hold
    // at least kSlots entries, since it is read by slot number. The scene owns the group, and the
    // caller gets a reference.
    PlanetGroup& Group(platform::SceneObject& stage, size_t index) {
        platform::SceneObject& object = stage.CreateChild("Group" + std::to_string(index));
        PlanetGroup& group = object.AddComponent<PlanetGroup>();
        for (int j = 0; j < FieldConfig::kSlots; ++j) {
            platform::SceneObject& slotObject = object.CreateChild("Slot" + std::to_string(j));
            slotObject.node().localPosition = config->layout[static_cast<size_t>(j)].position;
            for (const FieldConfig::Target& def : config->slots[static_cast<size_t>(j)].targets) {
                platform::SceneObject& t = slotObject.CreateChild(def.name);
                t.SetTag("Planet");
                t.node().localPosition = def.position;
                t.node().localScale = platform::Vec3(def.scale);
                t.AddComponent<platform::Renderer>().kind = def.mesh;
                t.AddComponent<platform::TriggerVolume>().radius = def.radius;
                // The flags are set after the component is added, so they are in place before the
                // first frame but not while the component is being created.
                PlanetStatus& target = t.AddComponent<PlanetStatus>();
                target.RandomFlg = def.RandomFlg;
                target.GoldFlg = def.GoldFlg;
                target.SideObjectFlg = def.SideObjectFlg;
                target.CreateInOutFlg = def.CreateInOutFlg;
                target.CreateIn3Flg = def.CreateIn3Flg;
            }
            group.planets.push_back(&slotObject.AddComponent<Planet>());
        }
        return group;
    }

    // The scene keeps plain pointers to these four services. They are declared before the fixture
    // so that they are destroyed after it, and the event tokens further down go before it.
    platform::DataAssetLoader assets;
    platform::MemoryPrefStore prefs;
    platform::ManualClock clock;
    // A fixed seed makes the draws from this generator repeat from run to run.
    platform::Random random{1234};
    testsupport::EngineFixture f;
    std::shared_ptr<const FieldConfig> config;
    GameManager* gm = nullptr;
    platform::Event<const PlanetStatus&, int>::Token broke;
    platform::Event<>::Token fired, ended;
    int broken = 0, shots = 0, ends = 0;
    double scoreShown = 0.0;
};

// Fires a perfect, full release and flies it until the play is over.
void PlayToResult(testsupport::EngineFixture& f, GameManager& gm) {
    // Running out of frames ends the loop without a failure, so the caller must check that the
    // Result state was reached.
    StateManager::instance->ChangeState(StateManager::gameState::Charge);
    gm.ShotBeam(0.96f, 0.999f);
    for (int i = 0;
         i < 60 * 120 && StateManager::instance->GetCurrentState() != StateManager::gameState::Result; ++i) {
        f.Frames(1, kFrame);
    }
}

TEST_F(HeadlessShot, AShotBreaksTargetsScoresAndEndsWithNothingToShowIt) {
    ASSERT_NE(gm->MoveManager->follower->path().anchors().size(), 0u) << "the track is laid";
    StateManager::instance->ChangeState(StateManager::gameState::Charge);
    gm->ShotBeam(0.96f, 0.999f);  // a perfect, full release
    // No frame has run since the shot, so the event must have been raised inside the call itself.
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(gm->beamStart);

    for (int i = 0;
         i < 60 * 120 && StateManager::instance->GetCurrentState() != StateManager::gameState::Result; ++i) {
        f.Frames(1, kFrame);
    }
    EXPECT_EQ(StateManager::instance->GetCurrentState(), StateManager::gameState::Result);
    EXPECT_FALSE(gm->beamStart);
    EXPECT_EQ(ends, 1);
    EXPECT_GT(broken, 0) << "the beam broke targets on its way";
    EXPECT_GT(StatusManager::instance->currentScore, 0.0);
    EXPECT_DOUBLE_EQ(StatusManager::instance->currentScore, scoreShown)
        << "every point scored came with a break event";
}

// Two whole rounds with no screen built: each play is flown, collected (as it is, then tripled),
// levelled up and counted through the round's rules, and every fact a screen would show arrives.
TEST_F(HeadlessShot, ARoundIsCollectedLevelledAndCountedWithNoScreen) {
    PlayEnd* end = PlayEnd::instance;
    ASSERT_NE(end, nullptr);
    SavePrefs* save = SavePrefs::instance;
    StatusManager* status = StatusManager::instance;
    std::vector<std::pair<PlayEnd::Prize, double>> paid;
    std::vector<std::pair<int, int>> levels;
    std::vector<int> counted;
    std::vector<double> records;
    // The tokens are held for the whole test, and are declared after the vectors their callbacks
    // write to, so they are destroyed first.
    auto t1 = PlayEnd::Paid.Subscribe([&](PlayEnd::Prize p, double c) { paid.emplace_back(p, c); });
    auto t2 = PlayEnd::LevelChanged.Subscribe([&](int b, int a) { levels.emplace_back(b, a); });
    auto t3 = PlayEnd::PlayCounted.Subscribe([&](int n) { counted.push_back(n); });
    auto t4 = PlayEnd::HighScoreChanged.Subscribe([&](double s) { records.push_back(s); });

    for (const bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "tripled" : "as it is");
        // The play counts are not cleared with the rest: they gather over both rounds and are
        // compared at the end.
        paid.clear();
        levels.clear();
        records.clear();
        if (bonus) {
            gm->Reset();
            f.Frames(1, kFrame);
        }
        PlayToResult(f, *gm);
        ASSERT_EQ(StateManager::instance->GetCurrentState(), StateManager::gameState::Result);
        const double score = status->currentScore;
        ASSERT_GT(score, 0.0);

        // The coins the result screen would show, and the level the score earns by the sheet.
        const double shown = status->resultGetCoinCalc();
        ASSERT_GE(shown, 1.0);
        const double coinsBefore = save->coin;
        const int levelBefore = save->level;
        // Levels count from 1 and rows from 0, so row level - 1 holds the score to pass for
        // leaving that level. A score equal to the row does not pass. From level 1, a score above
        // the first two rows but not the third gives 3.
        int earned = levelBefore;
        while (score > status->levelUpScore->rows()[static_cast<size_t>(earned - 1)].score) ++earned;

        // Read before recording, because the event is expected only when the old record is
        // strictly beaten; an equal score raises none.
        const double highBefore = save->highScore;
        end->RecordHighScore();
        EXPECT_EQ(records.size(), score > highBefore ? 1u : 0u);
        EXPECT_EQ(save->highScore, std::max(score, highBefore));

        const double expected = bonus ? shown * 3.0 : shown;
        EXPECT_DOUBLE_EQ(end->CollectResult(bonus), expected);
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_EQ(paid[0].first, PlayEnd::Prize::Result);
        EXPECT_DOUBLE_EQ(paid[0].second, expected);
        EXPECT_DOUBLE_EQ(save->coin, coinsBefore + expected);

        // The call returns the number of levels gained, while the event carries the levels before
        // and after. Going from 1 to 3 returns 2 and raises one event with the pair 1 and 3.
        EXPECT_EQ(end->LevelUp(), earned - levelBefore);
        EXPECT_EQ(save->level, earned);
        if (earned > levelBefore) {
            ASSERT_EQ(levels.size(), 1u) << "every level of the play in one fact";
            EXPECT_EQ(levels[0], std::make_pair(levelBefore, earned));
        } else {
            EXPECT_TRUE(levels.empty());
        }
        EXPECT_EQ(end->LevelUp(), 0) << "the same score earns no level twice";

        end->CountPlay();
        ASSERT_FALSE(counted.empty());
        EXPECT_EQ(counted.back(), save->playCount);
        // Everything is in the store, as the next start reads it.
        EXPECT_EQ(prefs.GetInt(prefkey::kPlayCount, -1), save->playCount);
        // The default of -1 can match no real level, so a key that was never written fails the
        // check.
        EXPECT_EQ(prefs.GetInt(prefkey::kLevel, -1), earned);
        // Cleared only after the repeated level-up check, which needs the same score still in
        // place.
        status->ChangeCurrentScore(0.0);
    }
    EXPECT_EQ(counted, (std::vector<int>{1, 2}));
    // Guards the level checks above: had no play gained a level, only their empty branch would
    // have run.
    ASSERT_GT(save->level, 1) << "the first plays level up";
}

}  // namespace
