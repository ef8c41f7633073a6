#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace platform {
class Input;
class AudioSystem;
class DeviceServices;
class PrefStore;
class Scene;
}  // namespace platform

namespace run {
class Bot;
}
namespace scene {
class GameScene;
}  // namespace scene
class DesktopCommonPlugin;
class ReplayClock;
class ReplayDriver;
class ReplayRecorder;
struct Replay;

namespace app {

// Owns the game for the front end: builds the scene with the user's save store and the run's seed,
// steps it one frame at a time, and lets the renderer read it.
class GameHost {
public:
    GameHost();
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // `saveDir` empty: an in-memory store (captures and measurements never touch the player's save).
    // With options.recordPath the run is recorded from its first frame.
    bool Build(const AppOptions& options, const std::string& assetRoot, const std::string& saveDir);
    // Builds the game a replay was recorded in; Step then plays the replay instead of live input.
    bool BuildReplay(const Replay& replay, const std::string& assetRoot);
    // One frame of the game with this much real time passed (a replay hands its own).
    void Step(double realSeconds);
    // What the last Step cost this thread in CPU time, in milliseconds: the game's own frame, and
    // the bot standing in for the player (its look at the screen and its touches) apart from it.
    struct StepCost {
        double gameMs = 0.0;
        double botMs = 0.0;
    };
    StepCost lastStepCost() const { return lastCost_; }
    // Presses a developer panel button (recorded when recording).
    void PressDebug(int button, int status);
    // The player closed an advertisement on the overlay: `video` true for a rewarded video.
    void NoteAdClosed(bool video);
    // The player leaves the game for good (the device's quit notice): after the last frame.
    void Leave();
    // Ends a recording with its final state; true when the file is complete.
    bool FinishRecording();
    bool replaying() const { return driver_ != nullptr; }
    // A replay that has run to its end, or stopped at a difference.
    bool replayOver() const;
    // The replay's outcome line and exit code once it is over.
    int ReplayResult(std::string& line) const;
    // The frame rate the game asked for; 60 when it leaves it to the platform.
    int targetFrameRate() const;
    double elapsed() const { return elapsed_; }
    int playsEnded() const { return playsEnded_; }
    // Before Build: the game's clock moves with the frames' time instead of the wall clock's, as in
    // a headless run, so a bot run in the page plays what the headless bot plays.
    void UseFrameClock() { frameClock_ = true; }
    // Hands the game back from the bot (a capture that has seen what it needed from the bot's plays).
    void StopBot();

    scene::GameScene* game() const { return game_.get(); }
    // The bot playing this run, if any (its last play's report is what a front end prints).
    const run::Bot* bot() const { return bot_.get(); }
    const platform::Scene* scene() const;
    platform::Input* input() const;
    platform::AudioSystem* audio() const;
    platform::DeviceServices* device() const;
    DesktopCommonPlugin* plugin() const;

private:
    std::unique_ptr<platform::PrefStore> prefs_;
    std::unique_ptr<scene::GameScene> game_;
    std::unique_ptr<run::Bot> bot_;       // plays through touches when the run asks for it
    std::unique_ptr<ReplayClock> clock_;  // recording or replaying: time moves with the frames
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<Replay> replay_;
    std::unique_ptr<ReplayDriver> driver_;
    bool replayDiffers_ = false;
    bool frameClock_ = false;
    int playsEnded_ = 0;
    double elapsed_ = 0.0;
    StepCost lastCost_;
};

}  // namespace app
