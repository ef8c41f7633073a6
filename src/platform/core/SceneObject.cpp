/*
 * Carries out changes to the object tree and turns them into component hooks. Enabling,
 * reparenting and activating first bring the cached activity and the scene's flags up to date, and
 * only then run Awake, OnEnable or OnDisable through ActivateComponent and DeactivateComponent, so
 * a hook sees the new state. The awoken_ and enabledCalled_ flags pair the hooks: Awake runs once,
 * and OnDisable follows only a delivered OnEnable. Destruction takes the subtree first, then the
 * object's own components.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace platform {

Scene& Component::scene() const {
    return owner_->scene();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->scene().NoteActivity(*this);
    // On an inactive object only the flags change; OnEnable waits until PropagateActivation
    // reaches the component.
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (enabled) {
        owner_->ActivateComponent(*this);
    } else {
        owner_->DeactivateComponent(*this);
    }
}

void Component::SetUpdateIdle(bool idle) {
    SetIdle(kEmptyUpdate, idle);
}

void Component::SetLateUpdateIdle(bool idle) {
    SetIdle(kEmptyLateUpdate, idle);
}

void Component::SetIdle(unsigned char phase, bool idle) {
    const bool was = (emptyPhases_ & phase) != 0;
    if (was == idle) return;
    emptyPhases_ = static_cast<unsigned char>(idle ? emptyPhases_ | phase : emptyPhases_ & ~phase);
    if (owner_) owner_->scene().NoteUpdateIdle(*this, phase);
}

SceneObject::SceneObject(Scene& scene, std::string name, SceneObject* parent)
    : scene_(scene),
      name_(std::move(name)),
      parent_(parent),
      node_(*this),
      activeCache_(!parent || parent->activeCache_) {}

SceneObject::~SceneObject() {
    // Expires the lifetime() handles before any teardown hook runs, so deferred work already sees
    // its target as gone.
    alive_.reset();
    // Children first, so a child's OnDestroy can still reach its parent.
    children_.clear();
    DestroyComponents();
}

SceneObject& SceneObject::CreateChild(std::string name) {
    return scene_.CreateObject(std::move(name), this);
}

void SceneObject::SetParent(SceneObject* newParent) {
    if (newParent == parent_) return;
    for (SceneObject* p = newParent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Taken before parent_ changes, because RefreshActivity overwrites the cached value that the
    // comparison at the end needs.
    const bool wasActive = activeInHierarchy();
    std::unique_ptr<SceneObject> self;
    auto& from = parent_ ? parent_->children_ : scene_.roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    node_.MarkStale();
    scene_.NoteStructureChange();
    // Updates flags only: the object is in neither list here, so the hooks wait until it is back
    // in the tree.
    RefreshActivity();
    auto& to = parent_ ? parent_->children_ : scene_.roots_;
    to.push_back(std::move(self));
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

void SceneObject::SetName(std::string name) {
    if (name == name_) return;
    name_ = std::move(name);
    scene_.NoteStructureChange();
}

// Checks all direct children before descending, so a direct child named X wins over an X below an
// earlier sibling.
SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
    }
    for (const auto& child : children_) {
        if (auto* found = child->FindChild(name)) return found;
    }
    return nullptr;
}

void SceneObject::RefreshActivity() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeCache_);
    if (now == activeCache_) return;  // then nothing below changes either
    activeCache_ = now;
    if (watchActivity_) ++scene_.standingCount_;
    for (const auto& c : components_) scene_.NoteActivity(*c);
    for (const auto& child : children_) child->RefreshActivity();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    RefreshActivity();
    // Under an inactive parent the hierarchy activity stays false either way, so the components
    // have nothing to hear.
    if (parentActive) PropagateActivation(active);
}

void SceneObject::PropagateActivation(bool nowActive) {
    // Components of this object first, then the children that follow this object's activity.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (nowActive) {
            ActivateComponent(c);
        } else {
            DeactivateComponent(c);
        }
        if (activeInHierarchy() != nowActive) return;  // a hook flipped us back; its call wins
    }
    // Walked by index because a hook may add children, which can reallocate the vector.
    for (size_t i = 0; i < children_.size(); ++i) {
        SceneObject& child = *children_[i];
        // A child that is switched off itself was inactive before and stays so, along with its
        // subtree.
        if (child.activeSelf_) child.PropagateActivation(nowActive);
    }
}

void SceneObject::ActivateComponent(Component& c) {
    // Marked before the call, so an activation triggered from within Awake does not run it again.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Tested after Awake, which may itself have disabled the component or deactivated the object.
    if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void SceneObject::DeactivateComponent(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    c.services_ = &scene_.services();
    components_.push_back(std::move(component));
    scene_.Register(&c);
    if (activeInHierarchy()) ActivateComponent(c);
}

void SceneObject::DestroyComponents() {
    for (auto& c : components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        scene_.Unregister(c.get());
    }
    components_.clear();
}

void SceneObject::DestroyChild(SceneObject& child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == &child; });
    if (it == children_.end()) return;
    // Taken out of the list first, so hooks run by its destructor no longer find it among the
    // children.
    std::unique_ptr<SceneObject> doomed = std::move(*it);
    children_.erase(it);
    doomed.reset();
}

}  // namespace platform
