#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/AudioList.h"
#include "data/BeamColor.h"
#include "data/Economy.h"
#include "data/PlayerAnimator.h"
#include "data/SpaceColor.h"
#include "data/StatusParameter.h"
#include "data/actionList.h"
#include "data/bonusPrice.h"
#include "data/levelUpScore.h"
#include "data/planetCreate.h"
#include "data/skinList.h"
#include "platform/assets/DataAssetLoader.h"
#include "support/LogCapture.h"

namespace {

// What the game's readers rely on in the data we ship. A designer's edit that breaks one of these
// would show up as a wrong page, an unowned first item or a missing row deep in a play.
class ShippedData : public ::testing::Test {
protected:
    testsupport::LogCapture log;  // declared first so it sees every load
    platform::DataAssetLoader loader;
    // Runs after the test body even when a fatal assertion cut it short, and while the log member
    // is still alive.
    void TearDown() override { EXPECT_EQ(log.Count(platform::Log::Level::Error), 0u); }
};

// Rows in ascending pages from 1 without gaps, no = row index, one pattern per page, Level pages
// first, then exactly one LuckyBox page and one ChestRoom page; row 0 owned from level 1.
template <typename Rows>
void ExpectItemSheet(const Rows& rows, size_t minRows, const std::string& kind) {
    // A fatal assertion in a helper returns from the helper only, so the test goes on to its next
    // sheet. Rows[0] is read right after this, so minRows must be at least 1.
    ASSERT_GE(rows.size(), minRows) << kind;
    EXPECT_EQ(rows[0].unlockPattern, "Level") << kind;
    EXPECT_EQ(rows[0].unlockLevel, 1) << kind;
    // Holds one entry per page met so far, so its size is also the number of the current page.
    std::vector<std::string> pagePatterns;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        EXPECT_EQ(r.no, static_cast<int>(i)) << kind;
        // With two pages seen, page 3 opens a new entry and page 2 continues the current one. Page
        // 4 would be a gap and page 1 a step back, and both fail the assertion in the other
        // branch.
        if (r.page == static_cast<int>(pagePatterns.size()) + 1) {
            pagePatterns.push_back(r.unlockPattern);
        } else {
            ASSERT_EQ(r.page, static_cast<int>(pagePatterns.size()))
                << kind << " row " << i << ": pages must ascend";
            EXPECT_EQ(r.unlockPattern, pagePatterns.back()) << kind << " row " << i;
        }
        // Unlock levels must rise strictly from row to row. The previous row is a Level row too,
        // as long as the page order checked below holds.
        if (r.unlockPattern == "Level" && i > 0) {
            EXPECT_GT(r.unlockLevel, rows[i - 1].unlockLevel) << kind << " row " << i;
        }
    }
    // Leaves room for at least one Level page before the two special ones, and keeps the unsigned
    // n - 2 from wrapping round.
    ASSERT_GE(pagePatterns.size(), 3u) << kind;
    const size_t n = pagePatterns.size();
    // With four pages this visits p = 0 and 1, so pages 1 and 2 must be Level, page 3 LuckyBox and
    // page 4 ChestRoom.
    for (size_t p = 0; p + 2 < n; ++p) EXPECT_EQ(pagePatterns[p], "Level") << kind << " page " << p + 1;
    EXPECT_EQ(pagePatterns[n - 2], "LuckyBox") << kind;
    EXPECT_EQ(pagePatterns[n - 1], "ChestRoom") << kind;
}

TEST_F(ShippedData, ItemSheetsHoldTheirPagesAndAddresses) {
    const auto skins = skinList::Load(loader);
    const auto actions = actionList::Load(loader);
    const auto animators = PlayerAnimator::Load(loader);
    ASSERT_TRUE(skins && actions && animators);
    ExpectItemSheet(skins->rows(), 24, "skins");
    ExpectItemSheet(actions->rows(), 16, "actions");
    EXPECT_GE(skins->rows().back().page, 4);
    char buf[32];
    for (const auto& r : skins->rows()) {
        // Addresses use at least two digits, so row 7 must point to Icon/Skin_07 and
        // Model/Skin_07.
        std::snprintf(buf, sizeof buf, "%02d", r.no);
        EXPECT_EQ(r.imageName, std::string("Icon/Skin_") + buf);
        EXPECT_EQ(r.prefabName, std::string("Model/Skin_") + buf);
    }
    for (const auto& r : actions->rows()) {
        std::snprintf(buf, sizeof buf, "%02d", r.no);
        EXPECT_EQ(r.imageName, std::string("Icon/Action_") + buf);
        EXPECT_EQ(r.fxPrefab, std::string("Fx/Action_") + buf);
        // Animator numbers count from 1, which is why the size of the list is itself an allowed
        // value.
        EXPECT_GE(r.playerAnimatorNo, 1);
        EXPECT_LE(r.playerAnimatorNo, static_cast<int>(animators->CharacterAnimator.size()));
    }
}

