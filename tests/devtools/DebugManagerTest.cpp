/*
 * Runs the whole game scene on an in-memory store and presses the developer panel's buttons by
 * calling their methods. The checks then follow a change to the places it must reach: the save
 * object, the store, the events and the texts on screen. Screen texts are often overwritten with
 * "stale" first, so a correct value proves that the button refreshed them. The game's parts are
 * reached through global instances, so a test keeps one game alive at a time.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "devtools/DebugManager.h"
#include "economy/StatusManager.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroupAlpha.h"
#include "platform/ui/UiText.h"
#include "play/GameManager.h"
#include "play/PlayEnd.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "screens/ActionGroup.h"
#include "screens/LevelUI.h"
#include "screens/SkinGroup.h"
#include "screens/SkinUI.h"
#include "screens/StatusButton.h"
#include "screens/TopUI.h"
#include "screens/UIManager.h"
#include "support/LogCapture.h"

namespace {

// The store is declared before the game because members are destroyed in reverse order: the game
// holds a pointer to the store and must go first.
struct DevGame {
    platform::MemoryPrefStore store;
    std::unique_ptr<scene::GameScene> game;

    // One frame is stepped before a test looks at anything. With dev false there is no
    // DebugManager instance, so debug() must not be called on such a game.
    explicit DevGame(bool dev = true) {
        scene::GameSceneOptions o;
        o.prefs = &store;
        o.devTools = dev;
        game = std::make_unique<scene::GameScene>(o);
        game->Step(1.0f / 60.0f);
    }
    DebugManager& debug() const { return *DebugManager::instance; }
    SavePrefs& save() const { return *SavePrefs::instance; }
    void Frame() const { game->Step(1.0f / 60.0f); }
    // Spoils what the upgrade buttons show, so only a re-check brings it back.
    static void StaleButtons() {
        for (StatusButton* b : UIManager::instance->StatusButton) {
            // ASSERT_NE leaves only this helper, not the calling test, and works here because the
            // function returns void.
            ASSERT_NE(b, nullptr);
            b->level->text = "stale";
            b->Button->interactable = false;
        }
    }
    // Throws instead of returning null, so a missing button fails the test with the status number
    // in the message.
    static StatusButton& ButtonOf(int status) {
        for (StatusButton* b : UIManager::instance->StatusButton)
            if (static_cast<int>(b->Status) == status) return *b;
        throw std::runtime_error("no upgrade button for status " + std::to_string(status));
    }
};

TEST(DebugManager, OnlyTheDeveloperGameHasThePanel) {
    {
        // The inner scope destroys the plain game before the developer game is built, as both
        // would use the same global instances.
        DevGame plain(false);
        EXPECT_EQ(DebugManager::instance, nullptr);
    }
    DevGame dev;
    ASSERT_NE(DebugManager::instance, nullptr);
    EXPECT_FALSE(dev.debug().shown());
    EXPECT_NE(dev.debug().gaugeGroup, nullptr);
    EXPECT_NE(dev.debug().actionGroup, nullptr);
}

TEST(DebugManager, RewritesItsTextsEveryFrame) {
    DevGame dev;
    GameManager& gm = *GameManager::instance;
    // The values are picked for rounding to two decimals: 1.234 goes down to 1.23, 150.557 up to
    // 150.56, and 0.006 shows as 0.01. The float nearest 12.345 lies slightly above it, hence
    // 12.35. Whole numbers keep their zeros, as in 2.00.
    gm.setBeamPower = 1.234f;
    gm.setBeamScale = 2.0f;
    gm.setBeamSpeed = 150.557f;
    gm.setbeamLifespan = 30.0f;
    gm.countBeamLifespan = 12.345f;
    gm.calcBeamPower = 0.006f;
    dev.save().level = 7;
    dev.save().playCount = 42;
    dev.Frame();
    const DebugManager& d = dev.debug();
    EXPECT_EQ(d.powerNum->text, "1.23");
    EXPECT_EQ(d.sizeNum->text, "2.00");
    EXPECT_EQ(d.speedNum->text, "150.56");
    EXPECT_EQ(d.lifetimeNum->text, "30.00");
    EXPECT_EQ(d.countNum->text, "12.35");
    EXPECT_EQ(d.cPowerNum->text, "0.01");
    EXPECT_EQ(d.levelNum->text, "7");
    EXPECT_EQ(d.playCountNum->text, "42");
    // The expected text is worked out from the current status value, so rebalancing the strength
    // curve does not break this test.
    const float strength =
        StatusManager::instance->GetLevelStatusPersent(StatusManager::LevelStatus::strength);
    EXPECT_EQ(d.strengthNum->text, LevelUI::PercentText(strength));
    EXPECT_EQ(d.strengthNum->text.back(), '%');

    // A second change shows that the text follows later frames too, not just the first one after
    // the values were set.
    gm.countBeamLifespan = 1.0f;
    dev.Frame();
    EXPECT_EQ(d.countNum->text, "1.00");
}

TEST(DebugManager, OpensAndClosesByButtonAndByF1) {
    DevGame dev;
    dev.debug().DebugOn();
    EXPECT_TRUE(dev.debug().shown());
    // F1 is queued input and needs a frame, while DebugOn works at once. The key closes what the
    // button opened, so both switch the same state.
    dev.game->services().input->PressKey(platform::Input::Key::F1);
    dev.Frame();
    EXPECT_FALSE(dev.debug().shown());
}

TEST(DebugManager, CoinButtonAddsTwoMillionAndRechecksTheUpgrades) {
    DevGame dev;
    const double before = dev.save().coin;
    DevGame::StaleButtons();
    std::vector<std::pair<PlayEnd::Prize, double>> paid;
    auto token = PlayEnd::Paid.Subscribe([&](PlayEnd::Prize p, double c) { paid.emplace_back(p, c); });
    dev.debug().btAddCoin();
    EXPECT_DOUBLE_EQ(dev.save().coin, before + 2000000);
    // Paid as the round pays, so whoever keeps account of the coins sees these too.
    EXPECT_EQ(paid, (std::vector<std::pair<PlayEnd::Prize, double>>{{PlayEnd::Prize::Developer, 2000000.0}}));
    // The store keeps coins as a string; reading it back shows that the button also saved the new
    // amount.
    EXPECT_DOUBLE_EQ(std::stod(dev.store.GetString("coin", "0")), before + 2000000);
    // Re-checked at once, before any frame: every first level is affordable now.
    for (const StatusButton* b : UIManager::instance->StatusButton) {
        EXPECT_TRUE(b->Button->interactable);
        // Being affordable buys nothing: the buttons are enabled, but the level they show is still
        // 1.
        EXPECT_EQ(b->level->text, b->lv + "1");
    }
}

TEST(DebugManager, ItemButtonsOwnAndLoseEverything) {
    DevGame dev;
    ASSERT_FALSE(dev.save().skinFlg.empty());
    const SkinUI& collection = *UIManager::instance->SkinUI;
    // The loops below use one index for both the save flags and the screen's groups, so unequal
    // sizes must stop the test before an access out of range.
    ASSERT_EQ(collection.skinGroup.size(), dev.save().skinFlg.size());
    ASSERT_EQ(collection.actionGroup.size(), dev.save().actionFlg.size());
    dev.debug().btGetAllItem();
    for (size_t i = 0; i < dev.save().skinFlg.size(); ++i) {
        EXPECT_TRUE(dev.save().GetSkinFlg(static_cast<int>(i)));
        EXPECT_TRUE(collection.skinGroup[i]->newFlashFlg) << "skin " << i;  // new on the collection screen
    }
    for (size_t i = 0; i < dev.save().actionFlg.size(); ++i) {
        EXPECT_TRUE(dev.save().GetActionFlg(static_cast<int>(i)));
        EXPECT_TRUE(collection.actionGroup[i]->newFlashFlg) << "action " << i;
    }
    dev.debug().btLostAllItem();
    for (size_t i = 0; i < dev.save().skinFlg.size(); ++i)
        EXPECT_FALSE(dev.save().GetSkinFlg(static_cast<int>(i)));
    for (size_t i = 0; i < dev.save().actionFlg.size(); ++i)
        EXPECT_FALSE(dev.save().GetActionFlg(static_cast<int>(i)));
}

TEST(DebugManager, LevelButtonsKeepTheFloorAndRefreshTheHud) {
    struct Case {
        int from;
        bool up;
        int to;
    };
    // Level 1 is the floor, so down from 1 stays at 1; the other cases move by one, with 9 to 10
    // crossing into two digits. The texts must be refreshed in the floor case as well.
    for (const Case c : {Case{1, false, 1}, Case{3, false, 2}, Case{1, true, 2}, Case{9, true, 10}}) {
        DevGame dev;
        dev.save().level = c.from;
        // Puts the starting level in the store, so that for 3 down to 2 the store holds 3 until
        // the button saves.
        dev.save().LevelSave();
        UIManager::instance->LevelUI->levelNo->text = "stale";
        UIManager::instance->TopUI->levelUpScore->text = "stale";
        if (c.up)
            dev.debug().LevelUp();
        else
            dev.debug().LevelDown();
        EXPECT_EQ(dev.save().level, c.to) << c.from << (c.up ? " up" : " down");
        EXPECT_EQ(dev.store.GetInt("level"), c.to);
        EXPECT_EQ(UIManager::instance->LevelUI->levelNo->text, std::to_string(c.to));
        // Only a change is asked for, as the score needed for a level comes from game data.
        EXPECT_NE(UIManager::instance->TopUI->levelUpScore->text, "stale");
    }
}

TEST(DebugManager, StatusButtonsMoveOneStatusAndIgnoreUnknownNumbers) {
    DevGame dev;
    // Counts from here on, over the valid presses too: the two warnings at the end must both come
    // from the unknown numbers.
    testsupport::LogCapture log;
    for (int s = 0; s < 4; ++s) {
        const auto status = static_cast<StatusManager::Status>(s);
        const int before = dev.save().getStatusLevel(status);
        dev.debug().StatusChangeUp(s);
        // Spoiled between the two presses, so the second one has to rewrite the label. From level
        // 1 the status goes to 2, then 3, and back to 2 on the way down.
        DevGame::StaleButtons();
        dev.debug().StatusChangeUp(s);
        EXPECT_EQ(dev.save().getStatusLevel(status), before + 2) << s;
        EXPECT_EQ(DevGame::ButtonOf(s).level->text, DevGame::ButtonOf(s).lv + std::to_string(before + 2))
            << s;
        DevGame::StaleButtons();
        dev.debug().StatusChangeDown(s);
        EXPECT_EQ(dev.save().getStatusLevel(status), before + 1) << s;
        EXPECT_EQ(DevGame::ButtonOf(s).level->text, DevGame::ButtonOf(s).lv + std::to_string(before + 1))
            << s;
    }
    const int strength = dev.save().strengthLevel;
    DevGame::StaleButtons();
    // 4 and -1 are the nearest numbers outside the range 0 to 3, one on each side.
    dev.debug().StatusChangeUp(4);
    dev.debug().StatusChangeDown(-1);
    EXPECT_EQ(dev.save().strengthLevel, strength);
    EXPECT_EQ(DevGame::ButtonOf(0).level->text, "stale");  // an unknown number changes nothing
    EXPECT_EQ(log.Count(platform::Log::Level::Warning), 2u);
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 0u);
}

TEST(DebugManager, ResetReturnsToTheStartAndRefreshesTheCoinDisplay) {
    DevGame dev;
    dev.debug().btAddCoin();
    dev.debug().LevelUp();
    dev.debug().StatusChangeUp(0);
    // A count-up still running would overwrite "stale" by itself, and the check after the reset
    // would then prove nothing.
    dev.game->Run(1.5f);  // the coin count-up settles
    UIManager::instance->TopUI->possessionCoin->text = "stale";
    DevGame::StaleButtons();
    dev.debug().AllReset();
    EXPECT_EQ(dev.save().level, 1);
    EXPECT_EQ(dev.save().strengthLevel, 1);
    // The added two million must be gone; the exact starting amount is left open.
    EXPECT_LT(dev.save().coin, 2000000);
    EXPECT_NE(UIManager::instance->TopUI->possessionCoin->text, "stale");
    EXPECT_EQ(UIManager::instance->LevelUI->levelNo->text, "1");
    for (const StatusButton* b : UIManager::instance->StatusButton) EXPECT_EQ(b->level->text, b->lv + "1");
}

TEST(DebugManager, HighScoreButtonOnlyEverRaisesIt) {
    DevGame dev;
    std::vector<double> raised;
    auto token = PlayEnd::HighScoreChanged.Subscribe([&](double score) { raised.push_back(score); });
    dev.debug().setHighScoreNum = 5000;
    dev.debug().SetHighScore();
    EXPECT_DOUBLE_EQ(dev.save().highScore, 5000);
    dev.debug().setHighScoreNum = 10;
    dev.debug().SetHighScore();
    EXPECT_DOUBLE_EQ(dev.save().highScore, 5000);
    // The event fires once, for 5000. Trying 10 leaves the score alone and announces nothing.
    EXPECT_EQ(raised, std::vector<double>{5000.0});
}

// Only an alpha of exactly 1 counts as on and is switched to 0. Anything below, even 0.999, counts
// as off and goes to 1, so a half-faded group needs one press to be fully visible.
TEST(DebugManager, GroupSwitchesToggleOnExactlyFullAlpha) {
    struct Case {
        float alpha;
        float after;
        const char* caption;
    };
    for (bool gauge : {true, false}) {
        DevGame dev;
        DebugManager& d = dev.debug();
        platform::UiGroupAlpha& group = *(gauge ? d.gaugeGroup : d.actionGroup);
        const platform::UiText& caption = *(gauge ? d.gaugeText : d.actionText);
        const std::string on = gauge ? "gauge enable" : "action enable";
        const std::string off = gauge ? "gauge disable" : "action disable";
        EXPECT_EQ(caption.text, on);
        for (const Case c : {Case{1.0f, 0.0f, "off"}, Case{0.0f, 1.0f, "on"}, Case{0.5f, 1.0f, "on"},
                             Case{0.999f, 1.0f, "on"}}) {
            group.alpha = c.alpha;
            if (gauge)
                d.DisableGauge();
            else
                d.DisableAction();
            // Exact comparison is fine here, since 0 and 1 are stored in a float without rounding.
            EXPECT_EQ(group.alpha, c.after) << c.alpha;
            EXPECT_EQ(caption.text, std::string(c.caption) == "on" ? on : off) << c.alpha;
        }
    }
}

TEST(DebugManager, ButtonsAreFoundByTheirNames) {
    // Relies on the button values running from 0 without gaps and DisableAction being the last; a
    // button added after it would not be covered until this bound moves.
    for (int b = 0; b <= static_cast<int>(DebugManager::Button::DisableAction); ++b) {
        const auto button = static_cast<DebugManager::Button>(b);
        EXPECT_EQ(DebugManager::ButtonFromName(DebugManager::ButtonName(button)), button);
    }
    // One letter too many finds no button, so names must match in full.
    EXPECT_FALSE(DebugManager::ButtonFromName("btAddCoins"));
}

}  // namespace
