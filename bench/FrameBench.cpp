#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "CountingAllocator.h"
#include "StrongShot.h"
#include "economy/StatusManager.h"
#include "platform/assets/AddressLoader.h"
#include "platform/core/Log.h"
#include "platform/motion/TriggerWorld.h"
#include "platform/store/MemoryPrefStore.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "presentation/AudioManager.h"
#include "render/SceneView.h"
#include "scene/GameScene.h"
#include "screens/UIManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetMicros = 1e6 / 60.0;

// A long strong play in a headless game, frame by frame; a play that ends is followed by the next.
class StrongPlay {
public:
    StrongPlay() {
        platform::Log::SetConsoleLevel(platform::Log::Level::Error);
        prefs_.SetInt("playCount", 5);  // a returning player: no guided play
        prefs_.Save();
        scene::GameSceneOptions options;
        options.prefs = &prefs_;
        options.randomSeed = 99;
        game_ = std::make_unique<scene::GameScene>(options);
        // The scene finishes starting before the shot, as at the title before any tap: the player's
        // model and beam effect asked for in its first frame load over the next ones.
        game_->Step(kFrame);
        const platform::AddressLoader* loader = game_->services().addressLoader;
        for (int i = 0; i < 8 && loader && loader->PendingCount() > 0; ++i) game_->Step(kFrame);
        // The sounds are made on a thread of their own from the start; at the title they are long
        // done by the time a player taps.
        if (AudioManager::instance) AudioManager::instance->WaitForClips();
        bench::FireStrongShot(*GameManager::instance);
    }
    // Outside the timed part: once a flight ends, the stop and the result camera play out and a
    // new strong shot leaves.
    bool NeedsNewShot() const { return !GameManager::instance->beamStart; }
    void NewShot() {
        game_->Run(2.0f);
        GameManager::instance->Reset();
        bench::FireStrongShot(*GameManager::instance);
    }
    scene::GameScene& game() { return *game_; }

private:
    platform::MemoryPrefStore prefs_;
    std::unique_ptr<scene::GameScene> game_;
};

