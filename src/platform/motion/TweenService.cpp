/*
 * Moves floats, doubles, ints, colours, node transforms and material properties over time, and
 * runs delayed calls and timed sequences. The service's factory methods build a shared entry, Add
 * puts it in the service's list, and the caller gets a weak handle that works on the entry only
 * while it is live. Each frame MarkFrameStart comes first and opens a new generation, then Advance
 * gives entries of earlier generations their clock's delta and sweeps out those that are done.
 * Callbacks may kill, complete or add entries while they run, so the code checks its state again
 * after such calls.
 */
#include "platform/motion/TweenService.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/SceneNode.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/MaterialHandle.h"

namespace platform {

namespace {
// Float sums of frame times fall a hair short of round durations (60 x 1/60 < 1); without slack
// an entry would fire a frame late.
constexpr double kTimeSlack = 1e-6;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
double Lerp(double a, double b, float t) {
    return a + (b - a) * static_cast<double>(t);
}
int Lerp(int a, int b, float t) {
    // The difference is taken in double because b - a can overflow int when the ends lie far
    // apart.
    const double v =
        static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * static_cast<double>(t);
    // Rounds to the nearest whole number, halves to the even one in the default rounding mode: 0
    // to 5 at t = 0.5 gives 2.5 and so 2.
    const double r = std::nearbyint(v);
    // Overshooting eases cannot leave the int range: clamp before the defined conversion.
    return static_cast<int>(std::clamp(r, -2147483648.0, 2147483647.0));
}
Rgba Lerp(const Rgba& a, const Rgba& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
}  // namespace

float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float halfPi = std::numbers::pi_v<float> * 0.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            // Starts fast and slows down: t = 0.5 gives -0.5 * -1.5 = 0.75.
            return -t * (t - 2.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives -1 + 2.5 *
            // 0.75 = 0.875.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // Maps the second half to -1..0, so the cube joins the first half at 0.5: t = 0.75
            // gives u = -0.5 and a result of 0.9375.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::OutSine:
            return std::sin(t * halfPi);
        case Ease::InSine:
            return 1.0f - std::cos(t * halfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f);
    }
    // Reached only by a value that is none of the enumerators, which then runs linearly.
    return t;
}

// What a value tween moves, kept inside its entry so that making one asks the heap for nothing
// beyond the entry itself.
template <typename T>
struct ValueTrack {
    TweenService::Getter<T> get;
    TweenService::Setter<T> set;
    T start{};
    T end{};
    // Without a getter the start keeps the value it was given when the tween was made.
    void Capture() {
        if (get) start = get();
    }
    void Apply(float t) {
        if (set) set(Lerp(start, end, t));
    }
};

// Holds plain function pointers instead of std::function, which is enough because the accessors
// capture nothing.
struct NodeTrack {
    // Not owned. NodeTween binds the entry to the node's object, and the entry checks that binding
    // before it reads or writes through this pointer.
    SceneNode* target = nullptr;
    Vec3 (*get)(SceneNode&) = nullptr;
    void (*set)(SceneNode&, const Vec3&) = nullptr;
    Vec3 start{0.0f};
    Vec3 end{0.0f};
    void Capture() { start = get(*target); }
    void Apply(float t) { set(*target, Lerp(start, end, t)); }
};

// One template serves both property types; the comparison with float picks the matching material
// accessor at compile time.
template <typename T>
struct MaterialTrack {
    MaterialHandle material;
    std::string property;
    T start{};
    T end{};
    T Get() const {
        if constexpr (std::is_same_v<T, float>) {
            return material.GetFloat(property);
        } else {
            return material.GetColor(property);
        }
    }
    void Capture() { start = Get(); }
    void Apply(float t) {
        if constexpr (std::is_same_v<T, float>) {
            material.SetFloat(property, Lerp(start, end, t));
        } else {
            material.SetColor(property, Lerp(start, end, t));
        }
    }
};

using Track = std::variant<std::monostate, ValueTrack<float>, ValueTrack<double>, ValueTrack<int>,
                           ValueTrack<Rgba>, NodeTrack, MaterialTrack<float>, MaterialTrack<Rgba>>;

// The state and logic shared by the three kinds. A value tween uses track and duration, a delayed
// call only duration and onComplete, a sequence steps, next and cursor. Once done is set, Advance
// and Complete do nothing, and the service drops the entry in a later sweep.
class TweenEntry {
public:
    enum class Kind { Value, Delay, Sequence };
    struct Step {
        // Seconds on the sequence's own clock, which starts after any delay.
        double at = 0.0;
        std::function<void()> call;
    };

