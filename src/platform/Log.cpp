/*
 * Sends each log line to the console, an optional file and an optional sink. All settings sit in
 * one shared state behind a mutex, which the setters and Write both take, so lines from several
 * threads do not mix.
 */
#include "platform/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    Log::Sink sink;
    Log::Level consoleLevel = Log::Level::Info;
    bool muted = false;
    Log::ConsoleFilter consoleFilter;
};

// Built on first use, so logging already works from the constructors of other static objects.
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
    // The sink is copied under the lock but called after its release, so it may log or replace
    // itself without deadlock. The console filter runs under the lock and must not call back into
    // the log.
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.muted) return;
        // The level limits the console alone; the file and the sink still get lower levels.
        // Muting, checked above, stops all three.
        if (static_cast<int>(level) >= static_cast<int>(state.consoleLevel)) {
            if (state.consoleFilter)
                std::cerr << Prefix(level) << state.consoleFilter(text) << '\n';
            else
                std::cerr << Prefix(level) << text << '\n';
        }
        if (state.file.is_open()) {
            state.file << Prefix(level) << text << '\n';
            // Flushed line by line, so the last lines before a crash have left the process.
            state.file.flush();
        }
        sink = state.sink;
    }
    if (sink) sink(level, text);
}

// Closes the current file first. An empty path therefore just stops file logging and counts as
// success; any other path is appended to.
bool Log::OpenFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.file.is_open()) state.file.close();
    if (path.empty()) return true;
    state.file.open(path, std::ios::app);
    return state.file.is_open();
}

// Hands back the old sink so that a caller can restore it later.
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
