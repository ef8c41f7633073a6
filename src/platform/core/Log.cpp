/*
 * Sends log lines to the console, the file, one process-wide sink and the calling thread's own
 * sink. Info, Warning and Error all go through Write, which keeps repeated warnings and errors out
 * of the console and file but still hands them to the sinks. The settings share one state behind
 * one mutex, while the thread sink is thread-local and needs no lock.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

namespace platform {
namespace {

// A fault hit every frame would bury everything else under thousands of copies of one line: each
// distinct warning or error goes to the console and the file once, and the repeats are counted
// and told once when the program ends. The sink still sees every line.
constexpr size_t kMaxDistinctLines = 4096;

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    Log::Sink sink;
    Log::Level consoleLevel = Log::Level::Info;
    bool muted = false;
    Log::ConsoleFilter consoleFilter;
    std::map<std::string, int, std::less<>> repeats;  // prefixed line -> times written after the first

    // The state is a function-local static, so this runs at normal program exit, before its
    // members are destroyed and while the file can still be written.
    ~LogState() {
        for (const auto& [line, times] : repeats) {
            if (times == 0) continue;
            const std::string summary = line + " (repeated " + std::to_string(times) + " more times)";
            std::cerr << summary << '\n';
            if (file.is_open()) file << summary << '\n';
        }
    }
};

// The watcher of the game on this thread, beside the process's sink.
thread_local const Log::Sink* threadSink = nullptr;

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(Log::Level level) {
    switch (level) {
        case Log::Level::Warning:
            return "[warning] ";
        case Log::Level::Error:
            return "[error] ";
        default:
            return "[info] ";
    }
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(Level::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(Level::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(Level::Error, text);
}

void Log::Write(Level level, std::string_view text) {
    LogState& state = State();
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Comes before the counting, so a line first logged while muted is not taken for a repeat
        // later.
        if (state.muted) return;
        bool repeat = false;
        if (level != Level::Info) {
            std::string line = std::string(Prefix(level)) + std::string(text);
            // A warning written three times is stored with 0, then counted up to 2, which the
            // closing summary reports. Once the map is full, a new line is not remembered and so
            // is not held back as a repeat.
            if (auto it = state.repeats.find(line); it != state.repeats.end()) {
                ++it->second;
                repeat = true;
            } else if (state.repeats.size() < kMaxDistinctLines) {
                state.repeats.emplace(std::move(line), 0);
            }
        }
        if (!repeat && static_cast<int>(level) >= static_cast<int>(state.consoleLevel)) {
            // The filter runs with the mutex held, so it must not log or change a log setting
            // itself.
            if (state.consoleFilter)
                std::cerr << Prefix(level) << state.consoleFilter(text) << '\n';
            else
                std::cerr << Prefix(level) << text << '\n';
        }
        if (!repeat && state.file.is_open()) {
            state.file << Prefix(level) << text << '\n';
            state.file.flush();
        }
        // Copied under the lock but called after its release, so a sink may itself log or replace
        // the sink without deadlocking.
        sink = state.sink;
    }
    if (sink) sink(level, text);
    if (threadSink && *threadSink) (*threadSink)(level, text);
}

// A nested ThreadSink takes over from the outer one rather than adding to it, so they must end in
// reverse order on the thread that made them.
Log::ThreadSink::ThreadSink(Sink sink) : sink_(std::move(sink)), previous_(threadSink) {
    threadSink = &sink_;
}

Log::ThreadSink::~ThreadSink() {
    threadSink = previous_;
}

bool Log::OpenFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.file.is_open()) state.file.close();
    if (path.empty()) return true;
    state.file.open(path, std::ios::app);
    return state.file.is_open();
}

Log::Sink Log::SetSink(Sink sink) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    Sink previous = std::move(state.sink);
    state.sink = std::move(sink);
    return previous;
}

bool Log::SetMuted(bool muted) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const bool previous = state.muted;
    state.muted = muted;
    return previous;
}

void Log::SetConsoleLevel(Level level) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.consoleLevel = level;
}

void Log::SetConsoleFilter(ConsoleFilter filter) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.consoleFilter = std::move(filter);
}

}  // namespace platform
