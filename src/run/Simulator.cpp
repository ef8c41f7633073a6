#include "run/Simulator.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <type_traits>
#include <vector>

#include "data/Economy.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/core/Log.h"
#include "run/DataCheck.h"
#include "run/Simulation.h"

namespace run {

namespace fs = std::filesystem;

namespace {

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the workers have done so far, for the progress bar.
struct Progress {
    std::atomic<long> plays{0};
    std::atomic<int> players{0};
    std::atomic<long> firstPlayerRss{0};  // the process's resident KiB once a first player is done
};

// One worker's share of the players, played on its own thread in a game of its own.
struct WorkerResult {
    std::vector<std::pair<int, std::string>> rows;  // (player, CSV row) in play order
    std::vector<std::string> errors;                // one line per player given up
};

void Worker(const SimulateRequest& r, int worker, int workers, Progress& progress, WorkerResult& result) {
    run::SimulationSetup setup;
    setup.assetRoot = r.assetRoot;
    setup.dataReplacements = r.sheets;
    setup.plays = r.plays;
    setup.days = r.days;
    setup.fullGame = r.fullGame;
    for (int i = r.firstPlayer + worker; i < r.endPlayer; i += workers) {
        const run::SimulatedPlayer player = run::DrawPlayer(r.seed, i);
        std::vector<std::pair<int, std::string>> rows;
        std::string error;
        const bool ok = run::SimulatePlayer(
            player, setup,
            [&](const run::PlayRow& row) {
                rows.emplace_back(i, run::CsvRow(row));
                ++progress.plays;
            },
            error);
        ++progress.players;
        if (!ok) {
            // The other players still run: one player's fault should not cost the whole run.
            result.errors.push_back("error: player " + std::to_string(i) + ": " + error);
            continue;
        }
        std::move(rows.begin(), rows.end(), std::back_inserter(result.rows));
        long none = 0;
        progress.firstPlayerRss.compare_exchange_strong(none, ResidentKiB());
    }
}

std::string Clock(double seconds) {
    const long s = static_cast<long>(std::max(0.0, seconds) + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

// The bar fills by `work` (plays, or players when their plays are not known beforehand); the rate
// is always in plays.
void ShowProgress(int players, int playersDone, long work, long workDone, long playsDone, double elapsed,
                  bool tty, bool last) {
    const double rate = elapsed > 0.0 ? static_cast<double>(playsDone) / elapsed : 0.0;
    const double workRate = elapsed > 0.0 ? static_cast<double>(workDone) / elapsed : 0.0;
    const double left = workRate > 0.0 ? static_cast<double>(work - workDone) / workRate : 0.0;
    constexpr int kWidth = 30;
    const int filled = work > 0 ? static_cast<int>(kWidth * workDone / work) : kWidth;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(kWidth, '.');
    std::fprintf(stderr, "%s[%s] players %d/%d, %.0f plays/s, %s left%s", tty ? "\r" : "", bar.c_str(),
                 playersDone, players, rate, Clock(left).c_str(), tty && !last ? "" : "\n");
    std::fflush(stderr);
}

// Every file of the folder must stand in for a shipped data file: a misspelt name would otherwise
// run the shipped sheet and the comparison would show nothing, silently.
bool CheckReplacements(const std::string& sheets, const std::string& assetRoot, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(sheets, ec)) {
        error = "--sheets: not a folder: " + sheets;
        return false;
    }
    int used = 0;
    for (const auto& entry : fs::directory_iterator(sheets, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().filename().string();
        // The loader passes over anything but a regular file and takes the shipped one, so a FIFO,
        // a link to a device or a folder with a sheet's name would compare the shipped data with
        // itself. A link to a regular file is a file.
        std::error_code kind;
        if (!fs::is_regular_file(entry.path(), kind)) {
            error = "--sheets: " + entry.path().string() + " is not a regular file";
            return false;
        }
        bool known = false;
        for (const char* folder : {"Sheets", "params", "scene"}) {
            known = known || fs::is_regular_file(fs::path(assetRoot) / folder / name, ec);
        }
        if (!known) {
            error = "--sheets: " + entry.path().string() + " has the name of no data file under " + assetRoot;
            return false;
        }
        ++used;
    }
    if (used == 0) {
        error = "--sheets: no .json data files in " + sheets;
        return false;
    }
    return true;
}

// The players' rows in player order, each player's plays in order (every worker's already are).
bool Merge(const std::string& out, std::vector<WorkerResult>& results, std::string& error) {
    std::vector<std::pair<int, std::string>> rows;
    for (WorkerResult& result : results)
        std::move(result.rows.begin(), result.rows.end(), std::back_inserter(rows));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::string file = out + "/plays.csv";
    std::ofstream csv(file + ".tmp", std::ios::trunc);
    csv << run::CsvHeader() << '\n';
    for (const auto& row : rows) csv << row.second << '\n';
    csv.close();
    if (!csv) {
        error = "cannot write " + file;
        return false;
    }
    fs::rename(file + ".tmp", file);
    return true;
}

// The fewest digits that read back as the same number (0.6, not 0.600000024), never in powers of
// ten for a whole number (270, not 2.7e+02). Printed through printf, since the browser's library
// has no shortest floating-point form of its own.
template <class T>
std::string ShortestText(T value) {
    char text[48];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        const T back = static_cast<T>(std::is_same_v<T, float> ? std::strtof(text, nullptr)
                                                               : std::strtod(text, nullptr));
        if (back != value) continue;
        const int exponent =
            std::isfinite(static_cast<double>(value)) && value != 0
                ? static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(value)))))
                : 0;
        if (exponent >= digits && exponent < 17)
            std::snprintf(text, sizeof text, "%.*g", exponent + 1, static_cast<double>(value));
        break;
    }
    return text;
}

