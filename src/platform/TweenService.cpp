/*
 * Runs value tweens, delayed calls and step sequences from one list of shared entries. The service
 * owns the entries, and Tween and Sequence reach them through weak references, so a handle may
 * outlive what it controls. MarkFrameStart opens a generation, and Advance passes over entries
 * born in the current one, so they first move in a later frame. Killing or finishing only sets
 * done; Advance removes such entries after its loop, because callbacks may call back into the
 * service while it runs.
 */
#include "platform/TweenService.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/SceneNode.h"
#include "platform/SceneObject.h"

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
// Works in double because b - a can overflow int, as from -2000000000 to 2000000000.
int Lerp(int a, int b, float t) {
    const double v =
        static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * static_cast<double>(t);
    // Rounds to nearest instead of truncating; in the default rounding mode ties go to even, so 0
    // to 5 at t = 0.5 gives 2.5 and then 2.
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
    // Progress outside 0..1 would run the polynomials past their end values.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float halfPi = std::numbers::pi_v<float> * 0.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            // The halves meet at 0.5; t = 0.75 gives -1 + (4 - 1.5) * 0.75 = 0.875.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // Maps the second half to u in -1..0; t = 0.75 gives u = -0.5 and a result of 0.9375.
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
    // Reached only by a value outside the enumerators, which then behaves as Linear.
    return t;
}

// State of one running item. Value uses capture, apply and ease, Delay just waits out duration,
// and Sequence uses steps, next and cursor in place of duration.
class TweenEntry {
public:
    enum class Kind { Value, Delay, Sequence };
    struct Step {
        double at = 0.0;
        std::function<void()> call;
    };

    explicit TweenEntry(Kind k) : kind(k) {}

    // An unbound entry is never gone, so whatever its callbacks use must outlive it.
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
    std::function<void()> capture;     // takes the start value from the getter
    std::function<void(float)> apply;  // writes the value for an eased progress
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    bool bound = false;
    std::weak_ptr<const void> lifetime;
    bool done = false;
    // Service generation at creation, compared in TweenService::Advance.
    uint64_t born = 0;
    std::vector<Step> steps;
    size_t next = 0;
    // Time at which the next appended step is due, and so also the sequence's length.
    double cursor = 0.0;

private:
    void Finish();
    void RunSteps(double until);
};

// Sets done before calling back, so a Kill or Complete made from the callback finds nothing live
// and cannot finish the entry twice.
void TweenEntry::Finish() {
    done = true;
    if (onComplete) {
        auto callback = onComplete;
        callback();
    }
}

