#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Plain developer log lines. Every line goes to stderr and, once a file is opened, to the log file;
// tests install a capture sink to read what the game said.
class Log {
public:
    enum class Level : int { Info = 0, Warning = 1, Error = 2 };
    using Sink = std::function<void(Level, std::string_view)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(Level level, std::string_view text);

    // Appends every line to this file from now on; an empty path closes it.
    static bool OpenFile(const std::string& path);
    // Replaces the extra sink (nullptr removes it). Returns the previous one.
    static Sink SetSink(Sink sink);
    // Lines below this level are not written to stderr (the file and the sink still get them).
    static void SetConsoleLevel(Level level);
    // Rewrites each line on its way to stderr only (a terminal may show markup as colours); the
    // file and the sink get the line as written. nullptr removes it.
    using ConsoleFilter = std::function<std::string(std::string_view)>;
    static void SetConsoleFilter(ConsoleFilter filter);
    // While muted, lines go nowhere at all. Returns the previous state.
    static bool SetMuted(bool muted);

    // Lines written on this thread also go to `sink` while it lives: the watcher of one game when
    // several games run side by side on threads, each seeing only its own lines.
    class ThreadSink {
    public:
        explicit ThreadSink(Sink sink);
        ~ThreadSink();
        ThreadSink(const ThreadSink&) = delete;
        ThreadSink& operator=(const ThreadSink&) = delete;

    private:
        Sink sink_;
        const Sink* previous_;
    };
};

// Mutes the log while it lives: for a pass that reports its own findings its own way.
class LogSilencer {
public:
    LogSilencer() : previous_(Log::SetMuted(true)) {}
    ~LogSilencer() { Log::SetMuted(previous_); }
    LogSilencer(const LogSilencer&) = delete;
    LogSilencer& operator=(const LogSilencer&) = delete;

private:
    bool previous_;
};

// Counts the error lines written while it lives, passing every line on to the sink installed
// before it (a run that logged an error fails).
class LogErrorCounter {
public:
    LogErrorCounter() {
        previous_ = Log::SetSink([this](Log::Level level, std::string_view text) {
            if (level == Log::Level::Error) ++errors_;
            if (previous_) previous_(level, text);
        });
    }
    ~LogErrorCounter() { Log::SetSink(previous_); }
    LogErrorCounter(const LogErrorCounter&) = delete;
    LogErrorCounter& operator=(const LogErrorCounter&) = delete;
    int errors() const { return errors_; }

private:
    Log::Sink previous_;
    int errors_ = 0;
};

}  // namespace platform