struct Percentiles {
    double median = 0.0, p99 = 0.0;
};
Percentiles Summarise(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

// One simulated frame of the whole headless game during a long strong play, with warm caches.
// Reported as the median frame, its share of the 16.67 ms a frame may take at 60 frames a second
// and of the 15 us the simulation may take, and the heap allocations a frame makes. Those of the
// shots after the first are also given apart: the first shot is where each sound is first made.
void BM_GameFrameDuringStrongPlay(benchmark::State& state) {
    StrongPlay play;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    uint64_t allocations = 0, allocationsBefore = 0;
    bool laterShot = false;
    for (auto _ : state) {
        if (play.NeedsNewShot()) {
            state.PauseTiming();
            if (!laterShot) allocationsBefore = allocations;
            laterShot = true;
            play.NewShot();
            state.ResumeTiming();
        }
        const uint64_t before = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        play.game().Step(kFrame);
        const auto end = std::chrono::steady_clock::now();
        allocations += bench::AllocationCount() - before;
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (micros.empty()) return;
    const Percentiles p = Summarise(micros);
    GameManager& gm = *GameManager::instance;
    state.counters["median_us"] = p.median;
    state.counters["p99_us"] = p.p99;
    state.counters["budget_share_pct"] = 100.0 * p.median / kBudgetMicros;
    state.counters["of_goal"] = p.median / 15.0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(micros.size());
    state.counters["allocs_total"] = static_cast<double>(allocations);
    state.counters["allocs_later_shots"] =
        laterShot ? static_cast<double>(allocations - allocationsBefore) : 0.0;
    state.counters["sets_reached"] = gm.planetCreateCount - 1;
    state.counters["components"] = static_cast<double>(play.game().scene().ComponentCount());
    state.counters["volumes"] = static_cast<double>(play.game().services().triggers->VolumeCount());
}
BENCHMARK(BM_GameFrameDuringStrongPlay)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// Strong-play frames that each start cold: a buffer of 1.5 times the last-level cache is written
// over before each step (outside the timing). With `idle`, the thread also sleeps for about a
// frame's rendering first and the step is timed in the thread's CPU time, as --stats times it.
// of_goal is the median against the 50 us the simulation may take in the program's own loop.
void ColdFrames(benchmark::State& state, bool idle) {
    StrongPlay play;
    std::vector<unsigned char> evict(48u << 20);
    unsigned char round = 0;
    std::vector<double> micros;
    micros.reserve(1 << 14);
    auto cpuMicros = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
    };
    auto wallMicros = [] {
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (play.NeedsNewShot()) play.NewShot();
        std::memset(evict.data(), ++round, evict.size());
        benchmark::ClobberMemory();
        if (idle) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        state.ResumeTiming();
        const double start = idle ? cpuMicros() : wallMicros();
        play.game().Step(kFrame);
        micros.push_back((idle ? cpuMicros() : wallMicros()) - start);
    }
    if (micros.empty()) return;
    const Percentiles p = Summarise(micros);
    state.counters["median_us"] = p.median;
    state.counters["p99_us"] = p.p99;
    state.counters["of_goal"] = p.median / 50.0;
}

// The same frames as the program runs them: between two frames the renderer has been through the
// caches, so every frame starts cold.
void BM_GameFrameDuringStrongPlayColdCache(benchmark::State& state) {
    ColdFrames(state, false);
}
BENCHMARK(BM_GameFrameDuringStrongPlayColdCache)->Iterations(1500)->Unit(benchmark::kMicrosecond);

// What the window adds to each of those frames before drawing: the render list gathered from the
// scene. Timed and counted apart from the simulation step, which runs outside the timing.
void BM_ViewGatherDuringStrongPlay(benchmark::State& state) {
    StrongPlay play;
    render::SceneView view;
    render::RenderFrame frame;
    std::vector<double> micros;
    micros.reserve(1 << 14);
    uint64_t allocations = 0;
    double elapsed = 0.0;
    int counted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (play.NeedsNewShot()) play.NewShot();
        play.game().Step(kFrame);
        elapsed += kFrame;
        state.ResumeTiming();
        const uint64_t before = bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        view.Gather(&play.game().scene(), elapsed, kFrame, frame);
        const auto end = std::chrono::steady_clock::now();
        // The first frames size the lists; after them a frame should need nothing new.
        if (++counted > 60) allocations += bench::AllocationCount() - before;
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (micros.empty()) return;
    const Percentiles p = Summarise(micros);
    state.counters["median_us"] = p.median;
    state.counters["p99_us"] = p.p99;
    state.counters["allocs_after_60"] = static_cast<double>(allocations);
    state.counters["meshes"] = static_cast<double>(frame.meshes[0].size() + frame.meshes[1].size());
    state.counters["trails"] = static_cast<double>(frame.trails.size());
}
BENCHMARK(BM_ViewGatherDuringStrongPlay)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The frames as the program's own loop sees them on a shared or virtual machine: besides the caches
// written over, the core goes idle before each step and others' work runs over it (a memset alone
// leaves the instruction caches and the branch predictors warm, and reads several times lower
// than --stats).
void BM_GameFrameDuringStrongPlayAfterIdle(benchmark::State& state) {
    ColdFrames(state, true);
}
BENCHMARK(BM_GameFrameDuringStrongPlayAfterIdle)->Iterations(300)->Unit(benchmark::kMicrosecond);

// Building the whole game scene headless, from the data files to the first frame's readiness.
// of_goal: the median against the 5 ms a build may take.
void BM_GameSceneBuild(benchmark::State& state) {
    platform::Log::SetConsoleLevel(platform::Log::Level::Error);
    std::vector<double> millis;
    for (auto _ : state) {
        platform::MemoryPrefStore prefs;
        scene::GameSceneOptions options;
        options.prefs = &prefs;
        const auto start = std::chrono::steady_clock::now();
        auto game = std::make_unique<scene::GameScene>(options);
        const auto end = std::chrono::steady_clock::now();
        millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    const Percentiles p = Summarise(millis);
    state.counters["median_ms"] = p.median;
    state.counters["of_goal"] = p.median / 5.0;
}
BENCHMARK(BM_GameSceneBuild)->Iterations(60)->Unit(benchmark::kMillisecond);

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
