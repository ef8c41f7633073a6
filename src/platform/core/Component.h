#pragma once

#include <cstddef>

#include "platform/core/Services.h"

namespace platform {

class SceneObject;
class Scene;
class TriggerVolume;

// Base of every game behaviour. Hooks run as an engine would run them:
// Awake once when the object is first active in the hierarchy, OnEnable/OnDisable as the
// component becomes active-and-enabled or stops being so, Start once before its first Update.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& gameObject() const { return *owner_; }
    Scene& scene() const;
    const Services& services() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults note that they ran, so the frame walks can pass over the many components
    // that leave a phase empty.
    virtual void Update() { emptyPhases_ |= kEmptyUpdate; }
    virtual void FixedUpdate() { emptyPhases_ |= kEmptyFixedUpdate; }
    virtual void LateUpdate() { emptyPhases_ |= kEmptyLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(TriggerVolume& /*other*/) {}
    // Notes that it ran, as the frame phases do: most components of an object in contact leave it
    // empty, and the trigger step tells each one of every contact in every step.
    virtual void OnTriggerStay(TriggerVolume& /*other*/) { emptyTriggerStay_ = true; }
    virtual void OnTriggerExit(TriggerVolume& /*other*/) {}
    // True for a component whose frames only move what is drawn (particles, trails, the camera),
    // which no rule reads: a scene that draws nothing never runs its frames (Scene::SetDrawsNothing).
    virtual bool onlyMovesPictures() const { return false; }
    // Whether this component's class leaves OnTriggerStay empty (known once it has been called).
    bool leavesTriggerStayEmpty() const { return emptyTriggerStay_; }

protected:
    Component() = default;
    // While idle, the frame walk passes over this component's Update as over one its class leaves
    // empty: for an Update that has nothing to do until a change the component itself makes.
    void SetUpdateIdle(bool idle);
    // The same for LateUpdate.
    void SetLateUpdateIdle(bool idle);

private:
    friend class SceneObject;
    friend class Scene;

    static constexpr unsigned char kEmptyUpdate = 1, kEmptyFixedUpdate = 2, kEmptyLateUpdate = 4;
    void SetIdle(unsigned char phase, bool idle);
    unsigned char emptyPhases_ = 0;
    bool emptyTriggerStay_ = false;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    size_t slot_ = 0;             // index in the scene's walk order, while registered
};

}  // namespace platform
