#pragma once

#include <fstream>
#include <map>
#include <string>

#include "devtools/Replay.h"
#include "platform/core/Event.h"

namespace platform {
class DeviceServices;
class Input;
class Scene;
}  // namespace platform

// Writes a replay while a run plays: the header first, then every touch, key, background notice,
// advertisement close and developer button as it reaches the game, each frame's real time when it
// changes, and a state hash every Replay::kHashEvery frames. Lines go out as they happen, so a
// recording stopped by a crash keeps what came before (and reads as cut short).
class ReplayRecorder {
public:
    ReplayRecorder() = default;
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Opens `path` (replacing it) and writes the header. On failure returns false with `error`.
    bool Open(const std::string& path, uint64_t seed, int64_t clockMs, bool devTools,
              const std::map<std::string, platform::PrefStore::Value>& save, std::string& error);
    // Listens to what reaches the game from now on; before the first frame.
    void Attach(platform::Input& input, platform::DeviceServices* device);

    // Around each frame of the run.
    void BeforeFrame(float realSeconds);
    void AfterFrame(const platform::Scene& scene);
    // What reached the game other than through its input.
    void Dev(DebugManager::Button button, int status);
    void Ad(Replay::Ad::Kind kind);
    // The end line with the final state; the file is complete from here on.
    bool Finish(const platform::Scene& scene);

    int frames() const;
    bool open() const { return out_.is_open(); }

private:
    void Write(const std::string& line);
    void Add(Replay::Event event);

    std::ofstream out_;
    std::string path_;
    platform::Input* input_ = nullptr;
    platform::Event<bool>::Token pauseToken_;
    float lastDt_ = -1.0f;
    bool failed_ = false;
};
