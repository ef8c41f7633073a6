#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/SqlitePrefStore.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshDir(const char* what) {
    const fs::path dir = fs::temp_directory_path() /
                         (std::string("starvane-bench-") + what + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The game commits about once a second of play, most of them in a burst around the result. Here
// the commits come in bursts of 50, back to back, with an untimed pause of a frame or so between
// bursts, as the game would be drawing: far denser than play, but with the moments in which a log
// can start over once a checkpoint has caught up with it.
constexpr int kBurst = 50;
constexpr auto kBetweenBursts = std::chrono::milliseconds(20);

void PauseAfterBurst(benchmark::State& state, int commits) {
    if (commits % kBurst != 0) return;
    state.PauseTiming();
    std::this_thread::sleep_for(kBetweenBursts);
    state.ResumeTiming();
}

// Sets the counters and returns the 99.9th percentile.
double Report(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    auto at = [&micros](double q) {
        return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    // Below 1 means the 1 ms budget for a commit holds at the 99.9th percentile and at the worst.
    state.counters["p999_of_budget"] = at(0.999) / 1000.0;
    state.counters["max_of_budget"] = micros.back() / 1000.0;
    return at(0.999);
}

// Past this a commit counts as slow: the budget for the 99.9th percentile under load.
constexpr double kSlowCommitMicros = 300.0;

// Times this thread was taken off its core while it could have gone on running.
long InvoluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

double inlineP999 = 0.0;  // the baseline's figure, once it has run

// The baseline: the same table, the same statement and journal settings, with SQLite checkpointing
// inside the commit that fills the log, as the store did before it had a thread for it.
void BM_SqliteCommitWithInlineCheckpoints(benchmark::State& state) {
    const fs::path dir = FreshDir("inline");
    std::vector<double> micros;
    {
        sqlite3* db = nullptr;
        sqlite3_open((dir / "prefs.sqlite").c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(
            db,
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, "
            "svalue TEXT) WITHOUT ROWID",
            nullptr, nullptr, nullptr);
        sqlite3_stmt* upsert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO prefs (key, kind, ivalue, svalue) VALUES (?1, ?2, ?3, ?4) "
                           "ON CONFLICT(key) DO UPDATE SET kind = ?2, ivalue = ?3, svalue = ?4",
                           -1, &upsert, nullptr);
        for (int i = 0; i < 24; ++i) {
            const std::string key = "key" + std::to_string(i);
            sqlite3_bind_text(upsert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(upsert, 2, 0);
            sqlite3_bind_int(upsert, 3, i);
            sqlite3_bind_null(upsert, 4);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
        }
        int coin = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const std::string value = std::to_string(++coin);
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_bind_text(upsert, 1, "coin", -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, 1);
            sqlite3_bind_null(upsert, 3);
            sqlite3_bind_text(upsert, 4, value.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
            benchmark::DoNotOptimize(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            PauseAfterBurst(state, coin);
        }
        sqlite3_finalize(upsert);
        sqlite3_close(db);
    }
    fs::remove_all(dir);
    inlineP999 = Report(state, micros);
}
BENCHMARK(BM_SqliteCommitWithInlineCheckpoints)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// The cost the game pays on every saved change: one key written and the store committed. Each
// commit is timed on its own so the tail shows, not just the mean; 10,000 commits take the log
// through ten checkpoints.
void BM_SqlitePrefStoreCommitOneKey(benchmark::State& state) {
    const fs::path dir = FreshDir("prefs");
    std::vector<double> micros;
    int checkpoints = 0, waited = 0, slow = 0, slowPreempted = 0;
    {
        platform::SqlitePrefStore store(dir.string());
        // A store the size of a real save: every key the game keeps.
        for (int i = 0; i < 24; ++i) store.SetInt("key" + std::to_string(i), i);
        store.SetString("skinFlg", "Ah4AAAD/Pz8A");
        store.Save();
        const int waitsBefore = store.LockWaits();
        int coin = 0;
        for (auto _ : state) {
            const long switchesBefore = InvoluntarySwitches();
            const auto start = std::chrono::steady_clock::now();
            store.SetString("coin", std::to_string(++coin));
            benchmark::DoNotOptimize(store.Save());
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            micros.push_back(us);
            if (us > kSlowCommitMicros) {
                ++slow;
                slowPreempted += InvoluntarySwitches() > switchesBefore;
            }
            PauseAfterBurst(state, coin);
        }
        checkpoints = store.BackgroundCheckpoints();
        waited = store.LockWaits() - waitsBefore;
    }
    fs::remove_all(dir);
    const double p999 = Report(state, micros);
    state.counters["checkpoints_off_thread"] = checkpoints;
    // Commits that found the log locked by the store's thread: the waits the thread is there to
    // spare the game. A slow commit without one was held up elsewhere: when the kernel took the
    // thread off its core mid-commit (on a loaded machine, for a whole scheduler tick), it is
    // counted as preempted.
    state.counters["commits_that_waited"] = waited;
    state.counters["slow_commits"] = slow;
    state.counters["slow_commits_preempted"] = slowPreempted;
    // Against the baseline run just before it in the same process.
    if (inlineP999 > 0.0) state.counters["p999_vs_inline"] = p999 / inlineP999;
}
BENCHMARK(BM_SqlitePrefStoreCommitOneKey)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
