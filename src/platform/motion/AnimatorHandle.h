#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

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
// Events named "call X" go to the handler registered under X (one warning if none is); owners
// register handlers in Awake. The animator starts over in its default state each time its object is
// enabled, as pooled pop-ups expect; parameters and pending triggers are kept.
class AnimatorHandle : public Component {
public:
    using EventHandler = std::function<void(const AnimController::Event&)>;

    void SetInteger(const std::string& name, int value) { ints_[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { pendingTriggers_.erase(name); }
    bool IsTriggerPending(const std::string& name) const { return pendingTriggers_.count(name) > 0; }
    // How many times the trigger was fired since the animator was made (tests read this).
    int TriggerCount(const std::string& name) const;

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

    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::set<std::string> pendingTriggers_;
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
