/*
 * Rebuilds the game a recording was made in and plays the recorded frames through it, comparing
 * state as it goes. RunReplayFile loads the replay for RunReplay, which gets store, clock and
 * options from ReplayGameFor and loops until the driver is done or a frame differs. What keeps a
 * replay from running goes to the log; the verdict goes to `out`.
 */
#include "run/ReplayRun.h"

#include <ostream>

#include "devtools/Replay.h"
#include "devtools/ReplayClock.h"
#include "devtools/ReplayDriver.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/ui/Input.h"

namespace run {

ReplayGame ReplayGameFor(const Replay& replay, const std::string& assetRoot) {
    ReplayGame g;
    g.store = std::make_unique<platform::MemoryPrefStore>();
    for (const auto& [key, value] : replay.save) {
        if (const int* i = std::get_if<int>(&value))
            g.store->SetInt(key, *i);
        else
            g.store->SetString(key, std::get<std::string>(value));
    }
    g.store->Save();
    g.clock = std::make_unique<ReplayClock>(replay.clockMs);
    // The options hold raw pointers to heap objects, which stay valid when `g` is moved, but the
    // ReplayGame must outlive any scene built from it.
    g.options.prefs = g.store.get();
    g.options.clock = g.clock.get();
    g.options.randomSeed = replay.seed;
    g.options.devTools = replay.devTools;
    g.options.assetRoot = assetRoot;
    // Every recorded frame ran, so nothing held the game then: a background notice must not open
    // the pause menu over the replay.
    g.options.replaying = true;
    return g;
}

int RunReplay(const Replay& replay, std::ostream& out, const std::string& assetRoot) {
    ReplayGame g = ReplayGameFor(replay, assetRoot);
    scene::GameScene game(g.options);
    platform::Input* input = game.services().input;
    if (!input) {
        platform::Log::Error("replay: the game scene has no input");
        return kReplayUnreadable;
    }
    ReplayDriver driver(replay, *input, game.services().device, game.plugin());
    while (!driver.done()) {
        const float dt = driver.BeforeFrame();
        // The clock moves by the frame's own time before the step, as in a recorded headless run;
        // the other order would show the game a time one frame behind.
        g.clock->Advance(dt);
        game.Step(dt);
        if (!driver.AfterFrame(game.scene())) {
            out << "replay: the state differs at " << driver.Describe() << "\n";
            return kReplayDiffers;
        }
    }
    out << "replay: " << driver.frame() << " frames, " << driver.hashesChecked()
        << " state hashes the same\n";
    return kReplaySame;
}

int RunReplayFile(const std::string& path, std::ostream& out, const std::string& assetRoot) {
    std::string error;
    const auto replay = Replay::Load(path, error);
    if (!replay) {
        platform::Log::Error("replay: " + error);
        return kReplayUnreadable;
    }
    return RunReplay(*replay, out, assetRoot);
}

}  // namespace run
