/*
 * Runs simulated players through many plays and checks the rows reported for them, one row per
 * play. A player is drawn from a run seed and an index, optionally given another style or rhythm,
 * and passed to the simulation with a limit in plays or days. Most checks compare neighbouring
 * rows, or two runs that differ in a single setting, so they depend on runs being repeatable.
 * Tests that change the economy write edited copies of the shipped sheets to a temporary folder
 * and name that folder in the setup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "run/Simulation.h"

namespace run {
namespace {

// Splits at every comma and knows nothing of quoting. A trailing empty cell is dropped, so "a,b,"
// gives two cells, and a row ending in an empty value would no longer match the header's count.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, ',')) cells.push_back(cell);
    return cells;
}

// Runs one player and returns its rows in play order. With days given, a plays value of 0 sets no
// cap; with both given, the run ends at whichever limit comes first. A failed run is reported but
// still returns the rows collected so far, so callers check the size before indexing.
std::vector<PlayRow> Play(const SimulatedPlayer& player, int plays, int days = 0,
                          const std::string& sheets = "") {
    SimulationSetup setup;
    setup.plays = plays;
    setup.days = days;
    setup.dataReplacements = sheets;
    std::vector<PlayRow> rows;
    std::string error;
    EXPECT_TRUE(SimulatePlayer(
        player, setup, [&](const PlayRow& r) { rows.push_back(r); }, error))
        << error;
    return rows;
}

TEST(Simulation, PlayersAreDrawnFromTheRunSeedAndTheirIndexAlone) {
    std::set<int> policies;
    for (int i = 0; i < 60; ++i) {
        const SimulatedPlayer a = DrawPlayer(7, i);
        const SimulatedPlayer b = DrawPlayer(7, i);
        // Two separate draws with the same arguments must agree exactly, which fails if drawing
        // depends on state left by an earlier draw.
        EXPECT_EQ(a.seed, b.seed);
        EXPECT_EQ(a.style.skill, b.style.skill);
        EXPECT_EQ(a.style.policy, b.style.policy);
        EXPECT_EQ(a.style.videoStatus, b.style.videoStatus);
        EXPECT_EQ(a.rhythm.awayHours, b.rhythm.awayHours);
        EXPECT_GE(a.style.skill, 0.0f);
        EXPECT_LE(a.style.skill, 1.0f);
        policies.insert(static_cast<int>(a.style.policy));
    }
    EXPECT_EQ(policies.size(), 3u) << "every upgrade policy is drawn";
    EXPECT_NE(DrawPlayer(7, 0).seed, DrawPlayer(7, 1).seed);
    EXPECT_NE(DrawPlayer(7, 0).seed, DrawPlayer(8, 0).seed);
}

TEST(Simulation, RowsFollowOnePlayerThroughItsPlaysWithoutLosingProgress) {
    SimulatedPlayer player = DrawPlayer(3, 0);
    const auto rows = Play(player, 20);
    ASSERT_EQ(rows.size(), 20u);
    int bought = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const PlayRow& r = rows[i];
        EXPECT_EQ(r.play, static_cast<int>(i) + 1);
        EXPECT_GT(r.score, 0.0) << "play " << r.play;
        EXPECT_GE(r.level, 1);
        bought += r.upgrades;
        // The first row has no predecessor to compare with.
        if (i == 0) continue;
        const PlayRow& p = rows[i - 1];
        EXPECT_GE(r.level, p.level) << "play " << r.play;
        // The sum of the four levels is compared, so it may grow through any one of them.
        EXPECT_GE(r.strength + r.speed + r.stamina + r.offline, p.strength + p.speed + p.stamina + p.offline);
        EXPECT_GT(r.timePlayed, p.timePlayed);
        // Coins only leave the purse at the title, for the upgrades counted in the next row.
        EXPECT_NEAR(r.coinsBefore, p.coinsAfter - r.ledger.Sinks(), 1e-6 * p.coinsAfter) << "play " << r.play;
    }
    EXPECT_EQ(rows.front().upgrades, 0) << "nothing can be bought before the first play";
    EXPECT_GT(bought, 0) << "twenty plays earn at least one upgrade";
    EXPECT_GT(rows.back().level, rows.front().level);

    const auto header = Split(CsvHeader());
    const auto cells = Split(CsvRow(rows.back()));
    // A column added to the header but not to the row, or the reverse, fails here before the cells
    // are read by position.
    ASSERT_EQ(cells.size(), header.size());
    EXPECT_EQ(cells[0], "0");
    EXPECT_EQ(cells[3], "20");
    EXPECT_EQ(cells[2], PolicyName(player.style.policy));
}

TEST(Simulation, SkillAndPolicyChangeHowAPlayerDoes) {
    SimulatedPlayer sure = DrawPlayer(11, 0);
    // The copy keeps the same seed and rhythm. Both styles are then replaced whole, so the fields
    // not listed take the same defaults in each, and only skill and policy differ.
    SimulatedPlayer shaky = sure;
    sure.style = {1.0f, Bot::Policy::StrengthFirst};
    shaky.style = {0.0f, Bot::Policy::Balanced};
    const auto good = Play(sure, 20);
    const auto poor = Play(shaky, 20);
    ASSERT_EQ(good.size(), 20u);
    ASSERT_EQ(poor.size(), 20u);
    auto perfects = [](const std::vector<PlayRow>& rows) {
        return std::count_if(rows.begin(), rows.end(), [](const PlayRow& r) { return r.perfect; });
    };
    EXPECT_GT(perfects(good), perfects(poor));
    const PlayRow& g = good.back();
    EXPECT_GE(g.strength, std::max({g.speed, g.stamina, g.offline})) << "strength first";
    const PlayRow& b = poor.back();
    const int lo = std::min({b.strength, b.speed, b.stamina, b.offline});
    const int hi = std::max({b.strength, b.speed, b.stamina, b.offline});
    // Raising the lowest level first never lets the four drift more than one apart, as in 3, 3, 4,
    // 4.
    EXPECT_LE(hi - lo, 1) << "balanced keeps the four levels together";
}

// A player of three sessions a day, three plays each, six hours away between them.
SimulatedPlayer Regular(float videoOffline) {
    // A fixed draw, so two of these players differ only in how readily they watch the offline
    // video.
    SimulatedPlayer p = DrawPlayer(3, 0);
    p.rhythm = {3, 3, 6.0};
    p.style.videoOffline = videoOffline;
    return p;
}

TEST(Simulation, SessionsMoveThePlayersClockAndPayTheTimeAwayAtTheNextStart) {
    const auto rows = Play(Regular(0.0f), 0, 1);
    ASSERT_GE(rows.size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const PlayRow& r = rows[i];
        // With three plays per session, rows 0, 3 and 6 open one; row 4 belongs to session 4 / 3 +
        // 1 = 2.
        const bool opens = i % 3 == 0;
        EXPECT_EQ(r.session, static_cast<int>(i / 3) + 1) << "play " << r.play;
        // Days count from 0 in whole spans of 86400 seconds, so a clock of 90000 falls on day 1.
        EXPECT_EQ(r.day, static_cast<int>(r.clockSeconds / 86400.0)) << "play " << r.play;
        // Time away is charged to the opening play of a session, and the very first session has no
        // time away before it.
        if (i == 0 || !opens) {
            EXPECT_EQ(r.awaySeconds, 0.0) << "play " << r.play;
            EXPECT_EQ(r.ledger.offline, 0.0) << "play " << r.play;
            continue;
        }
        // Three to nine hours away, all of it on the player's clock and none of it played.
        EXPECT_GE(r.awaySeconds, 3 * 3600.0) << "play " << r.play;
        // The bounds are half and one and a half times the six hours set in the rhythm.
        EXPECT_LE(r.awaySeconds, 9 * 3600.0) << "play " << r.play;
        EXPECT_NEAR(r.clockSeconds - rows[i - 1].clockSeconds,
                    r.awaySeconds + (r.timePlayed - rows[i - 1].timePlayed), 1e-6);
        EXPECT_GT(r.ledger.offline, 0.0) << "the earnings window paid at the start, play " << r.play;
        // No session starts once the day is over.
        const double startedAt = r.clockSeconds - (r.timePlayed - rows[i - 1].timePlayed);
        // The row's clock is read at the end of the play, so the play's own length is taken off to
        // get its start. A session begun just before the day ends may still finish after it.
        EXPECT_LT(startedAt, 86400.0) << "play " << r.play;
    }
    EXPECT_EQ(Play(Regular(0.0f), 4, 1).size(), 4u) << "the play cap ends the day early";
}

TEST(Simulation, TheOfflineVideoPaysTheEconomysRate) {
    // Until the first time away the two players play alike: only the earnings window differs.
    const std::string folder = ::testing::TempDir() + "/simulation-economy";
    std::filesystem::create_directories(folder);
    std::ifstream in(std::string(STARVANE_SOURCE_ASSET_DIR) + "/Sheets/economy.json");
    nlohmann::json sheet = nlohmann::json::parse(in);
    sheet["economy"]["videoRate"] = 2;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the simulation reads it.
    std::ofstream(folder + "/economy.json") << sheet.dump();
    // The first pair runs on the shipped sheets and expects a rate of 3, the second on the edited
    // copy and expects 2. If the plain window pays 50, the video pays 150 and then 100.
    for (const auto& [sheets, rate] : {std::pair<std::string, double>{"", 3.0}, {folder, 2.0}}) {
        const auto plain = Play(Regular(0.0f), 4, 1, sheets);
        const auto video = Play(Regular(1.0f), 4, 1, sheets);
        ASSERT_EQ(plain.size(), 4u);
        ASSERT_EQ(video.size(), 4u);
        // Row 2 closes the first session and row 3 opens the second, so the purses must still be
        // equal here and may part only at the next row.
        EXPECT_EQ(plain[2].coinsAfter, video[2].coinsAfter);
        ASSERT_GT(plain[3].ledger.offline, 0.0);
        EXPECT_DOUBLE_EQ(video[3].ledger.offline, rate * plain[3].ledger.offline) << sheets;
    }
}

TEST(Simulation, TheLedgerAccountsForEveryCoinOverWholeRuns) {
    Ledger total;
    for (int i = 0; i < 3; ++i) {
        SimulatedPlayer player = DrawPlayer(9, i);
        player.style.videoStatus = 1.0f;
        player.style.videoResult = 0.5f;
        const auto rows = Play(player, 0, 2);
        ASSERT_FALSE(rows.empty());
        double held = 100.0;  // the starting coins of params/StatusParameter
        for (const PlayRow& r : rows) {
            const Ledger& l = r.ledger;
            // Checked row by row, so a coin gained or spent without a ledger entry is pinned to
            // its play. The tolerance is relative to the larger of the two purses.
            EXPECT_NEAR(r.coinsAfter - held, l.Sources() - l.Sinks(), 1e-9 * std::max(held, r.coinsAfter))
                << "player " << i << " play " << r.play;
            // Free upgrades are counted among the upgrades, so they can never outnumber them.
            EXPECT_LE(l.freeUpgrades, r.upgrades) << "player " << i << " play " << r.play;
            held = r.coinsAfter;
            total.result += l.result;
            total.video += l.video;
            total.drops += l.drops;
            total.lucky += l.lucky;
            total.chest += l.chest;
            total.offline += l.offline;
            total.strength += l.strength;
            total.speed += l.speed;
            total.stamina += l.stamina;
            total.offlineUpgrade += l.offlineUpgrade;
            total.freeUpgrades += l.freeUpgrades;
        }
    }
    // Over two days every kind of coin turns up.
    for (double sum : {total.result, total.video, total.drops, total.offline, total.strength, total.speed,
                       total.stamina, total.offlineUpgrade})
        EXPECT_GT(sum, 0.0);
    // The lucky box and the chest room are added together, so it is enough for one of them to have
    // paid out.
    EXPECT_GT(total.lucky + total.chest, 0.0);
    EXPECT_GT(total.freeUpgrades, 0) << "a player who always watches takes the free upgrades";
}

TEST(Simulation, ChangedSheetsStandInForTheShippedOnes) {
    // Every level costs a hundred times the score: the same player, playing the same way, levels
    // up less.
    const std::string folder = ::testing::TempDir() + "/simulation-sheets";
    std::filesystem::create_directories(folder);
    std::ifstream in(std::string(STARVANE_SOURCE_ASSET_DIR) + "/Sheets/levelUpScore.json");
    nlohmann::json sheet = nlohmann::json::parse(in);
    // Scales every threshold by the same factor, which keeps their order intact.
    for (auto& row : sheet["sheets"][0]["list"]) row["score"] = row["score"].get<double>() * 100.0;
    std::ofstream(folder + "/levelUpScore.json") << sheet.dump();

    const SimulatedPlayer player = DrawPlayer(5, 2);
    SimulationSetup shipped;
    shipped.plays = 6;
    SimulationSetup changed = shipped;
    changed.dataReplacements = folder;
    int shippedLevel = 0, changedLevel = 0;
    std::string error;
    // The callback overwrites the level with each row, so the last play's level is what remains.
    ASSERT_TRUE(SimulatePlayer(
        player, shipped, [&](const PlayRow& r) { shippedLevel = r.level; }, error))
        << error;
    ASSERT_TRUE(SimulatePlayer(
        player, changed, [&](const PlayRow& r) { changedLevel = r.level; }, error))
        << error;
    EXPECT_GT(shippedLevel, 1);
    EXPECT_EQ(changedLevel, 1);

    // The price of an upgrade comes from the economy sheet too: a first upgrade ten times as dear.
    std::ifstream economyIn(std::string(STARVANE_SOURCE_ASSET_DIR) + "/Sheets/economy.json");
    nlohmann::json economy = nlohmann::json::parse(economyIn);
    economy["economy"]["basePrice"] = 2000;
    // The folder now holds both edited sheets, so the dear run also uses the raised level scores.
    // The comparison below looks only at the price.
    std::ofstream(folder + "/economy.json") << economy.dump();
    const auto dear = Play(player, 1, 0, folder);
    const auto usual = Play(player, 1);
    ASSERT_EQ(dear.size(), 1u);
    ASSERT_EQ(usual.size(), 1u);
    // No upgrade can be bought before the first play, so the next price is still the base price:
    // 2000 against the shipped 200, a difference of 1800.
    EXPECT_EQ(dear[0].nextPrice - usual[0].nextPrice, 1800.0);
}

}  // namespace
}  // namespace run