    explicit TweenEntry(Kind k) : kind(k) {}

    bool TargetGone() const { return bound && lifetime.expired(); }
    void Advance(double dt);
    void Complete();

    Kind kind;
    double duration = 0.0;
    double elapsed = 0.0;
    double delay = 0.0;
    double delayElapsed = 0.0;
    Ease ease = Ease::OutQuad;
    TimeBase base = TimeBase::Game;
    Track track;  // value tweens: what is read at the start and written for an eased progress
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    // Needed beside lifetime because an empty weak pointer also reports itself expired; without
    // the flag an unbound entry would look as if its target were gone.
    bool bound = false;
    std::weak_ptr<const void> lifetime;
    bool done = false;
    // The service's generation when the entry was added; Advance skips the entry while the two are
    // equal.
    uint64_t born = 0;
    std::vector<Step> steps;
    // Index of the first step that has not been started.
    size_t next = 0;
    // The sequence's length so far: Wait moves it on, Call stamps new steps with it, and the
    // sequence cannot finish by itself before elapsed reaches it.
    double cursor = 0.0;

private:
    void Finish();
    void RunSteps(double until);
    // Delayed calls and sequences hold monostate, so for them this and Apply do nothing.
    void Capture() {
        std::visit(
            [](auto& t) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(t)>, std::monostate>) t.Capture();
            },
            track);
    }
    void Apply(float progress) {
        std::visit(
            [progress](auto& t) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(t)>, std::monostate>) t.Apply(progress);
            },
            track);
    }
};

void TweenEntry::Finish() {
    // Set before the callback runs, so a Kill or Complete made from inside it finds the entry
    // finished and cannot run it twice.
    done = true;
    if (onComplete) {
        // Moved out, not copied: the callback may set another in its place, and a finished entry
        // never calls it again.
        auto callback = std::move(onComplete);
        onComplete = nullptr;
        callback();
    }
}

// Runs the steps due by the given time. Their times never decrease, since Wait only adds zero or
// more, so the loop can stop at the first later one. The conditions are tested anew for each step
// because a step may kill the sequence or destroy its bound object.
void TweenEntry::RunSteps(double until) {
    while (!done && !TargetGone() && next < steps.size() && steps[next].at <= until + kTimeSlack) {
        // The step is taken out and next moved on before the call: the callback may add steps,
        // which can reallocate the vector, or complete the sequence, which must go on with the
        // following step.
        auto call = std::move(steps[next].call);
        ++next;
        if (call) call();
    }
}

