#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "economy/StatusManager.h"
#include "platform/Log.h"
#include "platform/MemoryPrefStore.h"
#include "platform/TriggerWorld.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "scene/GameScene.h"
#include "screens/UIManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetMicros = 1e6 / 60.0;

// A strong shot for a long play: it drills through boss planets and passes many sets, so every
// frame has all three groups' targets in the trigger test, the track rebuilt now and then, and the
// HUD's, sky's and beam's tweens running.
void FireStrongShot(GameManager& gm) {
    const platform::Vec2 g =
        UIManager::instance ? UIManager::instance->ShotGauges() : platform::Vec2{0.0f, 0.0f};
    const float f = StatusManager::instance ? StatusManager::instance->BeamStatusCalc(g.x, g.y) : 1.0f;
    gm.calcBeamPower = 300.0f / f;
    gm.calcBeamScale = 3.0f / f;
    gm.calcBeamSpeed = 200.0f / f;
    gm.calcBeamLifespan = 60.0f / f;
    StateManager::instance->currentState = StateManager::gameState::Charge;
    gm.ShotBeam(g.x, g.y);
}

// One simulated frame of the whole headless game during a long strong play. Reported as the
// median frame and its share of the 16.67 ms a frame may take at 60 frames a second.
void BM_GameFrameDuringStrongPlay(benchmark::State& state) {
    platform::Log::SetConsoleLevel(platform::Log::Level::Error);
    platform::MemoryPrefStore prefs;
    prefs.SetInt("playCount", 5);  // a returning player: no guided play
    prefs.Save();
    scene::GameSceneOptions options;
    options.prefs = &prefs;
    options.randomSeed = 99;
    scene::GameScene game(options);
    game.Step(kFrame);
    GameManager& gm = *GameManager::instance;
    FireStrongShot(gm);

    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        if (!gm.beamStart) {
            state.PauseTiming();
            game.Run(2.0f);  // let the stop and the result camera play out
            gm.Reset();
            FireStrongShot(gm);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        game.Step(kFrame);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    const double p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["budget_share_pct"] = 100.0 * median / kBudgetMicros;
    state.counters["sets_reached"] = gm.planetCreateCount - 1;
    state.counters["components"] = static_cast<double>(game.scene().ComponentCount());
    state.counters["volumes"] = static_cast<double>(game.services().triggers->VolumeCount());
}
BENCHMARK(BM_GameFrameDuringStrongPlay)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// The same game idle at the title: the steady cost of the scene (trigger test over all targets,
// component walks, the interface) without a flight.
void BM_GameFrameAtTitle(benchmark::State& state) {
    platform::Log::SetConsoleLevel(platform::Log::Level::Error);
    platform::MemoryPrefStore prefs;
    prefs.SetInt("playCount", 5);
    prefs.Save();
    scene::GameSceneOptions options;
    options.prefs = &prefs;
    scene::GameScene game(options);
    game.Step(kFrame);
    for (auto _ : state) game.Step(kFrame);
    state.counters["contacts"] = static_cast<double>(game.services().triggers->ContactCount());
}
BENCHMARK(BM_GameFrameAtTitle)->Unit(benchmark::kMicrosecond);

}  // namespace