// Runs the steps due by `until` in the order they were added. Each is moved out and passed over
// before its call, because a step may append to steps, which can reallocate, or complete its own
// sequence, which must not run it again. The loop rechecks done and the target, since a step can
// change both.
void TweenEntry::RunSteps(double until) {
    while (!done && !TargetGone() && next < steps.size() && steps[next].at <= until + kTimeSlack) {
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
        // The part of the frame beyond the delay counts as play time: with a delay of 0.5 and
        // frames of 0.2, the third reaches 0.6 and leaves 0.1.
        dt = std::max(0.0, delayElapsed - delay);
        delayElapsed = delay;
        // Reads the start value again, as it may have changed during the wait.
        if (capture) capture();
    }
    elapsed += dt;
    switch (kind) {
        case Kind::Value: {
            // A zero duration ends at once, which also avoids dividing by it.
            const bool end = duration <= 0.0 || elapsed + kTimeSlack >= duration;
            const float t = end ? 1.0f : static_cast<float>(elapsed / duration);
            if (apply) apply(ApplyEase(ease, t));
            // The setter may have killed this entry or destroyed its target.
            if (done || TargetGone()) return;
            if (onUpdate) {
                // Calls a copy, since the callback may replace onUpdate through its handle and
                // destroy the function being run.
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
            // Waits for cursor as well as the last step, so a trailing Wait delays onComplete.
            if (!done && !TargetGone() && next >= steps.size() && elapsed + kTimeSlack >= cursor) Finish();
            break;
    }
}

// Jumps to the end synchronously: skips what is left of the delay, then writes the end value or
// runs the remaining steps, and finally calls onComplete.
void TweenEntry::Complete() {
    if (done) return;
    if (TargetGone()) {
        done = true;
        return;
    }
    if (delayElapsed + kTimeSlack < delay) {
        delayElapsed = delay;
        if (capture) capture();
    }
    switch (kind) {
        case Kind::Value:
            elapsed = duration;
            if (apply) apply(1.0f);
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
            RunSteps(cursor);
            elapsed = std::max(elapsed, cursor);
            if (!done && !TargetGone()) Finish();
            break;
    }
}

// ---- Tween handle

std::shared_ptr<TweenEntry> Tween::Live() const {
    // Null once the entry is done, removed or has lost its target, which turns the setters below
    // into no-ops on a finished tween.
    auto e = entry_.lock();
    return e && !e->done && !e->TargetGone() ? e : nullptr;
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

// Without complete, the value stays where it is and onComplete is not called.
void Tween::Kill(bool complete) {
    auto e = Live();
    if (!e) return;
    if (complete) {
        e->Complete();
    } else {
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
    // Ignored once play time has begun; during an earlier delay it restarts the wait.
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
        e->bound = true;
        e->lifetime = target.lifetime();
    }
    return *this;
}

// Excludes the delay. Reads through the weak reference rather than Live, so a finished tween still
// reports its time until the service removes it.
float Tween::elapsed() const {
    auto e = entry_.lock();
    return e ? static_cast<float>(e->elapsed) : 0.0f;
}

float Tween::duration() const {
    auto e = entry_.lock();
    if (!e) return 0.0f;
    return static_cast<float>(e->kind == TweenEntry::Kind::Sequence ? e->cursor : e->duration);
}

// ---- Sequence

Sequence& Sequence::Wait(float seconds) {
    // Moves only the cursor: Call(a), Wait(0.5), Call(b) puts a at 0 and b at 0.5. Negative waits
    // count as zero, which keeps steps sorted by time as RunSteps needs.
    if (auto e = entry_.lock(); e && !e->done) e->cursor += std::max(0.0, static_cast<double>(seconds));
    return *this;
}

Sequence& Sequence::Call(std::function<void()> step) {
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

TweenService::TweenService() = default;
TweenService::~TweenService() = default;

Tween TweenService::Add(std::shared_ptr<TweenEntry> entry) {
    entry->born = generation_;
    entries_.push_back(entry);
    return Tween(entry);
}

// type_identity_t leaves T to be deduced from `end` alone, so lambdas convert to the getter and
// setter, and an end of 1 makes an int tween while 1.0f makes a float one.
template <typename T>
Tween TweenService::To(std::type_identity_t<Getter<T>> getter, std::type_identity_t<Setter<T>> setter, T end,
                       float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, int> ||
                  std::is_same_v<T, Rgba>);
    auto entry = std::make_shared<TweenEntry>(TweenEntry::Kind::Value);
    entry->duration = std::max(0.0, static_cast<double>(duration));
    // Shared by both lambdas, so a value that capture stores after a delay is the one apply starts
    // from. Without a delay this first reading stays in use.
    auto start = std::make_shared<T>(getter ? getter() : T{});
    entry->capture = [start, getter] {
        if (getter) *start = getter();
    };
    entry->apply = [start, setter, end](float t) {
        if (setter) setter(Lerp(*start, end, t));
    };
    return Add(std::move(entry));
}

// The template body is in this source file, so other files can link only against these
// instantiations.
template Tween TweenService::To<float>(Getter<float>, Setter<float>, float, float);
template Tween TweenService::To<double>(Getter<double>, Setter<double>, double, float);
template Tween TweenService::To<int>(Getter<int>, Setter<int>, int, float);
template Tween TweenService::To<Rgba>(Getter<Rgba>, Setter<Rgba>, Rgba, float);

namespace {
// Builds a tween already bound to the node's object. The raw node pointer relies on that binding:
// Advance and Complete test TargetGone before they call capture or apply.
std::shared_ptr<TweenEntry> NodeTween(SceneNode& node, Vec3 end, float duration,
                                      std::function<Vec3(SceneNode&)> get,
                                      std::function<void(SceneNode&, const Vec3&)> set) {
    auto entry = std::make_shared<TweenEntry>(TweenEntry::Kind::Value);
    entry->duration = std::max(0.0, static_cast<double>(duration));
    entry->bound = true;
    entry->lifetime = node.gameObject().lifetime();
    SceneNode* target = &node;
    auto start = std::make_shared<Vec3>(get(node));
    entry->capture = [start, target, get] { *start = get(*target); };
    entry->apply = [start, target, end, set](float t) { set(*target, Lerp(*start, end, t)); };
    return entry;
}
}  // namespace

Tween TweenService::MoveLocal(SceneNode& node, Vec3 end, float duration) {
    return Add(NodeTween(
        node, end, duration, [](SceneNode& n) { return n.localPosition; },
        [](SceneNode& n, const Vec3& v) { n.localPosition = v; }));
}

// Interpolates world positions and sets one at each step, so the end point stays fixed in the
// world even if a parent moves.
Tween TweenService::Move(SceneNode& node, Vec3 worldEnd, float duration) {
    return Add(NodeTween(
        node, worldEnd, duration, [](SceneNode& n) { return n.position(); },
        [](SceneNode& n, const Vec3& v) { n.SetPosition(v); }));
}

Tween TweenService::Scale(SceneNode& node, Vec3 end, float duration) {
    return Add(NodeTween(
        node, end, duration, [](SceneNode& n) { return n.localScale; },
        [](SceneNode& n, const Vec3& v) { n.localScale = v; }));
}

// The call is stored as onComplete, so killing with complete runs it early, killing without drops
// it, and a later OnComplete replaces it.
Tween TweenService::DelayedCall(float seconds, TimeBase base, std::function<void()> call) {
    auto entry = std::make_shared<TweenEntry>(TweenEntry::Kind::Delay);
    entry->duration = std::max(0.0, static_cast<double>(seconds));
    entry->base = base;
    entry->onComplete = std::move(call);
    return Add(std::move(entry));
}

Sequence TweenService::NewSequence() {
    auto entry = std::make_shared<TweenEntry>(TweenEntry::Kind::Sequence);
    Add(entry);
    return Sequence(entry);
}

void TweenService::MarkFrameStart() {
    ++generation_;
}

void TweenService::Advance(float scaledDeltaTime, float realDeltaTime) {
    // Entries added by callbacks lie beyond this count and wait for the next advance.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        // Holds its own reference and uses an index, because a callback may add a tween and
        // reallocate entries_.
        std::shared_ptr<TweenEntry> entry = entries_[i];
        if (entry->done) continue;
        // Generation 0 means MarkFrameStart has not been called; then new entries advance without
        // this wait.
        if (generation_ != 0 && entry->born == generation_) continue;
        const float dt = entry->base == TimeBase::Real ? realDeltaTime : scaledDeltaTime;
        entry->Advance(static_cast<double>(std::max(0.0f, dt)));
    }
    std::erase_if(entries_, [](const auto& e) { return e->done || e->TargetGone(); });
}

void TweenService::KillAll(bool complete) {
    // Iterates over a copy, since completion callbacks may add tweens; those new ones are not
    // killed.
    auto snapshot = entries_;
    // Finished entries leave at the next advance; erasing here could skip entries mid-advance.
    for (auto& e : snapshot) Tween(e).Kill(complete);
}

int TweenService::KillBound(const SceneObject& target, bool complete) {
    const auto life = target.lifetime().lock();
    int killed = 0;
    auto snapshot = entries_;
    for (auto& e : snapshot) {
        // Tests done inside the loop, because an earlier completion callback may have finished
        // this entry; it is then not counted.
        if (e->done || !e->bound || e->lifetime.lock() != life) continue;
        Tween(e).Kill(complete);
        ++killed;
    }
    return killed;
}

// Filters the list, since finished entries stay in it until the next advance.
size_t TweenService::ActiveCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const auto& e) { return !e->done && !e->TargetGone(); }));
}

}  // namespace platform
