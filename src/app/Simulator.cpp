/*
 * Plays out many simulated players in forked worker processes and joins their rows into one
 * plays.csv. RunSimulation checks the data first, then forks the workers; each takes a fixed share
 * of the players and writes rows and notes to its own pair of part files. Pipes carry only
 * one-byte progress marks back to the parent, which polls them to draw the bar until every pipe
 * has ended. The parent then collects the exit codes, reads the notes, and merges the rows, so the
 * row data travels through files and never through the pipes.
 */
#include "app/Simulator.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "scene/DataCheck.h"
#include "scene/Simulation.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// What a worker tells the parent through its pipe, one byte at a time.
constexpr char kPlayDone = 'p';
// Sent for a failed player too, so the player count still reaches the total.
constexpr char kPlayerDone = 'P';

// Worker and parent both build the names here, from the worker's index, so the parent finds the
// files without being told.
std::string PartName(const std::string& out, int worker, const char* ext) {
    return out + "/part-" + std::to_string(worker) + ext;
}

// statm counts in pages and its second field is the resident set: with 4096-byte pages, 1000 pages
// give 4000 KiB. An unreadable file gives 0.
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// write may take fewer bytes than offered or be interrupted by a signal, so the loop goes on from
// the first unsent byte.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The worker's whole life: its share of the players, rows to its part file after each player.
int Worker(const SimulateRequest& r, int worker, int workers, int pipeOut) {
    // Only errors reach the console: the progress bar owns it.
    platform::Log::SetConsoleLevel(platform::Log::Level::Error);
    std::ofstream part(PartName(r.out, worker, ".csv"), std::ios::trunc);
    std::ofstream status(PartName(r.out, worker, ".txt"), std::ios::trunc);
    // The parent takes this exit code like a crash and does not merge.
    if (!part || !status) return 1;
    scene::SimulationSetup setup;
    setup.assetRoot = r.assetRoot;
    setup.dataReplacements = r.sheets;
    setup.plays = r.plays;
    long firstRss = 0;
    // Players are dealt out by stride: worker 1 of 4 takes players 1, 5, 9 and so on. No player
    // falls to two workers, and each part file is in rising player order, which Merge relies on.
    for (int i = worker; i < r.players; i += workers) {
        const scene::SimulatedPlayer player = scene::DrawPlayer(r.seed, i);
        // Rows wait here until the player has succeeded. A player that fails halfway leaves none
        // in the part file, so the row count Merge expects stays exact.
        std::string rows;
        std::string error;
        const bool ok = scene::SimulatePlayer(
            player, setup,
            [&](const scene::PlayRow& row) {
                rows += scene::CsvRow(row);
                rows += '\n';
                // The result is ignored: a lost mark only makes the progress display fall behind.
                WriteAll(pipeOut, &kPlayDone, 1);
            },
            error);
        if (!ok) {
            // The other players still run: one player's fault should not cost the whole run.
            status << "error: player " << i << ": " << error << "\n";
            // Flushed at once, so the reason survives if the worker dies on a later player.
            status.flush();
            WriteAll(pipeOut, &kPlayerDone, 1);
            continue;
        }
        part << rows;
        // Flushed per player, so the rows of finished players are on file even if the worker stops
        // later.
        part.flush();
        WriteAll(pipeOut, &kPlayerDone, 1);
        // Zero means not yet measured. Set against the figure at the end, this one shows how much
        // memory grew from player to player.
        if (firstRss == 0) firstRss = ResidentKiB();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    status << "rss_after_first_player_kib " << firstRss << "\nrss_at_end_kib " << ResidentKiB()
           << "\npeak_rss_kib " << usage.ru_maxrss << "\n";
    // A stream stays failed after a bad write, so an earlier loss on either file still turns into
    // a failing exit code here.
    return part && status ? 0 : 1;
}

// Minutes and seconds, rounded to the nearest second and never negative: 89.6 becomes 90 and
// prints as 1:30.
std::string Clock(double seconds) {
    const long s = static_cast<long>(std::max(0.0, seconds) + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

// The time left assumes the average rate since the start: 300 of 1000 plays in 60 s is 5 a second,
// so 700 more take 140 s, shown as 2:20. On a terminal the carriage return redraws the same line,
// and only the last call ends it.
void ShowProgress(int players, int playersDone, long plays, long playsDone, double elapsed, bool tty,
                  bool last) {
    const double rate = elapsed > 0.0 ? static_cast<double>(playsDone) / elapsed : 0.0;
    const double left = rate > 0.0 ? static_cast<double>(plays - playsDone) / rate : 0.0;
    constexpr int kWidth = 30;
    // Multiplied before the whole-number division, which would otherwise give 0 until the end: 30
    // * 300 / 1000 fills 9 cells. A run of no plays shows a full bar.
    const int filled = plays > 0 ? static_cast<int>(kWidth * playsDone / plays) : kWidth;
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
    // A folder with nothing to replace would run on shipped data alone, so it is refused too.
    if (used == 0) {
        error = "--sheets: no .json data files in " + sheets;
        return false;
    }
    return true;
}

// The players' rows in player order, each player's plays in order (every part is already so).
bool Merge(const std::string& out, int workers, long expected, std::string& error) {
    // Each row is paired with the number it starts with, its sort key. std::move is only a cast,
    // so atoi has read the line before the pair takes its text over.
    std::vector<std::pair<int, std::string>> rows;
    rows.reserve(static_cast<size_t>(expected));
    for (int w = 0; w < workers; ++w) {
        std::ifstream part(PartName(out, w, ".csv"));
        std::string line;
        while (std::getline(part, line)) rows.emplace_back(std::atoi(line.c_str()), std::move(line));
    }
    // Catches rows lost on the way: 10 players of 50 plays with one given up must leave exactly
    // 450.
    if (static_cast<long>(rows.size()) != expected) {
        error = "the workers wrote " + std::to_string(rows.size()) + " rows, expected " +
                std::to_string(expected);
        return false;
    }
    // The key is the player alone, so the sort has to be stable to keep each player's plays in the
    // order they were written.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Written under a temporary name and renamed at the end, so plays.csv never holds half a
    // merge.
    const std::string file = out + "/plays.csv";
    std::ofstream csv(file + ".tmp", std::ios::trunc);
    csv << scene::CsvHeader() << '\n';
    for (const auto& row : rows) csv << row.second << '\n';
    // Closed before the test, because the last buffered rows are written only now and may still
    // fail.
    csv.close();
    if (!csv) {
        error = "cannot write " + file;
        return false;
    }
    fs::rename(file + ".tmp", file);
    return true;
}

}  // namespace

// Returns 0 when every player succeeded, 2 for a bad sheets or output folder, 3 for faulty data,
// and 1 when the run itself fails or any player was given up.
int RunSimulation(const SimulateRequest& r) {
    std::string error;
    if (!r.sheets.empty() && !CheckReplacements(r.sheets, r.assetRoot, error)) {
        std::fprintf(stderr, "starvane: %s\n", error.c_str());
        return 2;
    }
    // Bad sheets stop the run before any player starts, with the loader's line naming file and field.
    if (auto fault = scene::CheckData(r.assetRoot, r.sheets)) {
        std::fprintf(stderr, "starvane: refusing to simulate: %s\n", fault->line.c_str());
        return 3;
    }
    std::error_code ec;
    fs::create_directories(r.out, ec);
    // The folder itself is tested because create_directories also returns false when it already
    // exists.
    if (!fs::is_directory(r.out, ec)) {
        std::fprintf(stderr, "starvane: cannot make the output folder %s\n", r.out.c_str());
        return 2;
    }
    // hardware_concurrency may return 0 when it cannot tell.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more workers than players: 8 cores and 3 players make 3 workers. The inner max keeps the
    // upper bound at 1 or more when there are no players.
    const int workers = std::clamp(r.workers > 0 ? r.workers : cores, 1, std::max(1, r.players));
    const long plays = static_cast<long>(r.players) * r.plays;
    const auto t0 = std::chrono::steady_clock::now();
    // Text still buffered at the fork would be copied into each child and printed again when the
    // child flushes.
    std::fflush(nullptr);

    std::vector<pid_t> pids;
    std::vector<pollfd> pipes;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("starvane: pipe");
            return 1;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("starvane: fork");
            return 1;
        }
        if (pid == 0) {
            close(fds[0]);
            // The child inherited the read ends of the earlier workers' pipes, which belong to the
            // parent.
            for (const pollfd& p : pipes) close(p.fd);
            const int code = Worker(r, w, workers, fds[1]);
            close(fds[1]);
            std::fflush(nullptr);
            // Leaves without running the exit handlers and static destructors inherited from the
            // parent. _exit does not flush stdio either, hence the call before it.
            _exit(code);
        }
        // The parent has to drop its copy: a pipe reports its end only when every write end is
        // closed, so the poll loop would never finish, and later children would inherit it.
        close(fds[1]);
        pids.push_back(pid);
        pipes.push_back({fds[0], POLLIN, 0});
    }

    const bool tty = isatty(STDERR_FILENO) == 1;
    int playersDone = 0;
    long playsDone = 0;
    int open = workers;
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    // Starting at -1 makes a terminal draw the bar on the first pass, while a log gets its first
    // line after about 9 seconds.
    double shown = -1.0;
    while (open > 0) {
        // The 200 ms limit keeps the clock and the bar moving while no worker reports.
        const int ready = poll(pipes.data(), pipes.size(), 200);
        if (ready < 0 && errno != EINTR) break;
        for (pollfd& p : pipes) {
            // A hang-up may come without readable data, and the read that returns 0 is what closes
            // the entry.
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = read(p.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(p.fd);
                // poll skips negative descriptors, so the entry can stay in place while the loop
                // walks the vector.
                p.fd = -1;
                --open;
                continue;
            }
            for (ssize_t i = 0; i < n; ++i) {
                playsDone += buffer[i] == kPlayDone;
                playersDone += buffer[i] == kPlayerDone;
            }
        }
        // A redraw a few times a second on a terminal; a line every ten seconds in a log.
        const double now = elapsed();
        if (now - shown >= (tty ? 0.25 : 10.0)) {
            ShowProgress(r.players, playersDone, plays, playsDone, now, tty, false);
            shown = now;
        }
    }
    bool crashed = false;  // a worker that did not finish: its part holds only some players
    // A pipe's end says only that the worker's side is closed; the exit status tells whether it
    // got through its share.
    for (pid_t pid : pids) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        crashed = crashed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    const double seconds = elapsed();
    ShowProgress(r.players, playersDone, plays, playsDone, seconds, tty, true);

    std::ostringstream settings;
    settings << "players " << r.players << "\nplays " << r.plays << "\nseed " << r.seed << "\nsheets "
             << (r.sheets.empty() ? "(shipped)" : r.sheets) << "\ncores " << cores << "\nworkers " << workers
             << "\nseconds " << seconds << "\nplays_per_second " << (seconds > 0 ? playsDone / seconds : 0.0)
             << "\nplays_per_second_per_worker " << (seconds > 0 ? playsDone / seconds / workers : 0.0)
             << "\n";
    // Counts the error lines in the notes, one per player given up, and lowers the row count Merge
    // expects. The console shows the first ten, settings.txt takes them all, and other lines get
    // their worker's number, as in worker_2_peak_rss_kib.
    int failedPlayers = 0;
    for (int w = 0; w < workers; ++w) {
        std::ifstream status(PartName(r.out, w, ".txt"));
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("error:", 0) == 0) {
                if (++failedPlayers <= 10) std::fprintf(stderr, "starvane: %s\n", line.c_str());
                settings << line << "\n";
            } else {
                settings << "worker_" << w << "_" << line << "\n";
            }
        }
    }
    if (crashed) {
        std::fprintf(
            stderr,
            "starvane: a worker stopped before its players were done; the rows so far are in %s/part-*.csv\n",
            r.out.c_str());
        return 1;
    }
    // The players given up leave no rows; the others are all there.
    if (!Merge(r.out, workers, static_cast<long>(r.players - failedPlayers) * r.plays, error)) {
        std::fprintf(stderr, "starvane: %s\n", error.c_str());
        return 1;
    }
    std::ofstream(r.out + "/settings.txt", std::ios::trunc) << settings.str();
    // Reached only once plays.csv is in place; the failures above return earlier and leave the
    // parts on disk.
    for (int w = 0; w < workers; ++w) {
        fs::remove(PartName(r.out, w, ".csv"), ec);
        fs::remove(PartName(r.out, w, ".txt"), ec);
    }
    std::fprintf(stderr, "%ld plays of %d players in %.1f s on %d workers: %s/plays.csv\n", playsDone,
                 r.players - failedPlayers, seconds, workers, r.out.c_str());
    // plays.csv is written by now, but the exit code still tells a script that it lacks some
    // players.
    if (failedPlayers > 0) {
        std::fprintf(stderr, "starvane: %d of %d players failed and are left out (settings.txt says why)\n",
                     failedPlayers, r.players);
        return 1;
    }
    return 0;
}

}  // namespace app
