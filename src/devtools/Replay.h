#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "devtools/DebugManager.h"
#include "devtools/StateHash.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Input.h"

struct ReplayFrameTime {
    float seconds = 0.0f;  // real time handed to every frame from here on
};
struct ReplayPause {
    bool paused = false;  // the game went to the background (true) or came back
};
struct ReplayAd {
    enum class Kind : int { CancelVideo = 0, CloseInterstitial = 1 };
    Kind kind = Kind::CancelVideo;
};
struct ReplayDev {
    DebugManager::Button button = DebugManager::Button::DebugOn;
    int status = 0;
};

// A recorded run: how it started (seed, clock, the whole save) and everything from outside that
// reached the game, each with the frame it arrived before, plus the state hashes the recording
// saw. JSON lines; the format is described in docs/replays.md.
struct Replay {
    static constexpr int kVersion = 1;
    static constexpr int kHashEvery = 60;  // frames between stored state hashes

    using FrameTime = ReplayFrameTime;
    using Pause = ReplayPause;
    using Ad = ReplayAd;
    using Dev = ReplayDev;
    struct Event {
        int frame = 0;  // frames run before it arrived
        std::variant<FrameTime, platform::Input::Fed, Pause, Ad, Dev> what;
    };
    struct Mark {
        int frame = 0;
        StateHash hash;
    };

    int version = kVersion;
    uint64_t seed = 1;
    int64_t clockMs = 0;  // UTC start time, milliseconds since 1970
    bool devTools = false;
    std::map<std::string, platform::PrefStore::Value> save;
    std::vector<Event> events;  // in the order they arrived
    std::vector<Mark> marks;    // every kHashEvery frames, ascending
    int endFrame = 0;
    StateHash endHash;

    // One line each, as the recorder writes them as they happen.
    static std::string HeaderLines(uint64_t seed, int64_t clockMs, bool devTools,
                                   const std::map<std::string, platform::PrefStore::Value>& save);
    static std::string EventLine(const Event& event);
    static std::string MarkLine(const Mark& mark);
    static std::string EndLine(int frame, const StateHash& hash);
    std::string ToText() const;

    // Reads a whole replay. A file that is not one, from another version, cut short or with a bad
    // value gives nullopt and one line in `error` naming the line and what is wrong.
    static std::optional<Replay> Parse(std::istream& in, std::string& error);
    static std::optional<Replay> Load(const std::string& path, std::string& error);

    static std::string_view KeyName(platform::Input::Key key);
    static std::optional<platform::Input::Key> KeyFromName(std::string_view name);
};
