/*
 * Checks the score bar, its two markers and the coin and score counters at the top of the screen,
 * and the percentage text of the level panel. The Hud tests run a whole game on an empty memory
 * store, change scores or coins, and read the texts and positions back, stepping frames where a
 * value counts up over time. Marker spreading and percentage text are static functions and are
 * tested without a game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "economy/DoubleExtensions.h"
#include "economy/StatusManager.h"
#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/ui/UiGroupAlpha.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "screens/LevelUI.h"
#include "screens/TopUI.h"
#include "screens/UIManager.h"

namespace {

class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        scene::GameSceneOptions options;
        options.prefs = &prefs_;
        game_ = std::make_unique<scene::GameScene>(options);
        Run(0.05f);
        ASSERT_NE(UIManager::instance, nullptr);
        hud_ = UIManager::instance->TopUI;
        ASSERT_NE(hud_, nullptr);
        // The score that fills the bar. Tests state scores as fractions of it, so they hold
        // whatever the level asks for; at zero all those fractions would coincide, hence the check
        // below.
        E = StatusManager::instance->GetLevelUpScore();
        ASSERT_GT(E, 0.0);
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame count; plain truncation could lose a frame
        // when the float quotient lands just under a whole number.
        for (int i = 0; i < static_cast<int>(seconds / 0.01f + 0.5f); ++i) game_->Step(0.01f);
    }
    static std::string Text(double v) { return DoubleExtensions::ToReadableString(v); }

    // Declared before the game, which holds a pointer to it, so that it is destroyed after the
    // game.
    platform::MemoryPrefStore prefs_;
    std::unique_ptr<scene::GameScene> game_;
    TopUI* hud_ = nullptr;
    double E = 0.0;
};

TEST_F(Hud, MarkersRunAlongTheBarAndStopAtItsEnd) {
    // The bar runs from -300 to 300 round its centre, so x = -300 + 600 * score / E: half of E
    // lands on 0, and 2E is held at 300. The y of 40 carries over to the markers.
    hud_->pointEnd->localPosition = {300.0f, 40.0f, 0.0f};
    const struct {
        double score;
        float x;
    } cases[] = {{0.0, -300.0f}, {E * 0.5, 0.0f}, {E, 300.0f}, {E * 2.0, 300.0f}};
    for (const auto& c : cases) {
        const platform::Vec3 p = hud_->calcWindowPosition(c.score);
        EXPECT_NEAR(p.x, c.x, 1e-3f) << "score " << c.score;
        EXPECT_FLOAT_EQ(p.y, 40.0f);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
    }
    hud_->SetCurrentWindow(E);
    EXPECT_FLOAT_EQ(hud_->gauge->fillAmount(), 1.0f);
    // Past the level the bar stays full, but the text still shows the real score.
    hud_->SetCurrentWindow(E * 3.0);
    EXPECT_FLOAT_EQ(hud_->gauge->fillAmount(), 1.0f);
    EXPECT_EQ(hud_->currentScore->text, Text(E * 3.0));

    SavePrefs::instance->highScore = E * 4.0;
    hud_->HighScoreWindowSet();
    EXPECT_FLOAT_EQ(hud_->highScoreWindow->localPosition.x, 300.0f)
        << "a high score past the level sits at the end";
    EXPECT_EQ(hud_->highScore->text, Text(E * 4.0));
}

TEST(HudMarkers, CloseMarkersStandSideBySideInScoreOrderWithinTheBar) {
    // Bar from -400 to 400, markers 200 apart when they would overlap.
    const struct {
        // Positions alone cannot settle the order: the last two rows both have 400 / 400 and
        // differ only in ahead, which puts the play's marker on the right.
        float score, best;
        bool ahead;
        float wantScore, wantBest;
    } cases[] = {
        {-300.0f, 100.0f, false, -300.0f, 100.0f},    // far apart: where their scores are
        {0.0f, 200.0f, false, 0.0f, 200.0f},          // exactly one width apart still fits
        {0.0f, 50.0f, false, -75.0f, 125.0f},         // parted round the midpoint, play on the left
        {60.0f, 50.0f, true, 155.0f, -45.0f},         // past BEST the play's marker goes right
        {-400.0f, -400.0f, false, -400.0f, -200.0f},  // at the start: slid back onto the bar
        {400.0f, 400.0f, false, 200.0f, 400.0f},      // at the end
        {400.0f, 400.0f, true, 400.0f, 200.0f},
    };
    for (const auto& c : cases) {
        // Overlapping markers go half a width to each side of their midpoint, then slide together
        // back onto the bar. For 0 and 50 the midpoint is 25, giving -75 and 125; for -400 twice
        // it gives -500 and -300, moved by 100 to -400 and -200.
        const auto at = TopUI::SpreadMarkers(c.score, c.best, c.ahead, 200.0f, -400.0f, 400.0f);
        EXPECT_FLOAT_EQ(at.score, c.wantScore) << c.score << " / " << c.best;
        EXPECT_FLOAT_EQ(at.best, c.wantBest) << c.score << " / " << c.best;
    }
}

TEST_F(Hud, TheScoreMarkerNeverCoversBestWhileItCountsPastIt) {
    SavePrefs::instance->highScore = E * 0.5;
    hud_->HighScoreWindowSet();
    const float end = hud_->pointEnd->localPosition.x;
    const float width = hud_->currentScoreWindow->gameObject().GetComponent<platform::UiRect>()->size.x;
    // Goes from 0 to E in steps of a fortieth, meeting the high score halfway, at i = 20. On a tie
    // the play's marker still stands on the left and changes sides only above it.
    for (int i = 0; i <= 40; ++i) {
        const double score = E * 0.025 * i;
        hud_->SetCurrentWindow(score);
        const float s = hud_->currentScoreWindow->localPosition.x;
        const float b = hud_->highScoreWindow->localPosition.x;
        ASSERT_GE(std::fabs(s - b), width) << "score " << score;
        EXPECT_EQ(s < b, score <= E * 0.5) << "score " << score;
        EXPECT_GE(std::min(s, b), -end);
        EXPECT_LE(std::max(s, b), end);
    }
    // Apart again, each stands at its own score.
    hud_->SetCurrentWindow(E);
    // calcWindowPosition gives the place before any spreading, so equality shows that neither
    // marker is still pushed aside.
    EXPECT_NEAR(hud_->currentScoreWindow->localPosition.x, hud_->calcWindowPosition(E).x, 1e-3f);
    EXPECT_NEAR(hud_->highScoreWindow->localPosition.x, hud_->calcWindowPosition(E * 0.5).x, 1e-3f);
}

TEST_F(Hud, CoinCountUpsOverlapAndEndOnTheLaterTotal) {
    const double start = SavePrefs::instance->coin;
    EXPECT_EQ(hud_->possessionCoin->text, Text(start));
    StatusManager::instance->addPossessionCoin(1000.0);
    Run(0.5f);
    EXPECT_GT(hud_->movingTempCoin, start);
    EXPECT_LT(hud_->movingTempCoin, start + 1000.0);
    // Arrives while the first count is still running. The end value must include both sums, so the
    // older count may not finish last and leave the total at start + 1000.
    StatusManager::instance->addPossessionCoin(500.0);
    Run(1.1f);
    EXPECT_EQ(hud_->possessionCoin->text, Text(start + 1500.0));
    EXPECT_DOUBLE_EQ(hud_->movingTempCoin, start + 1500.0);
}

TEST_F(Hud, ScoreCountUpMovesThePlaysMarkerAndTheResetBringsItBack) {
    StatusManager::instance->addCurrentScore(E * 0.5);
    Run(1.05f);
    EXPECT_EQ(hud_->currentScore->text, Text(E * 0.5));
    EXPECT_NEAR(hud_->currentScoreWindow->localPosition.x, hud_->calcWindowPosition(E * 0.5).x, 1e-3f);
    EXPECT_NEAR(hud_->gauge->fillAmount(), 0.5f, 1e-6f);

    // The text and the stored score drop to zero at once, while the marker is given time to travel
    // back before it is checked.
    hud_->currentScoreUIReset();
    EXPECT_EQ(hud_->currentScore->text, "0");
    EXPECT_DOUBLE_EQ(StatusManager::instance->currentScore, 0.0);
    Run(1.05f);
    EXPECT_NEAR(hud_->currentScoreWindow->localPosition.x, hud_->calcWindowPosition(0.0).x, 1e-3f);
}

TEST(LevelPanel, PercentagesUseTheFloatProductAndTheCultureSeparator) {
    // The float product need not be exactly 0.05, yet no trailing digits may show. The cases below
    // add that values over 1 are not capped and that a fraction is kept, with the given separator:
    // 0.125 becomes 12,5%.
    EXPECT_EQ(LevelUI::PercentText(0.01f * 5.0f), "5%");
    EXPECT_EQ(LevelUI::PercentText(0.0f), "0%");
    EXPECT_EQ(LevelUI::PercentText(1.35f), "135%");
    EXPECT_EQ(LevelUI::PercentText(0.125f, ','), "12,5%");
}

}  // namespace