TEST_F(ShippedData, LevelScoresRiseToMeetTheFormulaAfterLevel200) {
    const auto sheet = levelUpScore::Load(loader);
    ASSERT_TRUE(sheet);
    const auto& rows = sheet->rows();
    ASSERT_GE(rows.size(), 200u);
    // Row i holds level i + 1. Equal neighbours fail as well, since each level must need more than
    // the one before.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].score, rows[i].score) << "level " << i + 1;
    // Even a weak first play (about ten points, halved for the first play) clears level 1, but
    // one play does not race through the early levels.
    EXPECT_LT(rows[0].score, 10);
    EXPECT_GT(rows[3].score, 60);
    // Row 199 is level 200. The formula gives 6030000 - 4500000 = 1530000 for level 201, so the
    // last checked row must stay below that for the scores to keep rising.
    EXPECT_LT(rows[199].score, 201 * 30000 - 4500000);
}

TEST_F(ShippedData, PricesGroupsAndParameters) {
    const auto bonus = bonusPrice::Load(loader);
    ASSERT_TRUE(bonus);
    ASSERT_GE(bonus->rows().size(), 100u);
    // The first hundred rows are read by index, so a missing row would matter as much as a
    // negative price.
    for (int L = 0; L < 100; ++L) EXPECT_GE(bonus->rows()[static_cast<size_t>(L)].bonusPrice, 0);

    const auto groups = planetCreate::Load(loader);
    ASSERT_TRUE(groups);
    ASSERT_GE(groups->rows().size(), 400u);
    std::set<int> caves;
    int sinceBoss = 0;
    for (const auto& r : groups->rows()) {
        caves.insert(r.cave);
        // Counts the rows in a run without a planet and starts again at each row that has one.
        // Four such rows in a row pass; a fifth fails.
        sinceBoss = r.planet ? 0 : sinceBoss + 1;
        EXPECT_LE(sinceBoss, 4) << "a boss planet every few sets, row " << r.no;
    }
    // Comparing whole sets checks both ways: each of the four caves occurs, and no other number
    // does.
    EXPECT_EQ(caves, (std::set<int>{0, 1, 2, 3}));

    const auto status = StatusParameter::Load(loader);
    ASSERT_TRUE(status);
    ASSERT_FALSE(status->StatusList.empty());
    EXPECT_EQ(status->StatusList[0].level, 1);

    const auto beam = BeamColor::Load(loader);
    ASSERT_TRUE(beam);
    EXPECT_GE(beam->BeamColorList.size(), 5u);

    const auto space = SpaceColor::Load(loader);
    ASSERT_TRUE(space);
    for (const auto* list :
         {&space->SpaceColors, &space->MeteoriteColors, &space->CaveColors, &space->CaveAdditionalColors}) {
        EXPECT_GE(list->size(), 10u);
    }
}

TEST_F(ShippedData, TheEconomySheetShipsTheValuesTheGameWasBalancedWith) {
    const auto shipped = Economy::Load(loader);
    ASSERT_TRUE(shipped);
    // The built-in values are those the game played with before they were data; the shipped sheet
    // must not move any of them.
    const Economy builtIn;
    std::vector<double> want;
    Economy::EachNumber(builtIn, [&](const char*, const auto& v, auto, auto) { want.push_back(v); });
    size_t i = 0;
    Economy::EachNumber(*shipped, [&](const char* name, const auto& v, auto, auto) {
        ASSERT_LT(i, want.size());
        EXPECT_EQ(static_cast<double>(v), want[i++]) << name;
    });
    EXPECT_EQ(builtIn.basePrice, 200.0);
    EXPECT_EQ(builtIn.upPrice, 110.0);
    EXPECT_EQ(builtIn.priceExponent, 2.5f);
    EXPECT_EQ(builtIn.resultCoinPerScore, 0.6f);
    EXPECT_EQ(builtIn.videoRate, 3.0f);
}

TEST_F(ShippedData, OneSoundPerEffectInItsOrder) {
    const auto audio = AudioList::Load(loader);
    ASSERT_TRUE(audio);
    // Clips are compared by position, so a sound added or moved in the data needs the same change
    // at the same place here.
    const std::vector<std::string> names = {"Beam1", "Beam2", "Beam3", "Beam4",    "Button",  "Charge",
                                            "Coin",  "Hit_l", "Hit_m", "IronBall", "LevelUp", "Perfect",
                                            "Stamp", "Roll",  "Open1", "Open2",    "Charge0", "Move"};
    const std::set<std::string> loops = {"Charge", "Roll", "Move"};
    // Must be fatal, because the loop below indexes both lists with one counter.
    ASSERT_EQ(audio->clip.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(audio->clip[i].name, names[i]);
        // Checks both directions: the three named sounds must loop and the others must not.
        EXPECT_EQ(audio->clip[i].loopable, loops.count(names[i]) == 1) << names[i];
        EXPECT_FALSE(audio->clip[i].layers.empty()) << names[i];
    }
}

}  // namespace