void TweenEntry::Advance(double dt) {
    if (done) return;
    if (TargetGone()) {
        done = true;
        return;
    }
    if (delayElapsed + kTimeSlack < delay) {
        delayElapsed += dt;
        if (delayElapsed + kTimeSlack < delay) return;
        // Time left over after the wait counts towards the run: with a delay of 0.5, 0.4 already
        // waited and dt 0.25, the entry starts with 0.15. The slack can end the wait a hair early,
        // hence the floor at zero.
        dt = std::max(0.0, delayElapsed - delay);
        delayElapsed = delay;
        // The value may have changed during the wait, so the start is read again here.
        Capture();
    }
    elapsed += dt;
    switch (kind) {
        case Kind::Value: {
            // A zero duration ends on the first advance and also keeps the division below from
            // dividing by zero.
            const bool end = duration <= 0.0 || elapsed + kTimeSlack >= duration;
            const float t = end ? 1.0f : static_cast<float>(elapsed / duration);
            Apply(ApplyEase(ease, t));
            // The setter is outside code and may have killed the entry or destroyed its object;
            // then the update callback must not run.
            if (done || TargetGone()) return;
            if (onUpdate) {
                // Runs a copy, since the callback may set another update callback and would
                // otherwise destroy itself while running.
                auto callback = onUpdate;
                callback();
            }
            if (end && !done) Finish();
            break;
        }
        case Kind::Delay:
            if (elapsed + kTimeSlack >= duration) Finish();
            break;
        case Kind::Sequence:
            RunSteps(elapsed);
            // Both tests are needed: a wait after the last step still has to pass. Call followed
            // by Wait(1) runs its step at 0 and finishes at 1. A sequence with no steps and no
            // wait finishes on its first advance.
            if (!done && !TargetGone() && next >= steps.size() && elapsed + kTimeSlack >= cursor) Finish();
            break;
    }
}

void TweenEntry::Complete() {
    if (done) return;
    if (TargetGone()) {
        done = true;
        return;
    }
    // Completing during the delay skips the rest of it, but still reads the start as the normal
    // end of the wait would.
    if (delayElapsed + kTimeSlack < delay) {
        delayElapsed = delay;
        Capture();
    }
    switch (kind) {
        case Kind::Value:
            elapsed = duration;
            // Writes full progress directly, without going through the ease.
            Apply(1.0f);
            if (done || TargetGone()) return;
            if (onUpdate) {
                auto callback = onUpdate;
                callback();
            }
            if (!done) Finish();
            break;
        case Kind::Delay:
            elapsed = duration;
            Finish();
            break;
        case Kind::Sequence:
            // Runs what is left up to the sequence's end, in order; steps already run are behind
            // next and are not repeated.
            RunSteps(cursor);
            elapsed = std::max(elapsed, cursor);
            if (!done && !TargetGone()) Finish();
            break;
    }
}

// ---- Tween handle

std::shared_ptr<TweenEntry> Tween::Live() const {
    // The returned pointer keeps the entry in existence while the caller works on it, even if a
    // callback makes the service drop it.
    auto e = entry_.lock();
    return e && !e->done && !e->TargetGone() ? e : nullptr;
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

void Tween::Kill(bool complete) {
    auto e = Live();
    if (!e) return;
    if (complete) {
        e->Complete();
    } else {
        // Only marks the entry. It stays in the service's list until a sweep, so killing is
        // possible while the service is walking that list.
        e->done = true;
    }
}

void Tween::Complete() {
    if (auto e = Live()) e->Complete();
}

Tween& Tween::SetEase(Ease ease) {
    if (auto e = Live()) e->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Ignored once the entry has begun to run. During the wait elapsed is still 0, so a new delay
    // is accepted and is counted from the beginning.
    if (auto e = Live(); e && e->elapsed <= 0.0) {
        e->delay = std::max(0.0, static_cast<double>(seconds));
        e->delayElapsed = 0.0;
    }
    return *this;
}

Tween& Tween::SetTimeBase(TimeBase base) {
    if (auto e = Live()) e->base = base;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto e = Live()) e->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto e = Live()) e->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::BindTo(const SceneObject& target) {
    if (auto e = Live()) {
        // An entry follows one object at a time; a second call replaces the earlier binding.
        e->bound = true;
        e->lifetime = target.lifetime();
    }
    return *this;
}

float Tween::elapsed() const {
    // Locks the entry directly instead of asking Live, so a finished entry still reports its time
    // for as long as it exists. The result can lie slightly above the duration, because Advance
    // adds whole frame times.
    auto e = entry_.lock();
    return e ? static_cast<float>(e->elapsed) : 0.0f;
}

