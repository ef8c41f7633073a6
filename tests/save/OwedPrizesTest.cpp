/*
 * Runs the load of a save over a table of stored prize values and checks both what the game then
 * sees and what stays committed. Each row empties the store, writes and commits its values, and
 * builds the scene anew, so the load meets them as the next run would. Whatever the row, no owed
 * coins may remain and no change may be left uncommitted.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "SaveFixture.h"

namespace {

using platform::Log;
using Value = platform::PrefStore::Value;

class OwedPrizes : public SaveFixture {};

// What the last run showed but did not hand over: coins are paid as the save loads, a chest-room
// visit is read for the room to reopen, and a value the room cannot have written is set aside with
// an error line rather than trusted.
TEST_F(OwedPrizes, TheLastRunsPrizesArePaidOrReadAndDamageIsSetAside) {
    // A consistent visit: 0x1FC has bits 2 to 8 set, seven prizes left, and 0x11 has bits 0 and 4
    // set, two chests opened, together nine. Best id 9 is the last of the fixture's ten skins, so
    // 10 is the first one beyond.
    const std::map<std::string, Value> visit = {{"chestRoomKeys", 2},
                                                {"chestRoomPrizes", 0x1FC},
                                                {"chestRoomOpened", 0x11},
                                                {"chestRoomBestType", 0},
                                                {"chestRoomBestId", 9}};
    auto with = [&](const std::string& key, Value v) {
        auto copy = visit;
        copy[key] = std::move(v);
        return copy;
    };
    struct Case {
        const char* name;
        std::map<std::string, Value> stored;
        double coin;
        bool visit;   // a visit is there to reopen
        bool damage;  // an error line, and the stored values kept aside
    };
    // Coins start at 100, so 600 owed makes 700 and 37 makes 137. The last row is consistent, nine
    // opened and none left, yet leaves nothing to reopen: its keys go without an error.
    const Case cases[] = {
        {"coins owed", {{"owedCoin", std::string("600")}}, 700, false, false},
        {"owed coins unreadable", {{"owedCoin", std::string("6x0")}}, 100, false, true},
        {"owed coins negative", {{"owedCoin", std::string("-5")}}, 100, false, true},
        {"a visit", visit, 100, true, false},
        {"a visit and its coins", with("owedCoin", std::string("37")), 137, true, false},
        {"more keys than a room has", with("chestRoomKeys", 7), 100, false, true},
        {"prizes and opened chests that are not nine", with("chestRoomOpened", 0x1), 100, false, true},
        {"a best reward beyond the sheet", with("chestRoomBestId", 10), 100, false, true},
        {"a best reward of no kind", with("chestRoomBestType", 3), 100, false, true},
        {"a part missing", {{"chestRoomKeys", 1}}, 100, false, true},
        {"every prize taken",
         {{"chestRoomKeys", 0},
          {"chestRoomPrizes", 0},
          {"chestRoomOpened", 0x1FF},
          {"chestRoomBestType", 2},
          {"chestRoomBestId", 0}},
         100,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.DeleteAll();
        for (const auto& [key, value] : c.stored) {
            if (const int* i = std::get_if<int>(&value))
                prefs.SetInt(key, *i);
            else
                prefs.SetString(key, std::get<std::string>(value));
        }
        prefs.Save();
        log.Clear();
        SavePrefs& save = Start();
        EXPECT_DOUBLE_EQ(save.coin, c.coin);
        EXPECT_FALSE(prefs.Committed().count("owedCoin")) << "paid or set aside, never paid twice";
        EXPECT_DOUBLE_EQ(save.GetOwedCoin(), 0.0);
        EXPECT_EQ(save.GetChestRoomVisit().has_value(), c.visit);
        if (c.visit) {
            EXPECT_EQ(*save.GetChestRoomVisit(), (SavePrefs::ChestRoomVisit{2, 0x1FC, 0x11, 0, 9}));
        } else {
            EXPECT_FALSE(prefs.Committed().count("chestRoomKeys"));
        }
        EXPECT_EQ(log.Count(Log::Level::Error), c.damage ? 1u : 0u);
        // Only whether something was kept is compared, not how many keys, as a damaged visit is
        // made of several values.
        size_t kept = 0;
        for (const auto& key : prefs.Keys()) kept += key.find(".damaged-") != std::string::npos;
        EXPECT_EQ(kept > 0, c.damage);
        EXPECT_FALSE(prefs.HasUncommittedChanges());
    }
}

}  // namespace
