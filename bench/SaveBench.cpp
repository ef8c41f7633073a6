#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SqlitePrefStore.h"

namespace {

// The cost the game pays on every saved change: one key written and the store committed. Each
// commit is timed on its own so the tail shows, not just the mean.
void BM_SqlitePrefStoreCommitOneKey(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("starvane-bench-prefs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::vector<double> micros;
    {
        platform::SqlitePrefStore store(dir.string());
        // A store the size of a real save: every key the game keeps.
        for (int i = 0; i < 24; ++i) store.SetInt("key" + std::to_string(i), i);
        store.SetString("skinFlg", "Ah4AAAD/Pz8A");
        store.Save();
        int coin = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            store.SetString("coin", std::to_string(++coin));
            benchmark::DoNotOptimize(store.Save());
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    fs::remove_all(dir);
    std::sort(micros.begin(), micros.end());
    auto at = [&micros](double q) {
        return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    // Below 1 means the 1 ms budget for a commit holds at the 99th and the 99.9th percentile.
    state.counters["p99_of_budget"] = at(0.99) / 1000.0;
    state.counters["p999_of_budget"] = at(0.999) / 1000.0;
}
BENCHMARK(BM_SqlitePrefStoreCommitOneKey)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
