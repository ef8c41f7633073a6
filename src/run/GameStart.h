#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "scene/GameScene.h"

class ReplayClock;
class ReplayRecorder;

namespace run {

// How a window or headless run starts its game beyond the scene's own options.
struct GameStartRequest {
    std::string recordPath;             // record the run to this file; empty: no recording
    std::optional<int64_t> clockMs;     // the recording's start time; none: now
    std::optional<int> offlineMinutes;  // start as if away this many minutes
    // The clock moves with the frames' time instead of the wall clock's even without a recording,
    // as in a headless run (the browser page's bot plays what the headless bot plays).
    bool frameClock = false;
};

// A game as a run starts it: the scene, the clock that moves with the frames when recording (or
// asked for), and when recording the recorder listening to the input.
struct StartedGame {
    std::unique_ptr<ReplayClock> replayClock;
    std::unique_ptr<scene::GameScene> game;
    std::unique_ptr<ReplayRecorder> recorder;

    StartedGame();
    StartedGame(StartedGame&&) noexcept;
    StartedGame& operator=(StartedGame&&) noexcept;
    ~StartedGame();
};

// Builds the game the way the window and the headless runner both start one. A recording plays on
// a clock of its own and keeps the save as the game found it before waking; the time away is set
// before the first frame, where the offline earnings take their measure. Nothing, with `error`
// saying why, when the recording cannot be opened.
std::optional<StartedGame> StartGame(scene::GameSceneOptions options, const GameStartRequest& request,
                                     std::string& error);

}  // namespace run
