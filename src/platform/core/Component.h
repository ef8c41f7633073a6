#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/Services.h"

namespace platform {

// One per component class: its address names the class (SceneObject::AddComponent notes it).
template <typename T>
inline constexpr char kComponentClass = 0;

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
    // Read by most frame hooks: kept beside the component rather than reached through its object.
    const Services& services() const { return *services_; }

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

    // This component as a T, or null. Its own class is told by one comparison, where a
    // dynamic_cast walks the class tree comparing names; for a final T that is all it takes.
    template <typename T>
    T* As() {
        static_assert(std::is_base_of_v<Component, T>);
        if (class_ == &kComponentClass<std::remove_cv_t<T>>) return static_cast<T*>(this);
        if constexpr (std::is_final_v<T>) {
            return nullptr;
        } else {
            return dynamic_cast<T*>(this);
        }
    }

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

    const char* class_ = nullptr;  // the class it was made as (kComponentClass)
    SceneObject* owner_ = nullptr;
    const Services* services_ = nullptr;  // its scene's
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    size_t slot_ = 0;             // index in the scene's walk order, while registered
};

}  // namespace platform
