#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace app {

// Owns the game for the front end: builds the scene with the user's save store and the run's seeds,
// steps it one frame at a time, and answers the read-only questions the renderer asks.
class GameHost {
public:
    GameHost();
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // `saveDir` empty: an in-memory store (captures and measurements never touch the player's save).
    bool Build(const AppOptions& options, const std::string& saveDir);
    // One frame of the game with this much real time passed.
    void Step(double realSeconds);
    // The frame rate the game asked for (60 unless it says otherwise).
    int targetFrameRate() const;
    double elapsed() const { return elapsed_; }

private:
    double elapsed_ = 0.0;
};

}  // namespace app
