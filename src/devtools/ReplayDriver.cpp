/*
 * Plays a recorded run back into the game and compares the game's state with the stored hashes.
 * For each frame the caller runs BeforeFrame, then the frame itself with the time it returned,
 * then AfterFrame. The two share a count of frames run, and each moves its own position through
 * the replay forwards only. The first difference is kept for Describe and ends the checking.
 */
#include "devtools/ReplayDriver.h"

#include "bridges/DesktopCommonPlugin.h"
#include "platform/bridge/DeviceServices.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Input.h"

// `device` and `plugin` may be null; Apply then drops the events meant for them.
ReplayDriver::ReplayDriver(const Replay& replay, platform::Input& input, platform::DeviceServices* device,
                           DesktopCommonPlugin* plugin)
    : replay_(replay), input_(input), device_(device), plugin_(plugin) {}

float ReplayDriver::BeforeFrame() {
    // An event with frame 0 is applied before the first frame, one with frame 60 after sixty
    // frames have run. Events for the same frame go in the order they were recorded.
    while (nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame <= frame_) {
        Apply(replay_.events[nextEvent_++]);
    }
    return dt_;
}

void ReplayDriver::Apply(const Replay::Event& event) {
    using Fed = platform::Input::Fed;
    std::visit(
        [this](const auto& w) {
            using T = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<T, Replay::FrameTime>) {
                // Stays in force until the next frame time event, so a steady run needs few of
                // them.
                dt_ = w.seconds;
            } else if constexpr (std::is_same_v<T, Fed>) {
                switch (w.kind) {
                    case Fed::Kind::Begin:
                        input_.BeginTouch(w.position, w.fingerId);
                        break;
                    case Fed::Kind::Move:
                        input_.MoveTouch(w.position, w.fingerId);
                        break;
                    case Fed::Kind::End:
                        input_.EndTouch(w.position, w.fingerId);
                        break;
                    case Fed::Kind::EndInPlace:
                        // The recording holds no position for this kind, so the overload without
                        // one is used.
                        input_.EndTouch(w.fingerId);
                        break;
                    case Fed::Kind::Cancel:
                        input_.CancelTouch(w.fingerId);
                        break;
                    case Fed::Kind::Key:
                        input_.PressKey(w.key);
                        break;
                    case Fed::Kind::Clear:
                        input_.Clear();
                        break;
                }
            } else if constexpr (std::is_same_v<T, Replay::Pause>) {
                if (device_) device_->NotifyPause(w.paused);
            } else if constexpr (std::is_same_v<T, Replay::Ad>) {
                // Leaves only this visitor; BeforeFrame goes on with the next event.
                if (!plugin_) return;
                if (w.kind == Replay::Ad::Kind::CancelVideo)
                    plugin_->CancelVideo();
                else
                    plugin_->CloseInterstitial();
            } else {
                // Without the developer tools the press is skipped with a warning and the replay
                // carries on.
                if (DebugManager::instance)
                    DebugManager::instance->Press(w.button, w.status);
                else
                    platform::Log::Warning("replay: a developer button with no developer tools in the game");
            }
        },
        event.what);
}

bool ReplayDriver::AfterFrame(const platform::Scene& scene) {
    // Counted before the lookup, because a stored hash bears the number of frames run when it was
    // taken.
    ++frame_;
    // Later differences would mostly follow from the first, so that one is not overwritten.
    if (mismatch_) return false;
    const StateHash* stored = nullptr;
    while (nextMark_ < replay_.marks.size() && replay_.marks[nextMark_].frame < frame_) ++nextMark_;
    if (nextMark_ < replay_.marks.size() && replay_.marks[nextMark_].frame == frame_) {
        stored = &replay_.marks[nextMark_].hash;
    } else if (frame_ == replay_.endFrame) {
        stored = &replay_.endHash;
    }
    if (!stored) return true;
    // The scene is hashed only on frames that have a stored hash to compare with.
    const StateHash now = StateHash::Of(scene);
    ++checked_;
    // The end line repeats the state of a last frame that is also a hash frame; check both.
    if (frame_ == replay_.endFrame && stored != &replay_.endHash && now != replay_.endHash) {
        // With an end at frame 120, both the hash line for 120 and the end line apply. The end
        // line is compared first, so its differences are the ones reported if both fail.
        mismatch_ = Mismatch{frame_, now.Differences(replay_.endHash)};
        return false;
    }
    if (now != *stored) {
        mismatch_ = Mismatch{frame_, now.Differences(*stored)};
        return false;
    }
    return true;
}

// Gives empty text while nothing has differed, otherwise the frame and the differing parts,
// separated by commas.
std::string ReplayDriver::Describe() const {
    if (!mismatch_) return {};
    std::string parts;
    for (std::string_view p : mismatch_->parts) parts += (parts.empty() ? "" : ", ") + std::string(p);
    return "frame " + std::to_string(mismatch_->frame) + ": " + parts;
}
