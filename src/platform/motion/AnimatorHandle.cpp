#include "platform/motion/AnimatorHandle.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
constexpr float kTimeSlack = 1e-6f;

// Serials are taken by every worker's scene at once.
std::atomic<uint64_t> nextSerial{1};
}  // namespace

AnimatorHandle::AnimatorHandle() : serial_(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

template <typename T>
unsigned AnimatorHandle::Slots<T>::Slot(const std::string& name) {
    const auto [it, added] = index.try_emplace(name, static_cast<unsigned>(values.size()));
    if (added) values.push_back(T{});
    return it->second;
}

template <typename T>
T AnimatorHandle::Slots<T>::Read(const std::string& name) const {
    const auto it = index.find(name);
    return it == index.end() ? T{} : values[it->second];
}

template struct AnimatorHandle::Slots<int>;
template struct AnimatorHandle::Slots<float>;
template struct AnimatorHandle::Slots<unsigned char>;

void AnimatorHandle::RefuseParam() const {
    throw std::logic_error("an animator parameter slot used on " + gameObject().name() +
                           "'s animator came from another animator");
}

void AnimatorHandle::SetTrigger(const std::string& name) {
    pendingTriggers_.insert(name);
    ++triggerCounts_[name];
    ++triggersFired_;
}

int AnimatorHandle::TriggerCount(const std::string& name) const {
    auto it = triggerCounts_.find(name);
    return it == triggerCounts_.end() ? 0 : it->second;
}

void AnimatorHandle::SetEventHandler(const std::string& name, std::function<void()> handler) {
    handlers_[name] = [h = std::move(handler)](const AnimController::Event&) {
        if (h) h();
    };
}

void AnimatorHandle::SetController(std::shared_ptr<const AnimController> controller) {
    controller_ = std::move(controller);
    state_ = nullptr;
    slots_ = nullptr;
    currentKey_ = -1;
    FindStateSlots();
    if (!controller_) return;
    unscaledTime = controller_->unscaledTime;
    Enter(controller_->Default());
}

void AnimatorHandle::FindStateSlots() {
    stateSlots_.clear();
    if (!controller_) return;
    stateSlots_.resize(controller_->states.size());
    for (size_t i = 0; i < controller_->states.size(); ++i) {
        const AnimController::State& state = controller_->states[i];
        for (const auto& curve : state.curves) stateSlots_[i].curves.push_back(floats_.Slot(curve.first));
        if (!state.speedParameter.empty())
            stateSlots_[i].speed = static_cast<int>(floats_.Slot(state.speedParameter));
    }
}

float AnimatorHandle::Pace() const {
    return slots_->speed < 0 ? 1.0f : std::max(0.0f, floats_.values[static_cast<size_t>(slots_->speed)]);
}

void AnimatorHandle::Play(int key) {
    if (!controller_) return;
    if (const auto* s = controller_->Find(key)) Enter(s);
}

void AnimatorHandle::OnEnable() {
    if (controller_) Enter(controller_->Default());
}

void AnimatorHandle::Enter(const AnimController::State* state) {
    const int left = currentKey_;
    state_ = state;
    // The controller's states are the ones its slots were found for.
    slots_ = state ? &stateSlots_[static_cast<size_t>(state - controller_->states.data())] : nullptr;
    currentKey_ = state ? state->key : -1;
    stateTime_ = 0.0f;
    nextEvent_ = 0;
    ++entry_;
    if (left != -1) stateExited.Raise(*this, left, currentKey_);
}

void AnimatorHandle::Dispatch(const AnimController::Event& e) {
    if (!e.activate.empty()) {
        if (SceneObject* child = gameObject().FindChild(e.activate)) child->SetActive(true);
    }
    if (!e.call.empty()) {
        auto it = handlers_.find(e.call);
        if (it != handlers_.end() && it->second) {
            auto handler = it->second;  // the handler may replace itself
            handler(e);
        } else if (warnedMissing_.insert(e.call).second) {
            Log::Warning("Animation event \"" + e.call + "\" on " + gameObject().name() + " has no handler");
        }
    }
    if (e.deactivate) gameObject().SetActive(false);
}

bool AnimatorHandle::FireDue(const std::weak_ptr<const void>& life) {
    const auto controller = controller_;
    const unsigned entry = entry_;
    while (state_ && nextEvent_ < state_->events.size() &&
           state_->events[nextEvent_].time <= stateTime_ + kTimeSlack) {
        const AnimController::Event& e = state_->events[nextEvent_++];
        Dispatch(e);
        if (life.expired()) return false;
        if (controller_ != controller || entry_ != entry || !isActiveAndEnabled()) return false;
    }
    return true;
}

void AnimatorHandle::ApplyCurves() {
    if (!state_) return;
    size_t k = 0;
    for (const auto& [param, keys] : state_->curves)
        floats_.values[slots_->curves[k++]] = AnimController::State::CurveAt(keys, stateTime_);
}

bool AnimatorHandle::QuietStep(float dt) {
    // Only a state's time passes: no trigger waits, and at the new time no event is due and the
    // state has not ended (or stays at its end). The steps below would then fire nothing and end nothing, and
    // their sum is the one they would make.
    if (!pendingTriggers_.empty()) return false;
    const float pace = Pace();
    const float time = stateTime_ + dt * pace;
    // A state past its end that neither loops nor moves on stays where it is.
    const bool stays = !(state_->loop && state_->duration > 0.0f) && !state_->next;
    if (!stays && !(time + kTimeSlack < state_->duration)) return false;
    if (nextEvent_ < state_->events.size() && state_->events[nextEvent_].time <= time + kTimeSlack)
        return false;
    // Time never runs back (pace and frame time are at least 0), so nothing was due before either.
    if (!(time >= stateTime_)) return false;
    stateTime_ = time;
    ApplyCurves();
    return true;
}

void AnimatorHandle::Step(float dt) {
    if (!controller_) return;
    if (state_ && QuietStep(dt)) return;
    const auto life = gameObject().lifetime();
    if (!pendingTriggers_.empty() && pendingTriggers_.erase(controller_->trigger) > 0) {
        if (const auto* target = controller_->Find(GetInteger(controller_->parameter))) Enter(target);
    }
    if (!state_) return;
    // Events at the entry time fire before any time passes.
    if (!FireDue(life)) return;
    const float pace = Pace();
    stateTime_ += dt * pace;
    ApplyCurves();
    // A bounded number of state ends per step: a chain of zero-length states must not spin.
    for (int guard = 0; guard < 16 && state_; ++guard) {
        if (!FireDue(life)) return;
        if (life.expired()) return;
        const float duration = state_->duration;
        if (stateTime_ + kTimeSlack < duration) return;
        if (state_->loop && duration > 0.0f) {
            stateTime_ -= duration;
            nextEvent_ = 0;
            continue;
        }
        if (!state_->next) return;
        const float over = std::max(0.0f, stateTime_ - duration);
        Enter(controller_->Find(*state_->next));
        stateTime_ = over;
        ApplyCurves();
    }
}

void AnimatorHandle::LateUpdate() {
    const Time* time = services().time;
    const float dt = time ? (unscaledTime ? time->unscaledDeltaTime() : time->deltaTime()) : 0.0f;
    Step(dt);
}

}  // namespace platform