float Tween::duration() const {
    auto e = entry_.lock();
    if (!e) return 0.0f;
    // A sequence's length is its cursor; its duration field is not used.
    return static_cast<float>(e->kind == TweenEntry::Kind::Sequence ? e->cursor : e->duration);
}

// ---- Sequence

Sequence& Sequence::Wait(float seconds) {
    if (auto e = entry_.lock(); e && !e->done) e->cursor += std::max(0.0, static_cast<double>(seconds));
    return *this;
}

Sequence& Sequence::Call(std::function<void()> step) {
    // The step gets the current cursor as its time: Call, Wait(0.5), Call gives steps at 0 and
    // 0.5. Calls without a wait between them share a time and run in the order they were added.
    if (auto e = entry_.lock(); e && !e->done) e->steps.push_back({e->cursor, std::move(step)});
    return *this;
}

Sequence& Sequence::SetTimeBase(TimeBase base) {
    handle().SetTimeBase(base);
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    handle().OnComplete(std::move(callback));
    return *this;
}

Sequence& Sequence::BindTo(const SceneObject& target) {
    handle().BindTo(target);
    return *this;
}

// ---- Service

// Entries come from blocks handed back by finished ones: a play starts dozens of tweens and
// delayed calls a second, and once the free blocks cover the busiest moment none of them reaches
// the heap. Blocks stay with the pool until the service and every handle are gone.
class TweenService::EntryPool {
public:
    EntryPool() = default;
    EntryPool(const EntryPool&) = delete;
    EntryPool& operator=(const EntryPool&) = delete;
    // Frees only the blocks handed back. A block still in use holds the pool through its
    // allocator, so none can be outstanding here.
    ~EntryPool() {
        for (void* block : free_) ::operator delete(block);
    }
    void* Take(size_t size) {
        // Until the first block has come back blockSize_ is 0, so requests go to the heap.
        if (size == blockSize_ && !free_.empty()) {
            void* block = free_.back();
            free_.pop_back();
            return block;
        }
        return ::operator new(size);
    }
    // Makes room in the free list only and allocates no blocks, so that Give need not grow the
    // list while an entry is being released.
    void Reserve(size_t blocks) { free_.reserve(blocks); }
    void Give(void* block, size_t size) {
        // The first block returned fixes the size the pool keeps; blocks of another size go
        // straight back to the heap.
        if (blockSize_ == 0) blockSize_ = size;
        if (size != blockSize_) {
            ::operator delete(block);
            return;
        }
        free_.push_back(block);
    }

private:
    size_t blockSize_ = 0;  // every entry block has the same size
    std::vector<void*> free_;
};

