/*
 * Plays the collection screen inside a fully built game and checks each step on the widgets, in
 * the manager singletons and in the preference store. A test calls Build first, which writes the
 * preferences, creates the scene and runs it until the pages exist, and then usually Open, because
 * a closed screen ignores its items. Touches change the game state and the animator number within
 * their own frames, while panels, models and scrolling need more frames, hence the short Run calls
 * before those checks. Expected item numbers and page counts come from the shipped sheets, so
 * editing a sheet can call for new numbers here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/actionList.h"
#include "data/skinList.h"
#include "economy/StatusManager.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPager.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiToggle.h"
#include "play/StateManager.h"
#include "presentation/AudioManager.h"
#include "presentation/PlayerAnimationManager.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "screens/ActionGroup.h"
#include "screens/ChestRoomWindow.h"
#include "screens/LuckyBoxWindow.h"
#include "screens/PageStatus.h"
#include "screens/SkinGroup.h"
#include "screens/SkinUI.h"
#include "screens/UIManager.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

namespace {

using State = SkinUI::UISkinState;
using Game = StateManager::gameState;
using platform::Vec2;

// The whole game, driven by touches at the widgets' places on the canvas, 1/100 s a frame.
class Collection : public testsupport::GameFixture<100> {
protected:
    // Between the open screen's panel and the HUD above it: no widget there.
    static constexpr Vec2 kOutside{540.0f, 1500.0f};

    // `beforeStart` runs after the scene is built and before its first frame (when the screen
    // builds its pages).
    void Build(int level = 1, const std::function<void()>& beforeStart = {}) {
        // Stored before StartGame so that the scene starts from them. The level decides what is
        // owned: 1 gives skin 0 but not skin 1, and 5 gives skins 0 to 2 and actions 0 to 2.
        prefs.SetInt("level", level);
        prefs.SetInt("playCount", 1);  // past the guided first play
        StartGame({});
        // The ASSERT macros leave by a plain return, which is why the helpers that use them return
        // void.
        ASSERT_NE(UIManager::instance, nullptr);
        screen_ = UIManager::instance->SkinUI;
        ASSERT_NE(screen_, nullptr);
        // The singletons exist by now but the pages do not, so a sheet swapped or an item granted
        // here is seen by the page build. After the Run below it would be too late for the draw
        // lists, which do not follow later unlocks.
        if (beforeStart) beforeStart();
        Run(0.1f);
    }
    // The animator's "No" parameter carries the screen state as an integer, so callers compare it
    // with a cast UISkinState.
    int screenState() const { return screen_->SkinUIAnimator->GetInteger("No"); }

    // The widget's object must carry a UiRect. The centre is worked out at the call, so it
    // reflects where the widget is at that moment.
    static Vec2 At(const platform::Component& widget) {
        return widget.gameObject().GetComponent<platform::UiRect>()->canvasCenter();
    }
    // Moves the finger in ten equal steps with a frame after each, so the pager sees a drag and
    // not a jump. A swipe of 600 units moves 60 a frame; the last step already reaches the end
    // point, so the release adds no movement.
    void Swipe(Vec2 from, Vec2 to) {
        input().BeginTouch(from);
        Frame();
        for (int i = 1; i <= 10; ++i) {
            input().MoveTouch(from + (to - from) * (static_cast<float>(i) / 10.0f));
            Frame();
        }
        input().EndTouch(to);
        Frame();
    }
    // The button is a toggle, so this must be called with the screen closed; on an open screen the
    // same tap would close it. The extra frames let the panel become active before anything on it
    // is touched.
    void Open() {
        Tap(At(*screen_->SkinUIButton));
        ASSERT_EQ(state(), Game::Skin);
        Run(0.1f);
    }
    // Turns the list to the page of an item and lets the content settle there.
    void ShowPage(platform::UiPager& pager, int page) {
        pager.SetPage(page, false);
        Run(0.05f);
    }

    // Points into the running scene and is not owned here. Each Build sets it again, so it must
    // not be used between game.reset() and the next Build.
    SkinUI* screen_ = nullptr;
};

TEST_F(Collection, OpensByItsButtonAndClosesByTheButtonAnOutsideTapOrACharge) {
    Build();
    platform::SceneObject* panel = screen_->gameObject().FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());

    Open();
    EXPECT_EQ(screenState(), static_cast<int>(State::Enable));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(screen_->SkinUIButton->isOn());
    Tap(At(*screen_->SkinUIButton));
    EXPECT_EQ(state(), Game::Title);
    EXPECT_EQ(screenState(), static_cast<int>(State::Disable));
    // The state and the animator number have already changed with the tap; the panel object goes
    // inactive only some frames later.
    Run(0.05f);
    EXPECT_FALSE(panel->activeSelf());

    Open();
    // The closing tap is used up by closing. The tap at the same point at the end of this test
    // finds the screen closed and therefore starts the charge.
    Tap(kOutside);
    EXPECT_EQ(state(), Game::Title) << "a tap outside the screen closes it";
    EXPECT_FALSE(screen_->SkinUIButton->isOn());
    EXPECT_EQ(UIManager::instance->UIMainStateSet, UIManager::UIMainState::Disable) << "and starts no charge";

    // A tap inside the open screen leaves it open.
    Open();
    Tap(At(*screen_->skinTab) + Vec2{0.0f, -120.0f});
    EXPECT_EQ(state(), Game::Skin);
    Tap(At(*screen_->SkinUIButton));

    // The next title tap starts a charge, which hides the screen.
    Tap(kOutside);
    EXPECT_EQ(state(), Game::Charge);
    // A charge leaves the screen in Hide, whereas the button leaves it in Disable, so the number
    // also tells which way the screen went away.
    EXPECT_EQ(screenState(), static_cast<int>(State::Hide));
}

TEST_F(Collection, BuildsOnePagePerSheetPageAndAComingSoonPageWithTheirUnlockTexts) {
    Build();
    const int skinPages = 5, actionPages = 4;  // the largest page of each shipped sheet
    EXPECT_EQ(screen_->skinPage, skinPages);
    EXPECT_EQ(screen_->actionPage, actionPages);
    ASSERT_EQ(screen_->skinPageStatus.size(), static_cast<size_t>(skinPages + 1));
    EXPECT_EQ(screen_->skinSSS->pageCount(), skinPages + 1);
    EXPECT_EQ(screen_->skinSSS->indicators().size(), static_cast<size_t>(skinPages + 1));
    EXPECT_EQ(screen_->actionSSS->indicators().size(), static_cast<size_t>(actionPages + 1));
    EXPECT_EQ(screen_->skinPageStatus.back()->pagePattern, "ComingSoon");
    // The coming-soon page has to be the same object in both lists, since page statuses and pager
    // pages are matched by position.
    EXPECT_EQ(&screen_->skinPageStatus.back()->gameObject(), screen_->skinSSS->pages().back());
    EXPECT_EQ(screen_->skinGroup.size(), SavePrefs::instance->skinList->rows().size());
    EXPECT_EQ(screen_->actionGroup.size(), SavePrefs::instance->actionList->rows().size());

    // Sheet pages count from 1 and these vectors from 0, so skinPageStatus[3] is sheet page 4. It
    // holds skins 18 to 23, hence 6 items; actionPageStatus[2] holds actions 12 to 15, hence 4.
    const struct {
        PageStatus* page;
        const char* pattern;
        const char* under;
        size_t items;
    } cases[] = {
        {screen_->skinPageStatus[0], "Level", "Level up to unlock", 6},
        {screen_->skinPageStatus[3], "LuckyBox", "Find in lucky box", 6},
        {screen_->skinPageStatus[4], "ChestRoom", "Find in chest room", 6},
        {screen_->actionPageStatus[2], "LuckyBox", "Find in lucky box", 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.page->pagePattern, c.pattern) << "page " << c.page->pageNo;
        EXPECT_EQ(c.page->underText->text, c.under) << "page " << c.page->pageNo;
        EXPECT_EQ(c.page->pageObject.size(), c.items) << "page " << c.page->pageNo;
    }
    EXPECT_EQ(screen_->skinPageStatus[0]->pageBG->color.r, screen_->skinPageStatus[0]->greenBG.r);
    EXPECT_EQ(screen_->actionPageStatus[0]->pageBG->color.r, screen_->actionPageStatus[0]->orangeBG.r);

    // Level pages show the unlock level, other pages a blank caption; owned items are in full colour.
    EXPECT_EQ(screen_->skinGroup[7]->levelText->text, "LEVEL15");
    // The blank caption is a single space, not an empty string.
    EXPECT_EQ(screen_->skinGroup[19]->levelText->text, " ");
    EXPECT_FALSE(screen_->skinGroup[0]->lockSkin);
    EXPECT_TRUE(screen_->skinGroup[1]->lockSkin);
    EXPECT_EQ(screen_->skinGroup[0]->skinImage->color.r, screen_->skinGroup[0]->activeColor.r);
    EXPECT_EQ(screen_->skinGroup[1]->skinImage->color.r, screen_->skinGroup[1]->disableColor.r);
    // A lock shows in three places: the lockSkin flag, the picture's colour and the toggle. The
    // toggle that takes no input is what makes a tap on a locked item do nothing.
    EXPECT_FALSE(screen_->skinGroup[1]->toggleBt->interactable);
    EXPECT_EQ(screen_->skinGroup[3]->skinImage->picture, "Icon/Skin_03");
}

TEST_F(Collection, PagesTurnBySwipeAndByIndicator) {
    Build();
    Open();
    platform::UiPager& pager = *screen_->skinSSS;
    const Vec2 middle = At(pager);
    // Dragging from right to left goes forward, from page 0 to 1, and the opposite drag goes back.
    Swipe(middle + Vec2{300.0f, 0.0f}, middle - Vec2{300.0f, 0.0f});
    EXPECT_EQ(pager.currentPage(), 1);
    Swipe(middle - Vec2{300.0f, 0.0f}, middle + Vec2{300.0f, 0.0f});
    EXPECT_EQ(pager.currentPage(), 0);

    Tap(At(*pager.indicators()[3]));
    EXPECT_EQ(pager.currentPage(), 3);
    EXPECT_TRUE(pager.indicators()[3]->isOn());
    EXPECT_FALSE(pager.indicators()[0]->isOn());
    // currentPage already names the target while the content is still scrolling. After 0.6 s the
    // content has to rest three page widths to the left, within one unit.
    Run(0.6f);
    EXPECT_NEAR(pager.scrollOffset(), -3.0f * pager.EffectivePageWidth(), 1.0f);
    EXPECT_EQ(state(), Game::Skin) << "taps on the pager do not close the screen";
}

TEST_F(Collection, ChoosingAnOwnedItemChangesTheModelOnceAndALockedItemRefuses) {
    Build(5);  // skins 0, 1, 2 and actions 0, 1, 2 are owned
    Open();
    PlayerAnimationManager& player = *PlayerAnimationManager::instance;
    ASSERT_NE(player.player, nullptr);
    EXPECT_EQ(player.player->name(), "Skin_00");
    int spawned = 0;
    // Subscribed after Build, when the first model already stands, so the counter sees only the
    // changes made by this test.
    auto token = PlayerAnimationManager::OnPlayerSpawned.Subscribe([&spawned] { ++spawned; });

    Tap(At(*screen_->skinGroup[2]));
    Run(0.1f);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(player.player->name(), "Skin_02");
    EXPECT_EQ(prefs.GetInt("setSkin"), 2);
    // One model and one effect stand under the player, the effect of the saved action.
    ASSERT_EQ(player.gameObject().children().size(), 2u);
    EXPECT_EQ(player.beamFx->name(), "Action_00");

    // A locked skin: its toggle cannot be pressed, nothing loads, nothing is saved.
    Tap(At(*screen_->skinGroup[3]));
    Run(0.1f);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(player.player->name(), "Skin_02");
    EXPECT_EQ(prefs.GetInt("setSkin"), 2);
    EXPECT_TRUE(screen_->skinGroup[2]->toggleBt->isOn());

    // An action changes the effect and the motion set, and plays the flourish.
    Tap(At(*screen_->actionTab));
    ASSERT_TRUE(screen_->actionTabGroup->activeSelf());
    Tap(At(*screen_->actionGroup[1]));
    // The motion number is set within the tap's own frames, so it is read before the Run that lets
    // the new effect load.
    EXPECT_EQ(player.playerAnimator->GetInteger("ActionNo"),
              static_cast<int>(PlayerAnimationManager::Animations::AttackSeries));
    Run(0.1f);
    EXPECT_EQ(player.beamFx->name(), "Action_01");
    EXPECT_EQ(prefs.GetInt("setAction"), 1);
    EXPECT_EQ(spawned, 1) << "an action keeps the model";

    // Selecting by code moves no sound and chooses nothing.
    screen_->actionGroup[2]->ChangeToggle(true);
    Run(0.1f);
    EXPECT_EQ(prefs.GetInt("setAction"), 1);
    EXPECT_FALSE(screen_->actionGroup[1]->toggleBt->isOn());
}

TEST_F(Collection, AnOwnedItemTappedWhileTheScreenIsClosedChangesNothing) {
    Build(5);
    // Click works the toggle directly, as no touch can reach it on a closed screen. Skin 1 is
    // owned at level 5, so it is the closed screen that stops the change and not a lock.
    screen_->skinGroup[1]->toggleBt->Click();
    Run(0.1f);
    EXPECT_EQ(PlayerAnimationManager::instance->player->name(), "Skin_00");
    EXPECT_EQ(prefs.GetInt("setSkin", 0), 0);
}

TEST_F(Collection, TheLevelUpPanelCountsUpAndPicksWhatTheLevelUnlocked) {
    Build(4);
    // GetSetLevelNo gives the stored number and LevelNo the one on display; during the count-up
    // the two differ.
    EXPECT_EQ(screen_->GetSetLevelNo(), 4);
    EXPECT_EQ(screen_->LevelNo->text, "4");
    SavePrefs::instance->LevelUp();  // level 5 unlocks action 2 and no skin
    screen_->UISkinChange(State::levelUp);
    EXPECT_EQ(state(), Game::Skin);
    EXPECT_TRUE(screen_->actionTabGroup->activeSelf()) << "the action tab opens";
    EXPECT_FALSE(screen_->actionNewBadge->activeSelf()) << "opening the tab clears its badge";
    Run(0.1f);
    platform::SceneObject* panel = screen_->gameObject().FindChild("LevelUpPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());

    // The panel's animation starts the count-ups half a second in.
    Run(0.45f);
    EXPECT_EQ(screen_->GetSetLevelNo(), 5) << "stored at once";
    EXPECT_EQ(screen_->LevelNo->text, "4");
    Run(0.25f);
    EXPECT_EQ(screen_->LevelNo->text, "5");
    EXPECT_EQ(prefs.GetInt("setAction"), 2) << "the new action is chosen and saved";
    EXPECT_TRUE(screen_->actionGroup[2]->toggleBt->isOn());
    EXPECT_EQ(screen_->actionSSS->currentPage(), 0);

    Run(1.8f);
    StatusManager& status = *StatusManager::instance;
    // The cast cuts the fraction off, and the panel has to do the same: a ratio of 1.237 gives
    // 123, not 124. The wait above brings the total to 2.6 s, when both counts have reached their
    // end.
    const int strength =
        static_cast<int>(status.GetLevelStatusPersent(StatusManager::LevelStatus::strength) * 100.0f);
    const int earnings =
        static_cast<int>(status.GetLevelStatusPersent(StatusManager::LevelStatus::earnings) * 100.0f);
    EXPECT_EQ(screen_->strengthPercent->text, std::to_string(strength) + "%");
    EXPECT_EQ(screen_->earningsPercent->text, std::to_string(earnings) + "%");
    EXPECT_EQ(screen_->setStrengthPercent, strength);
}

TEST_F(Collection, TheSoundSwitchIsSavedAndAppliedAtTheNextStart) {
    Build();
    Open();
    ASSERT_TRUE(screen_->soundToggle->isOn());
    Tap(At(*screen_->soundToggle));
    EXPECT_FALSE(screen_->soundToggle->isOn());
    EXPECT_TRUE(AudioManager::instance->Mute);
    // The default of 1 means sound on, so reading 0 proves that the tap really wrote the key.
    EXPECT_EQ(prefs.GetInt("soundEnable", 1), 0);
    EXPECT_TRUE(screen_->soundDisableImage->gameObject().activeSelf());
    EXPECT_FALSE(screen_->soundEnableImage->gameObject().activeSelf());

    // The old scene goes first, while the preference store stays and carries the switch over.
    // Build rewrites only the level and the play count.
    game.reset();
    Build();
    EXPECT_TRUE(AudioManager::instance->Mute) << "a stored \"sound off\" is applied at start";
    EXPECT_FALSE(screen_->soundToggle->isOn());
    EXPECT_TRUE(screen_->soundDisableImage->gameObject().activeSelf());
}

TEST_F(Collection, AGrantedItemFlashesAsNewUntilTheScreenCloses) {
    Build();
    SkinGroup& skin = *screen_->skinGroup[20];
    ActionGroup& action = *screen_->actionGroup[13];
    EXPECT_FALSE(skin.newFlash->gameObject().activeSelf());
    // Granting an item raises its new mark at once, even with the screen closed, but does not
    // touch the lock, which stays until CheckSkinGroups runs.
    SavePrefs::instance->ChangeSkinFlg(20, true);
    SavePrefs::instance->ChangeActionFlg(13, true);
    EXPECT_TRUE(skin.newFlashFlg);
    EXPECT_TRUE(skin.newFlash->gameObject().activeSelf());
    EXPECT_TRUE(action.newFlashFlg);
    SavePrefs::instance->ChangeSkinFlg(21, false);
    EXPECT_FALSE(screen_->skinGroup[21]->newFlashFlg) << "taking an item away is not news";

    // The result refreshes the lock states; the new item can then be chosen.
    EXPECT_TRUE(skin.lockSkin);
    // One call covers both kinds: the action's lock is lifted here as well as the skin's.
    screen_->CheckSkinGroups();
    EXPECT_FALSE(skin.lockSkin);
    EXPECT_FALSE(action.lockAction);

    Open();
    Tap(kOutside);
    EXPECT_FALSE(skin.newFlashFlg);
    EXPECT_FALSE(action.newFlashFlg);
}

TEST_F(Collection, TheDrawListsHoldTheUnownedItemsOfTheirPages) {
    // Granted before the pages are built, so skin 19 is left out of the lucky box list: 18 to 23
    // without 19.
    Build(1, [] { SavePrefs::instance->ChangeSkinFlg(19, true); });
    EXPECT_EQ(screen_->LuckyBoxSkinList, (std::vector<int>{18, 20, 21, 22, 23}));
    EXPECT_EQ(screen_->ChestRoomSkinList, (std::vector<int>{24, 25, 26, 27, 28, 29}));
    EXPECT_EQ(screen_->LuckyBoxActionList, (std::vector<int>{12, 13, 14, 15}));
    EXPECT_EQ(screen_->ChestRoomActionList, (std::vector<int>{16, 17, 18, 19}));

    screen_->luckyBoxItemDelete(SkinUI::TabState::Skin, 21);
    screen_->luckyBoxItemDelete(SkinUI::TabState::Skin, 19);  // not there: nothing changes
    screen_->luckyBoxItemDelete(SkinUI::TabState::Action, 15);
    // A tab value that is neither Skin nor Action removes nothing, so 18 stays in the skin list.
    screen_->luckyBoxItemDelete(static_cast<SkinUI::TabState>(7), 18);
    EXPECT_EQ(screen_->LuckyBoxSkinList, (std::vector<int>{18, 20, 22, 23}));
    EXPECT_EQ(screen_->LuckyBoxActionList, (std::vector<int>{12, 13, 14}));
    // Later unlocks leave the lists alone; only the reward windows take items off.
    SavePrefs::instance->ChangeSkinFlg(18, true);
    EXPECT_EQ(screen_->LuckyBoxSkinList.front(), 18);
}

TEST_F(Collection, AnAwardOpensTheScreenOnTheWonItem) {
    Build();
    // What the chest room leaves behind after its best reward was a skin.
    ChestRoomWindow& room = *UIManager::instance->ChestRoomWindow;
    // Pattern 1 marks the best reward as a skin. Opening the screen reads it and sets it back to
    // 0, so a later opening does not pick the same item again.
    room.patternNo = 1;
    room.BestRewardItemId = 25;
    SavePrefs::instance->ChangeSkinFlg(25, true);
    // The lock is lifted before the screen opens, because a locked item cannot be chosen.
    screen_->CheckSkinGroups();
    screen_->UISkinChange(State::Enable);
    EXPECT_EQ(room.patternNo, 0) << "read once";
    // Skin pages hold six items, so skin 25 is on page index 25 / 6 = 4.
    EXPECT_EQ(screen_->skinSSS->currentPage(), 4);
    EXPECT_TRUE(screen_->skinGroup[25]->toggleBt->isOn());
    EXPECT_EQ(prefs.GetInt("setSkin"), 25);
    Run(0.1f);
    EXPECT_EQ(PlayerAnimationManager::instance->player->name(), "Skin_25");
}

// Sheets with faults a hand edit can make: the game starts, each fault is one log line naming its
// row, and the screen shows what it can.
TEST_F(Collection, BadSheetRowsAreReportedByRowAndTheRestStillWorks) {
    // Must exist before Build, since the faults are logged while the pages are built.
    testsupport::LogCapture log;
    Build(1, [this] {
        auto sheet = std::make_shared<skinList>();
        sheet->sheets.push_back({"skinList", SavePrefs::instance->skinList->rows()});
        auto& rows = sheet->sheets[0].list;
        // Leaves rows 0 to 7: six on page 1 and two on page 2. The edits are made on a separate
        // sheet object, not on the one SavePrefs holds.
        rows.resize(8);
        rows[1].imageName = "Icon/NoSuchPicture";
        rows[6].unlockPattern = "luckybox";  // first row of page 2: the page's pattern
        rows[7].unlockPattern = "luckybox";
        rows[7].page = 0;
        screen_->skinList = sheet;
    });
    EXPECT_TRUE(
        log.Contains(platform::Log::Level::Error, "skinList row 1: no picture at \"Icon/NoSuchPicture\""));
    EXPECT_TRUE(
        log.Contains(platform::Log::Level::Error, "skinList row 6: unknown unlockPattern \"luckybox\""));
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "skinList row 7 names page 0"));
    // Row 7 has the unknown pattern too, but only its page number is reported, so there are three
    // errors and not four.
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 3u);

    EXPECT_EQ(screen_->skinGroup[1]->skinImage->picture, screen_->placeholderPicture);
    EXPECT_EQ(screen_->skinGroup[1]->skinNo, 1) << "the item still gets its data";
    // Pages 1 and 2 of the shortened sheet plus the coming-soon page.
    ASSERT_EQ(screen_->skinPageStatus.size(), 3u);
    EXPECT_EQ(screen_->skinPageStatus[1]->underText->text, " ")
        << "an unknown pattern keeps the page's own text";
    EXPECT_TRUE(screen_->LuckyBoxSkinList.empty()) << "the match is exact";
    // Eight rows give seven items: row 7 names page 0, and with pages counted from 1 it has
    // nowhere to go.
    EXPECT_EQ(screen_->skinGroup.size(), 7u);
}

}  // namespace
