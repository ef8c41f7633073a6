#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/MaterialHandle.h"
#include "platform/motion/Tween.h"

namespace platform {

class SceneNode;
class SceneObject;

// A timed sequence of waits and calls (game time unless told otherwise). Steps are appended in
// order; a call runs once the waits before it have passed, calls due in the same advance run in the
// order they were appended. Steps may be appended while the sequence runs.
class Sequence {
public:
    Sequence& Wait(float seconds);
    Sequence& Call(std::function<void()> step);
    Sequence& SetTimeBase(TimeBase base);
    Sequence& OnComplete(std::function<void()> callback);
    Sequence& BindTo(const SceneObject& target);
    Tween handle() const { return Tween(entry_); }
    operator Tween() const { return handle(); }  // NOLINT: a sequence is a tween to its owner

private:
    friend class TweenService;
    explicit Sequence(std::weak_ptr<TweenEntry> entry) : entry_(std::move(entry)) {}
    std::weak_ptr<TweenEntry> entry_;
};

// The tweening service (services().tweens). Entries advance once per frame after Update, game-time
// ones by the scaled frame time and real-time ones by the real frame time, in the order they were
// made; an entry made during a frame starts counting with the next frame, so "d seconds later"
// means d seconds after the frame that asked. Callbacks may start and kill entries freely.
//
// Value tweens take their start value from the getter when they are made (or when their delay
// ends) and write start + (end - start) x ease(t) through the setter on every advance; ints round
// to the nearest (ties to even). Node tweens are bound to the node's object; other entries whose
// callbacks reach into an object should be bound with BindTo, or killed by their owner in OnDestroy.
class TweenService {
public:
    template <typename T>
    using Getter = std::function<T()>;
    template <typename T>
    using Setter = std::function<void(T)>;

    TweenService();
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // T is float, double, int or Rgba (deduced from the end value).
    template <typename T>
    Tween To(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T end,
             float duration);

    // A material's float or colour property, read at the start and written on every advance.
    Tween Float(MaterialHandle material, const std::string& property, float end, float duration);
    Tween Color(MaterialHandle material, const std::string& property, Rgba end, float duration);

    Tween MoveLocal(SceneNode& node, Vec3 end, float duration);
    Tween Move(SceneNode& node, Vec3 worldEnd, float duration);
    Tween Scale(SceneNode& node, Vec3 end, float duration);

    Tween DelayedCall(float seconds, TimeBase base, std::function<void()> call);
    Sequence NewSequence();

    // Frame loop side: MarkFrameStart when the frame's time is taken, Advance after Update.
    void MarkFrameStart();
    void Advance(float scaledDeltaTime, float realDeltaTime);

    void KillAll(bool complete = false);
    // Kills the entries bound to this object; returns how many.
    int KillBound(const SceneObject& target, bool complete = false);
    size_t ActiveCount() const;

    class EntryPool;

private:
    std::shared_ptr<TweenEntry> NewEntry(int kind);
    std::shared_ptr<TweenEntry> NodeTween(SceneNode& node, Vec3 end, float duration, Vec3 (*get)(SceneNode&),
                                          void (*set)(SceneNode&, const Vec3&));
    Tween Add(std::shared_ptr<TweenEntry> entry);
    // A tween of one material property, float or colour.
    template <typename T>
    Tween MaterialValue(MaterialHandle material, const std::string& property, T end, float duration);

    std::shared_ptr<EntryPool> pool_;
    std::vector<std::shared_ptr<TweenEntry>> entries_;
    uint64_t generation_ = 0;  // bumped at each frame start; entries of the current one wait
};

}  // namespace platform
