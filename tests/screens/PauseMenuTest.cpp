#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/core/Time.h"
#include "platform/motion/TweenService.h"
#include "platform/store/MemoryPrefStore.h"
#include "presentation/AudioManager.h"
#include "run/Bot.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "screens/PauseMenu.h"
#include "support/LogCapture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Game {
    explicit Game(int playCount) {
        prefs.SetInt("playCount", playCount);
        scene::GameSceneOptions o;
        o.prefs = &prefs;
        o.randomSeed = 5;
        game = std::make_unique<scene::GameScene>(o);
        bot = std::make_unique<run::Bot>(*game, 5u ^ 0x5eedu);
    }
    // One frame as the window runs it: the bot only plays while the game runs.
    bool Frame() {
        if (game->frozen()) {
            game->Step(kFrame);
            return false;
        }
        bot->BeforeFrame();
        game->Step(kFrame);
        return bot->AfterFrame();
    }
    PauseMenu& menu() { return *game->pauseMenu(); }
    const platform::Time& time() { return *game->services().time; }

    testsupport::LogCapture log;
    platform::MemoryPrefStore prefs;
    std::unique_ptr<scene::GameScene> game;
    std::unique_ptr<run::Bot> bot;
};

// Paused halfway through a play, the game neither ages nor fires its waits, and after resuming the
// play ends exactly as the same play never paused.
TEST(PauseMenu, StopsGameTimeAndRealTimeWaitsAndResumesExactly) {
    // The same play never paused (the game's single instances allow one scene at a time).
    run::Bot::PlayReport unpaused;
    int unpausedFrames = 0;
    {
        Game straight(3);
        while (!straight.Frame() && unpausedFrames < 60 * 120) ++unpausedFrames;
        unpaused = straight.bot->lastPlay();
    }
    ASSERT_LT(unpausedFrames, 60 * 120) << "the play never ended";
    ASSERT_GT(unpausedFrames, 300);

    Game paused(3);
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(paused.Frame());
    int fired = 0;
    paused.game->services().tweens->DelayedCall(0.5f, platform::TimeBase::Real, [&] { ++fired; });
    const double gameTime = paused.time().time(), realTime = paused.time().unscaledTime();
    const auto frames = paused.time().frameCount();

    paused.menu().Open(PauseMenu::Reason::Player);
    EXPECT_TRUE(paused.game->frozen());
    EXPECT_TRUE(paused.game->services().audio->paused());
    for (int i = 0; i < 600; ++i) paused.Frame();
    EXPECT_EQ(paused.time().time(), gameTime);
    EXPECT_EQ(paused.time().unscaledTime(), realTime);
    EXPECT_EQ(paused.time().frameCount(), frames);
    EXPECT_EQ(fired, 0);

    paused.menu().Activate();  // "RESUME" is selected when the menu opens
    EXPECT_FALSE(paused.menu().isOpen());
    EXPECT_FALSE(paused.game->services().audio->paused());
    int played = 200;
    for (int i = 0; i < 29; ++i, ++played) ASSERT_FALSE(paused.Frame());
    EXPECT_EQ(fired, 0);
    for (int i = 0; i < 2; ++i, ++played) ASSERT_FALSE(paused.Frame());
    EXPECT_EQ(fired, 1);
    while (!paused.Frame() && played < 60 * 120) ++played;
    EXPECT_EQ(played, unpausedFrames);
    EXPECT_EQ(paused.bot->lastPlay().score, unpaused.score);
    EXPECT_EQ(paused.bot->lastPlay().frames, unpaused.frames);
    EXPECT_EQ(paused.bot->lastPlay().setsReached, unpaused.setsReached);
}