namespace {
template <typename T>
struct PoolAllocator {
    using value_type = T;
    // Shared ownership lets a handle that outlives the service still return its entry's block to a
    // living pool.
    std::shared_ptr<TweenService::EntryPool> pool;
    explicit PoolAllocator(std::shared_ptr<TweenService::EntryPool> p) : pool(std::move(p)) {}
    // allocate_shared rebinds the allocator to its own internal type, and that copy must draw on
    // the same pool.
    template <typename U>
    PoolAllocator(const PoolAllocator<U>& other) : pool(other.pool) {}  // NOLINT: rebinding
    T* allocate(size_t n) { return static_cast<T*>(pool->Take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { pool->Give(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const PoolAllocator<U>& other) const {
        return pool == other.pool;
    }
};
}  // namespace

TweenService::TweenService() : pool_(std::make_shared<EntryPool>()) {
    // Blocks for the busiest moment of a play (a break starts a handful of tweens and delayed
    // calls, a few dozen live at once), taken with the service instead of during the play.
    constexpr size_t kWarmEntries = 96;
    // These entries exist only to be released: when the vector goes at the end of the constructor,
    // their blocks land in the free list.
    std::vector<std::shared_ptr<TweenEntry>> warm;
    warm.reserve(kWarmEntries);
    for (size_t i = 0; i < kWarmEntries; ++i)
        warm.push_back(NewEntry(static_cast<int>(TweenEntry::Kind::Delay)));
    // Must come before the warm entries are released, so that returning their 96 blocks fits in
    // the 192 slots without growing the list.
    pool_->Reserve(2 * kWarmEntries);
    entries_.reserve(kWarmEntries);
}
TweenService::~TweenService() = default;

std::shared_ptr<TweenEntry> TweenService::NewEntry(int kind) {
    // Puts the entry and its reference counts into one block, which is why entries of each kind
    // ask the pool for the same size. A weak handle therefore holds on to the whole block, though
    // the entry itself is already destroyed.
    return std::allocate_shared<TweenEntry>(PoolAllocator<TweenEntry>(pool_),
                                            static_cast<TweenEntry::Kind>(kind));
}

Tween TweenService::Add(std::shared_ptr<TweenEntry> entry) {
    // An entry made in this frame is first advanced after the next MarkFrameStart, so it does not
    // get a delta that passed before it existed.
    entry->born = generation_;
    entries_.push_back(entry);
    return Tween(entry);
}

// type_identity keeps the getter and setter out of type deduction, so T comes from the end value
// and lambdas can be passed. A further value type needs its place in Track, in the assertion and
// in the instantiations below.
template <typename T>
Tween TweenService::To(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T end,
                       float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, int> ||
                  std::is_same_v<T, Rgba>);
    auto entry = NewEntry(static_cast<int>(TweenEntry::Kind::Value));
    entry->duration = std::max(0.0, static_cast<double>(duration));
    ValueTrack<T> track;
    // Read at once for a tween without a delay; with one, Capture reads it again when the wait
    // ends.
    track.start = getter ? getter() : T{};
    track.end = end;
    track.get = std::move(getter);
    track.set = std::move(setter);
    entry->track = std::move(track);
    return Add(std::move(entry));
}

template Tween TweenService::To<float>(Getter<float>, Setter<float>, float, float);
template Tween TweenService::To<double>(Getter<double>, Setter<double>, double, float);
template Tween TweenService::To<int>(Getter<int>, Setter<int>, int, float);
template Tween TweenService::To<Rgba>(Getter<Rgba>, Setter<Rgba>, Rgba, float);

// Builds the entry but does not add it; callers pass the result to Add. The binding makes the
// tween end silently once the node's object is destroyed.
std::shared_ptr<TweenEntry> TweenService::NodeTween(SceneNode& node, Vec3 end, float duration,
                                                    Vec3 (*get)(SceneNode&),
                                                    void (*set)(SceneNode&, const Vec3&)) {
    auto entry = NewEntry(static_cast<int>(TweenEntry::Kind::Value));
    entry->duration = std::max(0.0, static_cast<double>(duration));
    entry->bound = true;
    entry->lifetime = node.gameObject().lifetime();
    NodeTrack track;
    track.target = &node;
    track.get = get;
    track.set = set;
    track.start = get(node);
    track.end = end;
    entry->track = track;
    return entry;
}

// The entry keeps its own material handle and is bound to no object, so KillBound finds it only
// after a BindTo.
template <typename T>
Tween TweenService::MaterialValue(MaterialHandle material, const std::string& property, T end,
                                  float duration) {
    auto entry = NewEntry(static_cast<int>(TweenEntry::Kind::Value));
    entry->duration = std::max(0.0, static_cast<double>(duration));
    MaterialTrack<T> track{std::move(material), property};
    track.start = track.Get();
    track.end = end;
    entry->track = std::move(track);
    return Add(std::move(entry));
}

Tween TweenService::Float(MaterialHandle material, const std::string& property, float end, float duration) {
    return MaterialValue(std::move(material), property, end, duration);
}

Tween TweenService::Color(MaterialHandle material, const std::string& property, Rgba end, float duration) {
    return MaterialValue(std::move(material), property, end, duration);
}

Tween TweenService::MoveLocal(SceneNode& node, Vec3 end, float duration) {
    // The written return type gives the lambda the exact signature of NodeTween's function
    // pointer.
    return Add(NodeTween(
        node, end, duration, [](SceneNode& n) -> Vec3 { return n.localPosition; },
        [](SceneNode& n, const Vec3& v) { n.localPosition = v; }));
}

Tween TweenService::Move(SceneNode& node, Vec3 worldEnd, float duration) {
    return Add(NodeTween(
        node, worldEnd, duration, [](SceneNode& n) { return n.position(); },
        [](SceneNode& n, const Vec3& v) { n.SetPosition(v); }));
}

Tween TweenService::Scale(SceneNode& node, Vec3 end, float duration) {
    return Add(NodeTween(
        node, end, duration, [](SceneNode& n) -> Vec3 { return n.localScale; },
        [](SceneNode& n, const Vec3& v) { n.localScale = v; }));
}

Tween TweenService::DelayedCall(float seconds, TimeBase base, std::function<void()> call) {
    auto entry = NewEntry(static_cast<int>(TweenEntry::Kind::Delay));
    entry->duration = std::max(0.0, static_cast<double>(seconds));
    entry->base = base;
    // The call itself sits in the completion slot, so a later OnComplete on the handle replaces
    // it.
    entry->onComplete = std::move(call);
    return Add(std::move(entry));
}

Sequence TweenService::NewSequence() {
    auto entry = NewEntry(static_cast<int>(TweenEntry::Kind::Sequence));
    // Added while still empty: steps and waits must follow before its first advance, which would
    // otherwise finish it and make later Call and Wait do nothing.
    Add(entry);
    return Sequence(entry);
}

void TweenService::MarkFrameStart() {
    ++generation_;
}

void TweenService::Advance(float scaledDeltaTime, float realDeltaTime) {
    // Entries that callbacks append lie beyond this count and wait for a later advance.
    const size_t count = entries_.size();
    bool finished = false;
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        // The list holds the entry until the sweep below, and callbacks only append to it: a plain
        // pointer outlives the advance without a count taken and dropped for every entry.
        TweenEntry* entry = entries_[i].get();
        // A tween added in generation 5 is passed over while 5 lasts and runs from 6 on.
        // Generation 0, before any MarkFrameStart, holds nothing back.
        if (!entry->done && !(generation_ != 0 && entry->born == generation_)) {
            const float dt = entry->base == TimeBase::Real ? realDeltaTime : scaledDeltaTime;
            // A delta of zero still advances the entry, so zero-length tweens and calls end even
            // while game time stands still.
            entry->Advance(static_cast<double>(std::max(0.0f, dt)));
        }
        finished = finished || entry->done;
    }
    // An entry whose object went away is marked done by its advance and leaves with the next sweep.
    if (finished) std::erase_if(entries_, [](const auto& e) { return e->done || e->TargetGone(); });
}

void TweenService::KillAll(bool complete) {
    // Walks a copy because completion callbacks may add entries and reallocate the list; entries
    // added that way are not killed.
    auto snapshot = entries_;
    // Finished entries leave at the next advance; erasing here could skip entries mid-advance.
    for (auto& e : snapshot) Tween(e).Kill(complete);
}

int TweenService::KillBound(const SceneObject& target, bool complete) {
    const auto life = target.lifetime().lock();
    int killed = 0;
    auto snapshot = entries_;
    for (auto& e : snapshot) {
        // done is tested here for each entry because the callback of one completed earlier in this
        // loop may have ended it; such an entry is not counted.
        if (e->done || !e->bound || e->lifetime.lock() != life) continue;
        Tween(e).Kill(complete);
        ++killed;
    }
    return killed;
}

size_t TweenService::ActiveCount() const {
    // Killed entries remain in the list until a sweep, so its size alone would count too many.
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const auto& e) { return !e->done && !e->TargetGone(); }));
}

}  // namespace platform
