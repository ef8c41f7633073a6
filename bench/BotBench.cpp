#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/core/Log.h"
#include "platform/store/MemoryPrefStore.h"
#include "run/Bot.h"
#include "scene/GameScene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kGoalPlaysPerSecond = 50.0;

// Whole bot plays in one process, each on a scene of its own, seeds 1 to 20 in turn, each with the
// two seconds of hand-off to the result a headless run plays after it. vs_goal above 1 means more
// than 50 plays a second.
void BM_BotPlaysFreshScenePerPlay(benchmark::State& state) {
    platform::Log::SetConsoleLevel(platform::Log::Level::Error);
    uint32_t seed = 0;
    int plays = 0, frames = 0;
    double seconds = 0.0, buildSeconds = 0.0;
    for (auto _ : state) {
        seed = seed % 20 + 1;
        const auto start = std::chrono::steady_clock::now();
        platform::MemoryPrefStore prefs;
        scene::GameSceneOptions options;
        options.prefs = &prefs;
        options.randomSeed = seed;
        auto game = std::make_unique<scene::GameScene>(options);
        const auto built = std::chrono::steady_clock::now();
        run::Bot bot(*game, seed ^ 0x5eedu);
        bool ended = false;
        for (int frame = 0; frame < 60 * 60 * 10 && !ended; ++frame) {
            bot.BeforeFrame();
            game->Step(kFrame);
            ended = bot.AfterFrame();
            ++frames;
        }
        game->Run(2.0f, kFrame);
        game.reset();
        const auto end = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(end - start).count();
        buildSeconds += std::chrono::duration<double>(built - start).count();
        if (!ended) {
            state.SkipWithError("a bot play did not end");
            return;
        }
        ++plays;
    }
    if (plays == 0) return;
    const double rate = plays / seconds;
    state.counters["plays_per_s"] = rate;
    state.counters["vs_goal"] = rate / kGoalPlaysPerSecond;
    state.counters["build_ms_per_play"] = 1000.0 * buildSeconds / plays;
    state.counters["frames_per_play"] = static_cast<double>(frames) / plays;
}
BENCHMARK(BM_BotPlaysFreshScenePerPlay)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