// Losing focus opens the menu; it holds the game, except in the guided first play, which runs on.
TEST(PauseMenu, FocusLossOpensTheMenuAndTheGuidedPlayRunsOn) {
    for (const int playCount : {0, 3}) {
        Game g(playCount);
        for (int i = 0; i < 120; ++i) g.Frame();
        g.game->services().device->NotifyPause(true);
        ASSERT_TRUE(g.menu().isOpen()) << playCount;
        EXPECT_EQ(g.menu().reason(), PauseMenu::Reason::Background);
        const double before = g.time().unscaledTime();
        g.Frame();
        const bool guided = playCount == 0;
        EXPECT_EQ(g.game->frozen(), !guided) << playCount;
        EXPECT_EQ(g.time().unscaledTime() > before, guided) << playCount;
        // Coming back leaves the menu for the player to close.
        g.game->services().device->NotifyPause(false);
        EXPECT_TRUE(g.menu().isOpen());
        g.menu().Back();
        EXPECT_FALSE(g.menu().isOpen());
        EXPECT_FALSE(g.game->frozen());
    }
    // A menu the player opened stays the player's: focus loss does not let the guided play run.
    Game g(0);
    g.menu().Open(PauseMenu::Reason::Player);
    g.game->services().device->NotifyPause(true);
    EXPECT_TRUE(g.game->frozen());
}

TEST(PauseMenu, ItsChoicesReachTheSoundSwitchTheVolumeAndTheWindow) {
    Game g(3);
    PauseMenu& m = g.menu();
    int fullscreens = 0, quits = 0;
    m.onToggleFullscreen = [&] { ++fullscreens; };
    m.onQuit = [&] { ++quits; };
    m.Open(PauseMenu::Reason::Player);

    // Sound: the collection screen's switch and key.
    m.Tap(PauseMenu::ItemBox(PauseMenu::Item::Sound).Center());
    EXPECT_FALSE(SavePrefs::instance->soundEnable);
    EXPECT_EQ(g.prefs.Committed().at("soundEnable"), platform::MemoryPrefStore::Value(0));
    EXPECT_TRUE(AudioManager::instance->Mute);
    EXPECT_EQ(m.SwitchValue(PauseMenu::Item::Sound), false);

    // Volume: the left half of its row turns down, the right half up, kept within 0..100.
    const auto volume = PauseMenu::ItemBox(PauseMenu::Item::Volume);
    m.Tap({volume.x + 10.0f, volume.Center().y});
    m.Tap({volume.x + 10.0f, volume.Center().y});
    EXPECT_EQ(m.volume(), 80);
    EXPECT_FLOAT_EQ(g.game->services().audio->masterVolume(), 0.8f);
    EXPECT_EQ(g.prefs.Committed().at("masterVolume"), platform::MemoryPrefStore::Value(80));
    for (int i = 0; i < 5; ++i) m.Adjust(+1);
    EXPECT_EQ(m.volume(), 100);

    // Keys and gamepad walk the list round in both directions.
    while (m.selected() != PauseMenu::Item::Resume) m.Move(+1);
    m.Move(-1);
    EXPECT_EQ(m.selected(), PauseMenu::Item::Quit);
    m.Activate();
    EXPECT_EQ(quits, 1);
    m.Move(-2);
    EXPECT_EQ(m.selected(), PauseMenu::Item::Fullscreen);
    m.Activate();
    EXPECT_EQ(fullscreens, 1);

    // The controls help is a page of its own; going back returns to the list, then to the game.
    m.Tap(PauseMenu::ItemBox(PauseMenu::Item::Controls).Center());
    EXPECT_EQ(m.page(), PauseMenu::Page::Controls);
    m.Tap(PauseMenu::ItemBox(PauseMenu::Item::Resume).Center());  // not a button on this page
    EXPECT_EQ(m.page(), PauseMenu::Page::Controls);
    EXPECT_TRUE(m.isOpen());
    m.Back();
    EXPECT_EQ(m.page(), PauseMenu::Page::Main);
    EXPECT_TRUE(m.isOpen());
    EXPECT_FALSE(m.Tap({5.0f, 5.0f}));
    m.Back();
    EXPECT_FALSE(m.isOpen());

    // The volume is the saved one at the next start.
    g.game.reset();
    scene::GameSceneOptions o;
    o.prefs = &g.prefs;
    scene::GameScene again(o);
    EXPECT_EQ(again.pauseMenu()->volume(), 100);
    EXPECT_FLOAT_EQ(again.services().audio->masterVolume(), 1.0f);
}

}  // namespace
