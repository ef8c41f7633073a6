/*
 * Tests the save store as a whole: what it loads from the preference store, how it repairs or
 * refuses what it finds there, and what each change writes, commits and reports. A test fills the
 * fixture's store, calls Start to build the scene and load, then compares the fields in memory
 * with the stored and committed values and with the log. A further Start on the same store stands
 * for the next run, and it replaces the scene, so a reference from an earlier Start must not be
 * used after it. The last test plays whole headless runs instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include "SaveFixture.h"
#include "economy/StatusManager.h"
#include "play/GameManager.h"
#include "run/Headless.h"
#include "save/FlagPrefs.h"
#include "save/PrefText.h"
#include "support/BotRun.h"

namespace {

using platform::Log;
using Flags = std::vector<bool>;

class SavePrefsTest : public SaveFixture {};

TEST_F(SavePrefsTest, FreshInstallStartsFromTheDefaults) {
    SavePrefs& save = Start();
    EXPECT_EQ(SavePrefs::instance, &save);
    EXPECT_EQ(save.level, 1);
    EXPECT_EQ(save.coin, 100);
    EXPECT_EQ(save.highScore, 0);
    // Four start levels of 1 add up to 4, so one sum covers them all; the counters below are
    // summed to 0 in the same way.
    EXPECT_EQ(save.strengthLevel + save.speedLevel + save.staminaLevel + save.offlineLevel, 4);
    EXPECT_EQ(save.setSkin, 0);
    EXPECT_EQ(save.setAction, 0);
    EXPECT_TRUE(save.soundEnable);
    EXPECT_TRUE(save.hapticEnable);
    EXPECT_EQ(save.luckyCurrentPercent, 50);
    EXPECT_EQ(save.luckyBeforePercent, 50);
    EXPECT_EQ(save.luckyBoxCount + save.keyCount + save.keySpawnCount + save.playCount, 0);
    EXPECT_EQ(save.isShowGDPR, 0);
    EXPECT_EQ(save.GDPRStatus, 0);
    EXPECT_EQ(save.endTime, "2500/01/01 00:00:00");
    // At level 1 just the rows unlocked at level 1 are owned: the first two skins and the first
    // action. The lucky-box and chest-room rows carry level 0 in the sheet, but they have to be
    // won, so the level does not grant them.
    EXPECT_EQ(save.skinFlg, (Flags{1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(save.actionFlg, (Flags{1, 0, 0, 0}));
    // The repaired lists are committed right away.
    ASSERT_TRUE(prefs.Committed().count("skinFlg"));
    ASSERT_TRUE(prefs.Committed().count("actionFlg"));
    EXPECT_FALSE(prefs.HasUncommittedChanges());
    // The default length is 0, so a list equal to the one in memory can only have come from the
    // store.
    EXPECT_EQ(FlagPrefs::GetFlagArray(prefs, "skinFlg", false, 0), save.skinFlg);
    EXPECT_EQ(log.Count(Log::Level::Error), 0u);
}

TEST_F(SavePrefsTest, StoredFlagListsAreRepairedAgainstTheSheet) {
    struct Case {
        const char* name;
        int level;
        std::string stored;  // empty: key absent
        Flags expected;
    };
    // Each expected list follows from the sheet's unlock levels 1, 1, 2, 6 and 9. In the
    // "withdraw" row, level 5 takes back entries 3 and 4, while the won entries 5 and 8 stay. The
    // last three rows cannot be decoded, as text cut short, a type byte of 1 and a count of -1, so
    // their lists are built from level 2 alone: entries 0 to 2.
    std::vector<Case> cases = {
        // entries 3..9 appended as not owned before the level pass
        {"short list", 1, FlagPrefs::Encode({0, 0, 1}), {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        // a Level row above the level is withdrawn, won items stay
        {"withdraw", 5, FlagPrefs::Encode({1, 1, 1, 1, 1, 1, 0, 0, 1, 0}), {1, 1, 1, 0, 0, 1, 0, 0, 1, 0}},
        // extra entries beyond the sheet are kept
        {"long list",
         9,
         FlagPrefs::Encode({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}),
         {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1}},
        {"corrupt", 2, "AgM", {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"not flags", 2, FlagPrefs::Encode({}).replace(0, 2, "AQ"), {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"negative count", 2, "Av////8A", {1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
    };
    // A list once written from a runaway sheet: cut back to the longest sheet there may be.
    Flags runaway(200001, false);
    // One flag is set on each side of the 1024 bound. Entry 1500 is cut off with the tail, entry 1
    // stays, and level 2 adds entries 0 and 2, which gives the three expected flags.
    runaway[1] = runaway[1500] = true;
    Flags bounded(1024, false);
    bounded[0] = bounded[1] = bounded[2] = true;
    cases.push_back({"runaway list", 2, FlagPrefs::Encode(runaway), bounded});
    for (const auto& c : cases) {
        prefs.DeleteAll();
        prefs.SetInt("level", c.level);
        prefs.SetString("skinFlg", c.stored);
        prefs.Save();
        SavePrefs& save = Start();
        EXPECT_EQ(save.skinFlg, c.expected) << c.name;
        EXPECT_EQ(FlagPrefs::GetFlagArray(prefs, "skinFlg", false, 0), c.expected)
            << c.name << ": written back";
    }
}

TEST_F(SavePrefsTest, LevelUpGrantsWithoutWithdrawing) {
    prefs.SetInt("level", 5);
    // Entry 3 is stored as owned although it unlocks at level 6, so the load at level 5 withdraws
    // it. The level-up to 6 then grants it again, while entry 4, which needs level 9, stays
    // closed.
    prefs.SetString("skinFlg", FlagPrefs::Encode({1, 1, 1, 1, 0, 1, 0, 0, 0, 0}));
    SavePrefs& save = Start();
    EXPECT_FALSE(save.GetSkinFlg(3)) << "unlock level 6 is not owned at level 5";
    save.LevelUp();
    EXPECT_TRUE(save.GetSkinFlg(3));
    EXPECT_TRUE(save.GetSkinFlg(5)) << "a lucky-box win stays";
    EXPECT_FALSE(save.GetSkinFlg(4));
    EXPECT_EQ(FlagPrefs::GetFlagArray(prefs, "skinFlg", false, 0), save.skinFlg);
    EXPECT_FALSE(prefs.HasUncommittedChanges());
    save.level = 2;  // a developer lowering the level does not take the grant back
    save.CheckLevelUpUnlock();
    EXPECT_TRUE(save.GetSkinFlg(3));
    // An index below zero or past the end of the list reads as not owned.
    EXPECT_FALSE(save.GetSkinFlg(-1));
    EXPECT_FALSE(save.GetSkinFlg(99));
}

// Coins and high score in text: the invariant form first, the device culture's second; text that
// neither reads keeps its key and falls back in memory.
TEST_F(SavePrefsTest, NumbersReadAcrossCultures) {
    struct Case {
        platform::Culture culture;
        std::string coin;
        double expected;
        bool error;
    };
    // The invariant reading comes first, so "1234.5" keeps its decimal point on a German device
    // too. "1234,5" needs the German reading and is refused under the invariant culture. Text that
    // does parse is still refused when it is negative or not a number.
    const std::vector<Case> cases = {
        {platform::Culture::Invariant(), "1.5E+20", 1.5e20, false},
        {platform::Culture::Invariant(), "1234.5", 1234.5, false},
        {platform::Culture::German(), "1234.5", 1234.5, false},
        {platform::Culture::German(), "1234,5", 1234.5, false},
        {platform::Culture::German(), "1,5E+20", 1.5e20, false},
        {platform::Culture::Invariant(), "1234,5", 100, true},
        {platform::Culture::Invariant(), "lots", 100, true},
        {platform::Culture::Invariant(), "", 100, true},
        {platform::Culture::Invariant(), "NaN", 100, true},
        {platform::Culture::Invariant(), "-5", 100, true},
        {platform::Culture::German(), "-1,5E+20", 100, true},
    };
    for (const auto& c : cases) {
        prefs.DeleteAll();
        prefs.SetString("coin", c.coin);
        // The same text goes into both keys, so a bad one logs two errors, and the fallbacks
        // differ: 100 for coins, 0 for the high score.
        prefs.SetString("highScore", c.coin);
        // The scene's services point at this member, so it has to be set before Start for the load
        // to read with it.
        culture = c.culture;
        log.Clear();
        SavePrefs& save = Start();
        EXPECT_EQ(save.coin, c.expected) << c.coin;
        EXPECT_EQ(save.highScore, c.error ? 0 : c.expected) << c.coin;
        EXPECT_EQ(log.Count(Log::Level::Error), c.error ? 2u : 0u) << c.coin;
        EXPECT_EQ(prefs.GetString("coin"), c.coin) << "the load leaves the stored text alone";
    }
}

// One lost character must not cost the player what the text held: before the default replaces a
// damaged value, its text is copied under a key of its own and the line says which.
TEST_F(SavePrefsTest, ADamagedValueIsKeptUnderAKeyOfItsOwn) {
    std::string flags = FlagPrefs::Encode({1, 1, 1, 0, 1, 0, 0, 0, 0, 1});
    // Ten flags take seven bytes and so twelve characters. Dropping one leaves eleven, which is no
    // multiple of four, and the list no longer decodes.
    flags.erase(3, 1);
    prefs.SetString("skinFlg", flags);
    prefs.SetString("coin", "12a4");
    prefs.SetString("endTime", "yesterday");
    SavePrefs& save = Start();
    EXPECT_EQ(save.coin, 100);
    std::map<std::string, std::string> kept;
    for (const auto& key : prefs.Keys()) {
        // Maps the plain key, the part before the first dot, to the full name of its copy. The
        // rest of that name is not fixed here, so the checks below look it up.
        if (key.find(".damaged-") != std::string::npos) kept[key.substr(0, key.find('.'))] = key;
    }
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(prefs.GetString(kept["skinFlg"]), flags);
    EXPECT_EQ(prefs.GetString(kept["coin"]), "12a4");
    EXPECT_EQ(prefs.GetString(kept["endTime"]), "yesterday");
    EXPECT_TRUE(prefs.Committed().count(kept["skinFlg"])) << "kept before anything else is written";
    EXPECT_NE(FlagPrefs::Encode(save.skinFlg), flags) << "the list itself is repaired";
    // The copy of a flag list is named in a warning, those of coins and end time in the error line
    // itself.
    EXPECT_TRUE(log.Contains(Log::Level::Warning, kept["skinFlg"]));
    EXPECT_TRUE(log.Contains(Log::Level::Error, kept["coin"]));
    EXPECT_TRUE(log.Contains(Log::Level::Error, kept["endTime"]));
}

// Every stored number is held to the ranges an import is held to. A value outside them, or of the
// wrong kind, is kept aside under a key of its own with one error line, and the load reads what a
// fresh install would (a switch off, more keys than three as three); a value at its bound stands.
TEST_F(SavePrefsTest, StoredNumbersOutsideTheirRangeAreKeptAsideAndReadAsAFreshInstall) {
    using Value = platform::MemoryPrefStore::Value;
    // One stored value and the field it should end up in. `refused` means an error line and a kept
    // copy; `expected` is checked either way.
    struct Case {
        const char* key;
        Value stored;
        std::function<int(const SavePrefs&)> field;
        int expected;
        bool refused;
    };
    const auto lucky = [](const SavePrefs& s) { return s.luckyCurrentPercent; };
    const auto sound = [](const SavePrefs& s) { return s.soundEnable ? 1 : 0; };
    const auto keys = [](const SavePrefs& s) { return s.keyCount; };
    // The fallback depends on the key: 50 for the gauge, 1 for a level, 0 for a count, 100 for the
    // volume, off for a switch. Key counts are brought to the nearest bound instead, 9 to 3 and -2
    // to 0. A value of the wrong kind is refused even if its number would fit, such as "75" as
    // text for the gauge or 500 as an integer for coins.
    const Case cases[] = {
        {"luckyCurrentPercent", 250, lucky, 50, true},
        {"luckyCurrentPercent", -1, lucky, 50, true},
        {"luckyCurrentPercent", 100, lucky, 100, false},
        {"luckyCurrentPercent", std::string("75"), lucky, 50, true},
        {"luckyBeforePercent", 101, [](const SavePrefs& s) { return s.luckyBeforePercent; }, 50, true},
        {"level", 0, [](const SavePrefs& s) { return s.level; }, 1, true},
        {"level", -5, [](const SavePrefs& s) { return s.level; }, 1, true},
        {"speedLevel", 100001, [](const SavePrefs& s) { return s.speedLevel; }, 1, true},
        {"playCount", -3, [](const SavePrefs& s) { return s.playCount; }, 0, true},
        {"setSkin", -1, [](const SavePrefs& s) { return s.setSkin; }, 0, true},
        {"GDPRStatus", 7, [](const SavePrefs& s) { return s.GDPRStatus; }, 0, true},
        {"GDPRStatus", 2, [](const SavePrefs& s) { return s.GDPRStatus; }, 2, false},
        {"masterVolume", -5, [](const SavePrefs& s) { return s.masterVolume; }, 100, true},
        {"soundEnable", 5, sound, 0, true},
        {"soundEnable", 0, sound, 0, false},
        {"keyCount", 9, keys, 3, true},
        {"keyCount", -2, keys, 0, true},
        {"coin", std::string("1E+305"), [](const SavePrefs& s) { return static_cast<int>(s.coin); }, 100,
         true},
        {"coin", 500, [](const SavePrefs& s) { return static_cast<int>(s.coin); }, 100, true},
    };
    for (const auto& c : cases) {
        prefs.DeleteAll();
        // The value is written as the kind the row gives it, since the wrong-kind rows would
        // otherwise never reach the load as such.
        if (const int* i = std::get_if<int>(&c.stored))
            prefs.SetInt(c.key, *i);
        else
            prefs.SetString(c.key, std::get<std::string>(c.stored));
        log.Clear();
        const SavePrefs& save = Start();
        // A copy is kept as text whatever the kind of the original, so the integer 250 is expected
        // back as "250".
        const std::string text = std::holds_alternative<int>(c.stored)
                                     ? std::to_string(std::get<int>(c.stored))
                                     : std::get<std::string>(c.stored);
        std::string kept;
        for (const auto& key : prefs.Keys()) {
            // Matches from the start of the key, so that a copy of "speedLevel" could not pass for
            // one of another key that merely ends alike.
            if (key.rfind(std::string(c.key) + ".damaged-", 0) == 0) kept = key;
        }
        EXPECT_EQ(c.field(save), c.expected) << c.key << " " << text;
        EXPECT_EQ(log.Count(Log::Level::Error), c.refused ? 1u : 0u) << c.key << " " << text;
        ASSERT_EQ(!kept.empty(), c.refused) << c.key << " " << text;
        if (!c.refused) continue;
        EXPECT_EQ(prefs.Committed().at(kept), Value(text)) << "kept as the text it held";
        EXPECT_TRUE(log.Contains(Log::Level::Error, kept)) << c.key;
    }
}

TEST_F(SavePrefsTest, NumbersAreWrittenTheSameUnderEveryCulture) {
    // Numbers are written with at most 15 significant digits. That turns 0.1 + 0.2, which is
    // 0.30000000000000004 as a double, into "0.3", and rounds the 18-digit number to
    // 1.23456789012346E+17. The exponent form starts at 1e15, as 999999999999999 is still written
    // out.
    const std::vector<std::pair<double, std::string>> cases = {
        {100, "100"},
        {0.1 + 0.2, "0.3"},
        {1234.5, "1234.5"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {999999999999999.0, "999999999999999"},
    };
    culture = platform::Culture::German();
    SavePrefs& save = Start();
    for (const auto& [value, text] : cases) {
        // Both fields go back to 0 first: the coin change then totals exactly `value`, and the
        // score counts as a new best, which it must be to be saved.
        save.coin = 0;
        save.ChangeCoin(value);
        EXPECT_EQ(prefs.GetString("coin"), text);
        save.highScore = 0;
        save.HighScoreSave(value);
        EXPECT_EQ(prefs.GetString("highScore"), text);
    }
    EXPECT_FALSE(prefs.HasUncommittedChanges());

    // A total that could not be read back is refused, keeping the saved coins.
    save.coin = 1e308;
    save.CoinSave();
    log.Clear();
    // 1e308 added to 1e308 overflows a double to infinity. Both this and the infinite score are
    // refused with one error each, so the coins stay at 1E+308 and the high score keeps the last
    // value of the table.
    save.ChangeCoin(1e308);
    save.HighScoreSave(std::numeric_limits<double>::infinity());
    EXPECT_EQ(save.coin, 1e308);
    EXPECT_EQ(prefs.GetString("coin"), "1E+308");
    EXPECT_EQ(save.highScore, 999999999999999.0);
    EXPECT_EQ(log.Count(Log::Level::Error), 2u);
}

TEST_F(SavePrefsTest, EndTimeReadsAcrossCulturesAndRefusesNonsense) {
    culture = platform::Culture::German();
    prefs.SetString("endTime", "31.12.2025 23:59:58");
    SavePrefs& save = Start();
    // The load puts the time into its one standard form in memory and leaves the German text in
    // the store; the form is written at the next EndTimeSave.
    EXPECT_EQ(save.endTime, "2025/12/31 23:59:58");
    EXPECT_EQ(prefs.GetString("endTime"), "31.12.2025 23:59:58");

    // Read day first, this is 1 February, so it is saved as 2026/02/01. Times already in the
    // standard form are accepted under the German culture as well.
    save.EndTimeSave("01.02.2026 03:04:05");
    EXPECT_EQ(prefs.GetString("endTime"), "2026/02/01 03:04:05");
    save.EndTimeSave("2026/02/01 03:04:06");
    EXPECT_EQ(save.GetEndTime(), "2026/02/01 03:04:06");
    log.Clear();
    save.EndTimeSave("yesterday");
    EXPECT_EQ(save.GetEndTime(), "2026/02/01 03:04:06");
    EXPECT_TRUE(log.Contains(Log::Level::Error, "yesterday"));

    // The shape is right but February has no 30th day, so the load falls back to the default end
    // time. The stored text must survive that.
    prefs.SetString("endTime", "2025/02/30 00:00:00");
    log.Clear();
    SavePrefs& again = Start();
    EXPECT_EQ(again.endTime, "2500/01/01 00:00:00");
    EXPECT_TRUE(log.Contains(Log::Level::Error, "endTime"));
    EXPECT_EQ(prefs.GetString("endTime"), "2025/02/30 00:00:00");
}

TEST_F(SavePrefsTest, TimeTextRoundTripsTheFarFuture) {
    // The default end time lies beyond the year 2262, where a 64-bit count of nanoseconds from
    // 1970 runs out, so the time type has to be coarser than that for the year 2500 to come back
    // unchanged.
    const auto t = PrefText::ParseTime("2500/01/01 00:00:00", platform::Culture::Invariant());
    ASSERT_TRUE(t);
    EXPECT_EQ(PrefText::FormatTime(*t), "2500/01/01 00:00:00");
    // The standard form is strict: a month of one digit and an hour of 24 are both refused.
    EXPECT_FALSE(PrefText::ParseTime("2500/1/01 00:00:00", platform::Culture::Invariant()));
    EXPECT_FALSE(PrefText::ParseTime("2500/01/01 24:00:00", platform::Culture::Invariant()));
}

TEST_F(SavePrefsTest, MilestonesReachAnalytics) {
    SavePrefs& save = Start();
    // Empties the log of what the load reported, so the first row below sees its own events alone.
    // Each later call does the same for the row after it.
    Reported();

    // Each row starts from the level before the raise, while the milestone is judged on the level
    // reached: from 49 the event is LEVEL:50, and from 50, reaching 51, there is none. The steps
    // are not the same all the way up: 52 is reported, but 104 is not and 105 is.
    const std::vector<std::pair<int, std::vector<std::string>>> levels = {
        {1, {"LEVEL:2"}},   {49, {"LEVEL:50"}},  {50, {}},  {51, {"LEVEL:52"}},   {54, {}},
        {59, {"LEVEL:60"}}, {99, {"LEVEL:100"}}, {103, {}}, {104, {"LEVEL:105"}}, {199, {"LEVEL:200"}},
        {200, {}},
    };
    for (const auto& [from, events] : levels) {
        save.level = from;
        save.LevelUp();
        EXPECT_EQ(Reported(), events) << "level up from " << from;
        EXPECT_EQ(prefs.Committed().at("level"), platform::MemoryPrefStore::Value(from + 1));
    }

    // The first play has an event of its own, and every play here sends the general one. Play 5 is
    // a milestone but play 305 is not, while 310 is, so the steps are wider there; play 1550 no
    // longer reports any.
    const std::vector<std::pair<int, std::vector<std::string>>> plays = {
        {0, {"FirstGamePlay", "ALL_PLAY_COUNT_RESULT"}},
        {4, {"ALL_PLAY_COUNT_RESULT", "PLAY_COUNT:5"}},
        {304, {"ALL_PLAY_COUNT_RESULT"}},
        {309, {"ALL_PLAY_COUNT_RESULT", "PLAY_COUNT:310"}},
        {549, {"ALL_PLAY_COUNT_RESULT", "PLAY_COUNT:550"}},
        {1549, {"ALL_PLAY_COUNT_RESULT"}},
    };
    for (const auto& [from, events] : plays) {
        save.playCount = from;
        save.addPlayCount();
        EXPECT_EQ(Reported(), events) << "play " << from + 1;
        EXPECT_EQ(prefs.Committed().at("playCount"), platform::MemoryPrefStore::Value(from + 1));
    }

    struct Score {
        double before, score;
        std::vector<std::string> events;
        double after;
    };
    // A score event names the highest multiple of 200 newly reached, and only that one: from 150
    // to 450 both 200 and 400 are passed, but just Score_400 is sent. Equalling the old best sends
    // nothing, and a lower score leaves it as it was. The rows around 2147483647 and the one at
    // 3e12 would break if the steps were counted in a 32-bit integer.
    const std::vector<Score> scores = {
        {0, 199, {}, 199},
        {0, 200, {"Score_200"}, 200},
        {150, 450, {"Score_400"}, 450},
        {200, 399, {}, 399},
        {200, 400, {"Score_400"}, 400},
        {400, 400, {}, 400},
        {500, 300, {}, 500},
        {2147483000, 2147483600, {"Score_2147483600"}, 2147483600},
        {2147483600, 2147484000, {"Score_2147484000"}, 2147484000},
        {0, 3e12, {"Score_3000000000000"}, 3e12},
    };
    for (const auto& s : scores) {
        save.highScore = s.before;
        save.HighScoreSave(s.score);
        EXPECT_EQ(Reported(), s.events) << s.before << " -> " << s.score;
        EXPECT_EQ(save.highScore, s.after);
    }
}

TEST_F(SavePrefsTest, StatusLevelsAndTheirMilestones) {
    using S = StatusManager::Status;
    SavePrefs& save = Start();
    Reported();
    struct Case {
        S status;
        int strength, speed, stamina, offline;  // before the raise
        std::vector<std::string> events;
    };
    // Only the status that is raised can send its own milestone, while the joint one depends on
    // the sum of all four after the raise. Strength from 9 to 10 makes 10 + 10 + 20 + 10 = 50, so
    // both are sent. In the last row stamina reaches 45 and the sum 135, and neither is a
    // milestone.
    const std::vector<Case> cases = {
        {S::speed, 1, 11, 1, 1, {"Speed_LV12"}},
        {S::speed, 1, 30, 1, 1, {}},
        {S::speed, 1, 39, 1, 1, {"Speed_LV40"}},
        {S::strength, 9, 10, 20, 10, {"Strength_LV10", "All_Item_Lv50"}},
        {S::offline, 250, 250, 250, 249, {"OFFLINE_LV250", "All_Item_Lv1000"}},
        {S::stamina, 250, 260, 259, 250, {"Stamina_LV260"}},  // sum 1020: above the cap
        {S::stamina, 30, 30, 44, 30, {}},
    };
    for (const auto& c : cases) {
        save.strengthLevel = c.strength;
        save.speedLevel = c.speed;
        save.staminaLevel = c.stamina;
        save.offlineLevel = c.offline;
        const int before = save.getStatusLevel(c.status);
        save.StatusLevelUp(c.status);
        EXPECT_EQ(Reported(), c.events) << static_cast<int>(c.status) << " from " << before;
        EXPECT_EQ(save.getStatusLevel(c.status), before + 1);
    }
    // The last row of the table raised stamina from 44 to 45, and the lowering below starts from
    // there.
    EXPECT_EQ(prefs.Committed().at("staminaLevel"), platform::MemoryPrefStore::Value(45));
    // A status with no saved level of its own reads as 0.
    EXPECT_EQ(save.getStatusLevel(S::size), 0);

    save.speedLevel = 1;
    // Level 1 is the floor: lowering from there changes nothing.
    save.StatusLevelDown(S::speed);
    EXPECT_EQ(save.speedLevel, 1);
    save.StatusLevelDown(S::stamina);
    EXPECT_EQ(prefs.Committed().at("staminaLevel"), platform::MemoryPrefStore::Value(44));

    // Every status change re-derives the beam parameters at once.
    platform::SceneObject& play = scene().CreateObject("Play");
    // Both components have to be in the scene before the next raise, since that call is what
    // brings the beam values up to date.
    StatusManager& status = play.AddComponent<StatusManager>();
    GameManager& game = play.AddComponent<GameManager>();
    // Raising from 15 gives 16, whose fourth root is exactly 2, hence a power of 20. Stamina goes
    // the other way, from 15 to 14, to show that lowering a level updates the beam too.
    save.strengthLevel = 15;
    save.staminaLevel = 15;
    save.StatusLevelUp(S::strength);
    EXPECT_FLOAT_EQ(game.calcBeamPower, status.GetStatus(S::strength) * 10.0f);
    EXPECT_FLOAT_EQ(game.calcBeamPower, 20.0f);  // 16^0.25 at level 1
    save.StatusLevelDown(S::stamina);
    EXPECT_FLOAT_EQ(game.calcBeamLifespan, 2.5f + std::pow(14.0f, 0.25f) * 2.5f);
}

TEST_F(SavePrefsTest, CountersSwitchesAndCaps) {
    prefs.SetInt("keyCount", 9);
    SavePrefs& save = Start();
    EXPECT_EQ(save.GetKeyCount(), 3);
    EXPECT_EQ(save.keyCount, 3);
    EXPECT_EQ(prefs.GetInt("keyCount"), 9) << "the read-back cap is not written";
    // Setting applies the cap to what is written as well: 7 is stored as 3, unlike the load above,
    // which capped the value in memory alone.
    save.SetKeyCount(7);
    EXPECT_EQ(prefs.Committed().at("keyCount"), platform::MemoryPrefStore::Value(3));

    save.level = 1;
    save.LevelDown();
    EXPECT_EQ(save.level, 1);

    // Entry 6 is a lucky-box skin that has not been won. The choice is saved all the same, and
    // ownership is checked when it is read, so the stored 6 would count once the skin is owned.
    save.SetSkinSave(6);
    EXPECT_EQ(save.GetSetSkinNo(), 0) << "an unowned chosen skin reads as skin 0";
    EXPECT_EQ(prefs.GetInt("setSkin"), 6);

    save.SetSoundEnableSave(false);
    save.SetHapticEnableSave(false);
    save.SaveLuckyPercent(20, 70);
    EXPECT_EQ(prefs.GetInt("soundEnable", -1), 0);
    EXPECT_EQ(prefs.GetInt("luckyBeforePercent"), 20);
    EXPECT_EQ(prefs.GetInt("luckyCurrentPercent"), 70);

    int raised = 0;
    int seen = -1;
    auto token = SavePrefs::OnGDPRStatusChange.Subscribe([&] {
        ++raised;
        // The fallback of -1 is no valid status, so seeing it proves that the key was still absent
        // when the subscriber ran.
        seen = prefs.GetInt("GDPRStatus", -1);
    });
    save.SetGDPRStatus(1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(seen, -1) << "subscribers hear the change before it is written";
    EXPECT_EQ(prefs.Committed().at("GDPRStatus"), platform::MemoryPrefStore::Value(1));
    EXPECT_FALSE(prefs.HasUncommittedChanges());

    // Loads the same store again, so the switches and the status must come from what the setters
    // wrote and not from memory.
    SavePrefs& next = Start();
    EXPECT_FALSE(next.soundEnable);
    EXPECT_FALSE(next.hapticEnable);
    EXPECT_EQ(next.GDPRStatus, 1);
}

TEST_F(SavePrefsTest, ResetStatusRestoresTheStart) {
    prefs.SetInt("level", 30);
    prefs.SetString("highScore", "5000");
    prefs.SetInt("playCount", 12);
    prefs.SetInt("speedLevel", 8);
    SavePrefs& save = Start();
    auto start = std::make_shared<::StatusParameter>();
    // The values under test differ from one another, so a mix-up between fields would show: 250
    // goes to the coins, 2 to the level, 4 to speed and 6 to offline. The high score ends at 0,
    // not at the row's 999.
    start->StatusList.push_back({250, 999, 2, 3, 4, 5, 6, 0, 0});
    save.StatusParameter = start;
    save.ResetStatus();
    EXPECT_EQ(save.level, 2);
    EXPECT_EQ(save.coin, 250);
    EXPECT_EQ(save.highScore, 0);
    EXPECT_EQ(save.speedLevel, 4);
    EXPECT_EQ(save.playCount, 0);
    EXPECT_EQ(prefs.Committed().at("playCount"), platform::MemoryPrefStore::Value(0));
    EXPECT_EQ(prefs.Committed().at("highScore"), platform::MemoryPrefStore::Value(std::string("0")));
    EXPECT_EQ(prefs.Committed().at("coin"), platform::MemoryPrefStore::Value(std::string("250")));
    EXPECT_EQ(prefs.Committed().at("offlineLevel"), platform::MemoryPrefStore::Value(6));
}

TEST_F(SavePrefsTest, ResetStatusIsOneCommitHeardOnce) {
    prefs.SetInt("level", 30);
    prefs.SetString("coin", "9000");
    SavePrefs& save = Start();
    auto start = std::make_shared<::StatusParameter>();
    start->StatusList.push_back({250, 999, 2, 3, 4, 5, 6, 0, 0});
    save.StatusParameter = start;
    int heard = 0;
    auto token = SavePrefs::StatusChanged.Subscribe([&] {
        ++heard;
        EXPECT_FALSE(prefs.HasUncommittedChanges()) << "listeners read a store that already holds the reset";
    });
    // Taken after Start, because the load may commit repaired lists of its own; the difference
    // then counts the reset alone.
    const int before = prefs.SaveCount();
    save.ResetStatus();
    EXPECT_EQ(prefs.SaveCount() - before, 1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(prefs.Committed().at("level"), platform::MemoryPrefStore::Value(2));
    EXPECT_EQ(prefs.Committed().at("coin"), platform::MemoryPrefStore::Value(std::string("250")));
}

TEST_F(SavePrefsTest, DeveloperValuesLeaveTheStoreAlone) {
    prefs.SetInt("level", 40);
    prefs.SetString("skinFlg", "garbage");
    prefs.SetString("endTime", "2026/01/01 10:00:00");
    prefs.Save();
    // These values have to be in place before the component wakes, because that is when it decides
    // between the developer values and the store.
    SavePrefs& save = Start(true, [](SavePrefs& s) {
        s.Debug = true;
        s.DebugLevel = 6;
        s.DebugCoin = 5e9;
        s.DebugSetSkin = 2;
    });
    EXPECT_EQ(save.level, 6);
    EXPECT_EQ(save.coin, 5e9);
    EXPECT_EQ(save.GetSetSkinNo(), 2);
    // Level 6 owns the rows with unlock levels 1, 1, 2 and 6. The stored list is unreadable and is
    // neither used nor repaired in this mode.
    EXPECT_EQ(save.skinFlg, (Flags{1, 1, 1, 1, 0, 0, 0, 0, 0, 0})) << "one entry per row, owned by level";
    EXPECT_EQ(save.actionFlg.size(), 4u);
    EXPECT_EQ(save.endTime, "2026/01/01 10:00:00");
    // The one commit counted is the test's own Save before the start.
    EXPECT_EQ(prefs.SaveCount(), 1) << "nothing is written or committed";
    EXPECT_EQ(prefs.GetString("skinFlg"), "garbage");
}

}  // namespace

namespace {

// A lucky gauge of 250 with every item owned once sent the box to draw an item from an empty list,
// a crash at every fifth result. Loaded through its range the gauge is a fresh one, and the bot
// plays through several opened boxes, each paying coins.
TEST(SavePrefsRanges, ADamagedLuckyGaugeWithEveryItemOwnedPlaysThroughTheLuckyBox) {
    testsupport::LogCapture log;
    platform::MemoryPrefStore prefs;
    prefs.SetInt("playCount", 10);
    // With four results already counted, the very first play brings the fifth and opens the box
    // while the damaged gauge would still matter.
    prefs.SetInt("luckyBoxCount", 4);
    prefs.SetInt("luckyCurrentPercent", 250);
    prefs.SetString("skinFlg", FlagPrefs::Encode(std::vector<bool>(64, true)));
    prefs.SetString("actionFlg", FlagPrefs::Encode(std::vector<bool>(64, true)));
    std::ostringstream out;
    const run::HeadlessOptions options = testsupport::BotRun(prefs, 5, 16, out);
    // The damage line is the run's one error, so the run reports it by its exit status.
    EXPECT_EQ(run::RunHeadless(options), 1) << out.str();
    EXPECT_EQ(log.Count(Log::Level::Error), 1u);
    // Shows that the run got to its last play, so the counts below cover all of it and not a run
    // that ended early.
    ASSERT_NE(out.str().find("play 16:"), std::string::npos) << out.str();
    int opened = 0;
    // Moving one character on after each match lets the search find the next event instead of the
    // same one again.
    for (size_t at = 0; (at = out.str().find("lucky-box-opened", at)) != std::string::npos; ++at) ++opened;
    EXPECT_GE(opened, 2) << out.str();
    EXPECT_TRUE(log.Contains(Log::Level::Error, "\"luckyCurrentPercent\" holds 250"));
    // From the fresh 50, one opened box gives 75 and a second gives 100, which is the upper bound.
    // A gauge still at 250 or never raised would fall outside this range, and so would an absent
    // key, which reads as -1.
    const int gauge = prefs.GetInt("luckyCurrentPercent", -1);
    EXPECT_TRUE(gauge >= 75 && gauge <= 100) << gauge << ": each opened box raised the gauge by 25";
}

}  // namespace
