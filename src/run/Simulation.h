#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "run/Bot.h"

namespace run {

// One simulated player of a balance run: how well it plays and how it spends its coins.
struct SimulatedPlayer {
    int index = 0;
    uint32_t seed = 1;  // of the game's random source and of the bot's
    Bot::Style style;
};

// Player `index` of a run seeded `runSeed`. Each player is drawn from the run seed and its index
// alone, so a run gives the same players however many workers share it.
SimulatedPlayer DrawPlayer(uint32_t runSeed, int index);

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
};

const char* PolicyName(Bot::Policy policy);
std::string CsvHeader();
std::string CsvRow(const PlayRow& row);

struct SimulationSetup {
    std::string assetRoot = STARVANE_SOURCE_ASSET_DIR;
    std::string dataReplacements;  // a folder of changed data files; empty: the shipped ones
    int plays = 1;
    float frameTime = 1.0f / 60.0f;
    int maxFramesPerPlay = 60 * 60 * 10;  // a play longer than this counts as a hang
    // Each player's game as the window runs it, pictures and all; off: the simulation-only game,
    // which plays to the same rows.
    bool fullGame = false;
};

// Plays one player from a fresh in-memory save through `setup.plays` plays of the real game,
// through touches only, calling `onPlay` after each collected result. False, with `error` saying
// why, when a play hung or the game logged an error line.
bool SimulatePlayer(const SimulatedPlayer& player, const SimulationSetup& setup,
                    const std::function<void(const PlayRow&)>& onPlay, std::string& error);

}  // namespace run
