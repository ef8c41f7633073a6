#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/Replay.h"

namespace platform {
class DeviceServices;
class Input;
class Scene;
}  // namespace platform
class DesktopCommonPlugin;

// Plays a replay into a freshly built game: before each frame it feeds what arrived before that
// frame and hands back the frame's real time; after it, compares the state with the hash stored
// for that frame. The game is built by the caller from the replay's header.
class ReplayDriver {
public:
    struct Mismatch {
        int frame = 0;
        std::vector<std::string_view> parts;
    };

    ReplayDriver(const Replay& replay, platform::Input& input, platform::DeviceServices* device,
                 DesktopCommonPlugin* plugin);

    bool done() const { return frame_ >= replay_.endFrame; }
    int frame() const { return frame_; }
    // Feeds this frame's events; returns the real time to step the frame by.
    float BeforeFrame();
    // False once a stored hash differs from the game's; mismatch() then says where.
    bool AfterFrame(const platform::Scene& scene);
    const std::optional<Mismatch>& mismatch() const { return mismatch_; }
    int hashesChecked() const { return checked_; }

    // "frame 120: coins, score" for the first difference.
    std::string Describe() const;

private:
    void Apply(const Replay::Event& event);

    const Replay& replay_;
    platform::Input& input_;
    platform::DeviceServices* device_;
    DesktopCommonPlugin* plugin_;
    size_t nextEvent_ = 0;
    size_t nextMark_ = 0;
    int frame_ = 0;
    float dt_ = 1.0f / 60.0f;
    int checked_ = 0;
    std::optional<Mismatch> mismatch_;
};
