#pragma once

#include <functional>
#include <memory>

namespace platform {

class SceneObject;
class TweenEntry;

// Easing curves of the tweening service. OutQuad is the default of every tween.
enum class Ease : int {
    Linear = 0,
    OutQuad = 1,
    InQuad = 2,
    InOutQuad = 3,
    OutCubic = 4,
    InCubic = 5,
    InOutCubic = 6,
    OutSine = 7,
    InSine = 8,
    InOutSine = 9
};
// Eased progress for a linear progress t in 0..1 (t outside is clamped).
float ApplyEase(Ease ease, float t);

// Which clock drives an entry: game time follows the time scale, real time runs on at scale 0.
enum class TimeBase : int { Game = 0, Real = 1 };

// A handle to a running tween, delayed call or sequence. Handles are cheap values; an empty or
// finished handle answers IsActive() false and ignores every call, so owners may keep one in a field
// and kill it without checking. Settings apply from the next advance of the service.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    // Stops the entry where it is; with complete = true it behaves as Complete().
    void Kill(bool complete = false);
    // Jumps to the end: a value tween writes its end value and runs its update callback, a
    // sequence runs its remaining steps in order, a delayed call runs; then the complete callback.
    void Complete();

    Tween& SetEase(Ease ease);
    // Waits before the tween begins; a value tween then takes its start value when the wait ends.
    Tween& SetDelay(float seconds);
    Tween& SetTimeBase(TimeBase base);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    // Ties the entry to an object: once it is destroyed the entry ends silently, callbacks unrun.
    Tween& BindTo(const SceneObject& target);

    float elapsed() const;  // seconds run, after the delay
    float duration() const;

private:
    friend class TweenService;
    friend class Sequence;
    explicit Tween(std::weak_ptr<TweenEntry> entry) : entry_(std::move(entry)) {}
    std::shared_ptr<TweenEntry> Live() const;
    std::weak_ptr<TweenEntry> entry_;
};

}  // namespace platform
