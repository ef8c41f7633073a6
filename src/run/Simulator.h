#pragma once

#include <cstdint>
#include <string>

namespace run {

// A balance run: many simulated players, each from a fresh save through the real headless game.
struct SimulateRequest {
    int players = 1;
    int plays = 1;  // with days: a cap, 0 none
    int days = 0;   // 0: one session of `plays` plays
    // Only players firstPlayer..endPlayer-1 of the run (endPlayer 0: up to `players`); their rows
    // are those of the whole run.
    int firstPlayer = 0;
    int endPlayer = 0;
    uint32_t seed = 1;
    std::string out;        // the folder for plays.csv and settings.txt
    std::string sheets;     // changed data files standing in for the shipped ones; empty: none
    std::string assetRoot;  // the shipped data
    int workers = 0;        // processes sharing the players; 0: one per core
    bool fullGame = false;  // the full game instead of the simulation-only one (the same rows, slower)
};

// Runs the players over worker processes (the game keeps its managers in process-wide instances,
// so a process runs one scene at a time and players never share state), shows progress on stderr
// and writes DIR/plays.csv and DIR/settings.txt. Returns the exit code: 0 done, 1 a player failed
// (the others are still written; settings.txt says why),
// 2 a bad request, 3 bad data (refused before any player runs).
int RunSimulation(const SimulateRequest& request);

}  // namespace run
