#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "run/Bot.h"

namespace run {

// When a player comes back to the game: so many sessions a day of so many plays each, with a
// typical time away between them (each gap drawn around it, from half to one and a half times).
struct Rhythm {
    int sessionsPerDay = 1;
    int playsPerSession = 1;
    double awayHours = 24.0;
};

// One simulated player of a balance run: how well it plays, how it spends its coins, its habits
// with videos and its rhythm of sessions.
struct SimulatedPlayer {
    int index = 0;
    uint32_t seed = 1;  // of the game's random source and of the bot's
    Bot::Style style;
    Rhythm rhythm;
};

// Player `index` of a run seeded `runSeed`. Each player is drawn from the run seed and its index
// alone, so a run gives the same players however many workers share it.
SimulatedPlayer DrawPlayer(uint32_t runSeed, int index);

// Where the coins of one row came from and went to: the sources paid since the previous row
// (the time away collected at the title, then the play's own), the sinks spent at the title before
// the play. The coins held after a row minus those held after the one before (the starting coins
// before the first) are the sources minus the sinks.
struct Ledger {
    double result = 0.0;   // the result at its plain rate
    double video = 0.0;    // what the result's video added to it
    double drops = 0.0;    // gold meteorites in the flight
    double lucky = 0.0;    // the lucky box
    double chest = 0.0;    // the chest room
    double offline = 0.0;  // the earnings while away, their video included
    // Spent on each upgrade (positive).
    double strength = 0.0, speed = 0.0, stamina = 0.0, offlineUpgrade = 0.0;
    int freeUpgrades = 0;  // status levels taken by video

    double Sources() const { return result + video + drops + lucky + chest + offline; }
    double Sinks() const { return strength + speed + stamina + offlineUpgrade; }
};

// What one play did to one player, as the balance pictures read it.
struct PlayRow {
    int player = 0;
    float skill = 0.0f;
    Bot::Policy policy = Bot::Policy::Cheapest;
    int play = 0;
    double score = 0.0;
    double coinsBefore = 0.0;  // held when the play started (after the title's upgrades)
    double coinsAfter = 0.0;   // held once the result was collected
    double nextPrice = 0.0;    // the cheapest upgrade on offer once back at the title; 0: none
    int level = 0;
    int strength = 0, speed = 0, stamina = 0, offline = 0;
    int sets = 0;
    int bosses = 0;
    bool perfect = false;
    bool video = false;       // the result was tripled by a video
    int upgrades = 0;         // bought at the title before this play
    double timePlayed = 0.0;  // simulated seconds since the player's first start
    std::string skins;        // one '1' or '0' per skin row, owned or not
    std::string actions;      // the same for the beam actions
    float videoResult = 0.0f, videoOffline = 0.0f, videoStatus = 0.0f;  // the player's habits
    int day = 0;                // whole days of the player's own clock, 0 the first
    int session = 1;            // 1-based
    double awaySeconds = 0.0;   // away just before this play: only the first play of a later session
    double clockSeconds = 0.0;  // since the player's first start, play and time away together
    Ledger ledger;
};

const char* PolicyName(Bot::Policy policy);
std::string CsvHeader();
std::string CsvRow(const PlayRow& row);

struct SimulationSetup {
    std::string assetRoot = STARVANE_SOURCE_ASSET_DIR;
    std::string dataReplacements;  // a folder of changed data files; empty: the shipped ones
    // With `days` 0 the player plays one session of `plays` plays. Otherwise it plays sessions of
    // its rhythm until a session would start `days` days after its first start, and stops early
    // after `plays` plays unless that is 0.
    int plays = 1;
    int days = 0;
    float frameTime = 1.0f / 60.0f;
    int maxFramesPerPlay = 60 * 60 * 10;  // a play longer than this counts as a hang
    // Each player's game as the window runs it, pictures and all; off: the simulation-only game,
    // which plays to the same rows.
    bool fullGame = false;
};

// Plays one player from a fresh in-memory save through its sessions of the real game, through
// touches only, calling `onPlay` after each collected result. Between sessions the game is quit,
// the player's clock moves on by the time away and the game starts again on the same save. False, with
// `error` saying why, when a play hung or the game logged an error line.
bool SimulatePlayer(const SimulatedPlayer& player, const SimulationSetup& setup,
                    const std::function<void(const PlayRow&)>& onPlay, std::string& error);

}  // namespace run
