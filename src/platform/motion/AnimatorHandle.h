#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/motion/AnimController.h"

namespace platform {

// An object's animation state machine: named int, float, bool and trigger parameters and a
// swappable controller (AnimController). Parameters are plain values the owner and the renderer
// read; the controller, if any, plays its states: each LateUpdate a pending trigger of the
// controller ("Change") moves to the state whose key equals the key parameter ("No"), the state's
// time advances, its events fire and at the end it moves on, loops or stays.
//
// A parameter read or written every frame is looked up by name once (FloatParam and the like) and
// then by its slot: the slot stays good for the whole life of the animator it came from, through
// any change of controller, and another animator refuses it.
//
// Events named "call X" go to the handler registered under X (one warning if none is); owners
// register handlers in Awake. The animator starts over in its default state each time its object is
// enabled, as pooled pop-ups expect; parameters and pending triggers are kept.
class AnimatorHandle : public Component {
public:
    using EventHandler = std::function<void(const AnimController::Event&)>;

    AnimatorHandle();

    // A parameter's slot in the animator that gave it out (`animator` is that animator's serial).
    template <typename T>
    struct Param {
        uint64_t animator = 0;
        unsigned index = 0;
    };
    using FloatParam = Param<float>;
    using IntParam = Param<int>;
    using BoolParam = Param<bool>;

    // The parameter's slot, made (holding 0 / false, as an unset parameter reads) if it has none.
    FloatParam FindFloat(const std::string& name) { return {serial_, floats_.Slot(name)}; }
    IntParam FindInteger(const std::string& name) { return {serial_, ints_.Slot(name)}; }
    BoolParam FindBool(const std::string& name) { return {serial_, bools_.Slot(name)}; }
    // By slot; a slot from another animator throws std::logic_error (it would name another value).
    float Get(FloatParam p) const { return floats_.values[Checked(p.animator, p.index, floats_)]; }
    int Get(IntParam p) const { return ints_.values[Checked(p.animator, p.index, ints_)]; }
    bool Get(BoolParam p) const { return bools_.values[Checked(p.animator, p.index, bools_)] != 0; }
    void Set(FloatParam p, float value) { floats_.values[Checked(p.animator, p.index, floats_)] = value; }
    void Set(IntParam p, int value) { ints_.values[Checked(p.animator, p.index, ints_)] = value; }
    void Set(BoolParam p, bool value) { bools_.values[Checked(p.animator, p.index, bools_)] = value; }
    template <typename T>
    Param<T> Find(const std::string& name) {
        if constexpr (std::is_same_v<T, float>) {
            return FindFloat(name);
        } else if constexpr (std::is_same_v<T, int>) {
            return FindInteger(name);
        } else {
            static_assert(std::is_same_v<T, bool>);
            return FindBool(name);
        }
    }
    // Tells this animator from any other, also one made later where a destroyed one was.
    uint64_t serial() const { return serial_; }

    // The slot of a component whose animator is a field set from outside: found by name again
    // only when the field points at another animator (the name is read then).
    template <typename T>
    class CachedParam {
    public:
        Param<T> In(AnimatorHandle& animator, const std::string& name) {
            if (param_.animator != animator.serial()) param_ = animator.Find<T>(name);
            return param_;
        }

    private:
        Param<T> param_;
    };

    void SetInteger(const std::string& name, int value) { ints_.values[ints_.Slot(name)] = value; }
    int GetInteger(const std::string& name) const { return ints_.Read(name); }
    void SetFloat(const std::string& name, float value) { floats_.values[floats_.Slot(name)] = value; }
    float GetFloat(const std::string& name) const { return floats_.Read(name); }
    void SetBool(const std::string& name, bool value) { bools_.values[bools_.Slot(name)] = value; }
    bool GetBool(const std::string& name) const { return bools_.Read(name) != 0; }
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { pendingTriggers_.erase(name); }
    bool IsTriggerPending(const std::string& name) const { return pendingTriggers_.count(name) > 0; }
    // How many times the trigger was fired since the animator was made (tests read this).
    int TriggerCount(const std::string& name) const;
    // How many times any trigger was: a trigger's count can only have moved if this has.
    uint64_t triggersFired() const { return triggersFired_; }

    void SetController(std::shared_ptr<const AnimController> controller);
    const std::shared_ptr<const AnimController>& controller() const { return controller_; }

    // Key of the state playing, -1 without a controller.
    int currentState() const { return currentKey_; }
    float stateTime() const { return stateTime_; }
    // Jumps to a state at once (its time-0 events fire with the next LateUpdate).
    void Play(int key);

    void SetEventHandler(const std::string& name, EventHandler handler) {
        handlers_[name] = std::move(handler);
    }
    void SetEventHandler(const std::string& name, std::function<void()> handler);

    // Raised when a state is left: (animator, key left, key entered).
    Event<AnimatorHandle&, int, int> stateExited;

    // Plays in real time instead of game time; set from the controller when one is given.
    bool unscaledTime = false;

    // Advances by an explicit time step (LateUpdate uses the frame time).
    void Step(float dt);

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Enter(const AnimController::State* state);
    // Fires due events; false when the animator must stop stepping (object gone or deactivated,
    // controller or state changed by a handler).
    // `life` is the object's, taken by the caller: its copy is an atomic count, twice a step.
    bool FireDue(const std::weak_ptr<const void>& life);
    void Dispatch(const AnimController::Event& e);
    // Steps by dt when that only moves the state's time on; false, nothing changed, otherwise.
    bool QuietStep(float dt);
    void ApplyCurves();

    // Named values of one kind, each in a slot for good once named.
    template <typename T>
    struct Slots {
        std::map<std::string, unsigned, std::less<>> index;
        std::vector<T> values;
        unsigned Slot(const std::string& name);
        T Read(const std::string& name) const;
    };
    template <typename T>
    unsigned Checked(uint64_t animator, unsigned index, const Slots<T>& slots) const {
        if (animator != serial_ || index >= slots.values.size()) RefuseParam();
        return index;
    }
    [[noreturn]] void RefuseParam() const;
    // The float slots the controller's curves and speeds write and read, state by state (as in
    // controller_->states): made again with each controller.
    struct StateSlots {
        std::vector<unsigned> curves;  // in the order of the state's curves
        int speed = -1;                // -1: the state plays at its own pace
    };
    void FindStateSlots();
    float Pace() const;

    const uint64_t serial_;
    Slots<int> ints_;
    Slots<float> floats_;
    Slots<unsigned char> bools_;  // not vector<bool>: a slot is a plain byte
    std::vector<StateSlots> stateSlots_;
    const StateSlots* slots_ = nullptr;  // the playing state's
    std::set<std::string> pendingTriggers_;
    uint64_t triggersFired_ = 0;
    std::map<std::string, int> triggerCounts_;
    std::map<std::string, EventHandler> handlers_;
    std::set<std::string> warnedMissing_;
    std::shared_ptr<const AnimController> controller_;
    const AnimController::State* state_ = nullptr;
    int currentKey_ = -1;
    float stateTime_ = 0.0f;
    size_t nextEvent_ = 0;
    unsigned entry_ = 0;  // bumped on every state entry, so handlers that move state are noticed
};

}  // namespace platform