// The economy numbers the players play with, as settings lines.
std::string EconomySettings(const std::string& assetRoot, const std::string& sheets) {
    const platform::LogSilencer quiet;
    platform::DataAssetLoader loader(assetRoot);
    loader.SetReplacements(sheets);
    const auto economy = Economy::Load(loader);
    std::ostringstream lines;
    if (!economy) return lines.str();
    Economy::EachNumber(*economy, [&lines](const char* name, const auto& value, auto, auto) {
        lines << "economy." << name << ' ' << ShortestText(value) << '\n';
    });
    return lines.str();
}

}  // namespace

int RunSimulation(const SimulateRequest& request) {
    SimulateRequest r = request;
    if (r.endPlayer <= 0) r.endPlayer = r.players;
    std::string error;
    if (r.firstPlayer < 0 || r.firstPlayer >= r.endPlayer || r.endPlayer > r.players) {
        std::fprintf(stderr, "starvane: players %d to %d are not within the run's %d players\n",
                     r.firstPlayer, r.endPlayer - 1, r.players);
        return 2;
    }
    if (r.days <= 0 && r.plays <= 0) {
        std::fprintf(stderr, "starvane: a run without days needs a number of plays\n");
        return 2;
    }
    if (!r.sheets.empty() && !CheckReplacements(r.sheets, r.assetRoot, error)) {
        std::fprintf(stderr, "starvane: %s\n", error.c_str());
        return 2;
    }
    // Bad sheets stop the run before any player starts, with the loader's line naming file and field.
    if (auto fault = run::CheckData(r.assetRoot, r.sheets)) {
        std::fprintf(stderr, "starvane: refusing to simulate: %s\n", fault->line.c_str());
        return 3;
    }
    std::error_code ec;
    fs::create_directories(r.out, ec);
    if (!fs::is_directory(r.out, ec)) {
        std::fprintf(stderr, "starvane: cannot make the output folder %s\n", r.out.c_str());
        return 2;
    }
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int players = r.endPlayer - r.firstPlayer;
    const int workers = std::clamp(r.workers > 0 ? r.workers : cores, 1, players);
    // With days the plays are not known beforehand: the bar then counts players.
    const bool byPlays = r.days <= 0;
    const long work = byPlays ? static_cast<long>(players) * r.plays : players;
    const auto t0 = std::chrono::steady_clock::now();
    // Only errors reach the console: the progress bar owns it.
    platform::Log::SetConsoleLevel(platform::Log::Level::Error);

    // Each worker is a thread playing its players one after the other, each player a game of its
    // own in the thread's game context.
    Progress progress;
    std::vector<WorkerResult> results(static_cast<size_t>(workers));
    std::atomic<int> running{workers};
    std::mutex doneMutex;
    std::condition_variable done;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(workers));
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            Worker(r, w, workers, progress, results[static_cast<size_t>(w)]);
            const std::lock_guard<std::mutex> lock(doneMutex);
            --running;
            done.notify_all();
        });
    }

    const bool tty = isatty(STDERR_FILENO) == 1;
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    double shown = -1.0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(doneMutex);
            if (done.wait_for(lock, std::chrono::milliseconds(200), [&] { return running == 0; })) break;
        }
        // A redraw a few times a second on a terminal; a line every ten seconds in a log.
        const double now = elapsed();
        if (now - shown >= (tty ? 0.25 : 10.0)) {
            const long playsNow = progress.plays;
            ShowProgress(players, progress.players, work, byPlays ? playsNow : progress.players.load(),
                         playsNow, now, tty, false);
            shown = now;
        }
    }
    for (std::thread& t : threads) t.join();
    const double seconds = elapsed();
    const long playsDone = progress.plays;
    ShowProgress(players, progress.players, work, byPlays ? playsDone : progress.players.load(), playsDone,
                 seconds, tty, true);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::ostringstream settings;
    settings << "players " << r.players << "\nplayer_range " << r.firstPlayer << ':' << r.endPlayer
             << "\nplays " << r.plays << "\ndays " << r.days << "\nseed " << r.seed << "\nsheets "
             << (r.sheets.empty() ? "(shipped)" : r.sheets) << "\ngame "
             << (r.fullGame ? "full" : "simulation-only") << "\nassets " << r.assetRoot << '\n'
             << EconomySettings(r.assetRoot, r.sheets) << "cores " << cores << "\nworkers " << workers
             << "\nseconds " << seconds << "\nplays_per_second " << (seconds > 0 ? playsDone / seconds : 0.0)
             << "\nplays_per_second_per_worker " << (seconds > 0 ? playsDone / seconds / workers : 0.0)
             << "\nrss_after_first_player_kib " << progress.firstPlayerRss << "\nrss_at_end_kib "
             << ResidentKiB() << "\npeak_rss_kib " << usage.ru_maxrss << "\n";
    int failedPlayers = 0;
    for (const WorkerResult& result : results) {
        for (const std::string& line : result.errors) {
            if (++failedPlayers <= 10) std::fprintf(stderr, "starvane: %s\n", line.c_str());
            settings << line << "\n";
        }
    }
    if (!Merge(r.out, results, error)) {
        std::fprintf(stderr, "starvane: %s\n", error.c_str());
        return 1;
    }
    std::ofstream(r.out + "/settings.txt", std::ios::trunc) << settings.str();
    std::fprintf(stderr, "%ld plays of %d players in %.1f s on %d workers: %s/plays.csv\n", playsDone,
                 players - failedPlayers, seconds, workers, r.out.c_str());
    if (failedPlayers > 0) {
        std::fprintf(stderr, "starvane: %d of %d players failed and are left out (settings.txt says why)\n",
                     failedPlayers, players);
        return 1;
    }
    return 0;
}

}  // namespace run
