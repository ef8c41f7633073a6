#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneNode.h"

namespace platform {

class Scene;

// An object of the scene: a name, a tag, an active flag, a placement, components and children.
// A parent owns its children; the scene owns the roots.
class SceneObject {
public:
    SceneObject(Scene& scene, std::string name, SceneObject* parent);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    // A new name is a new structure: what was found by name may be found elsewhere now.
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    SceneNode& node() { return node_; }
    const SceneNode& node() const { return node_; }
    Scene& scene() const { return scene_; }
    // Expires when the object is destroyed, so deferred work (tweens, loads) can check its target.
    std::weak_ptr<const void> lifetime() const { return alive_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject& CreateChild(std::string name);
    // Moves this object under another parent (nullptr: make it a root), keeping its local placement.
    void SetParent(SceneObject* newParent);
    // The first child with this name, searched depth-first; nullptr if none.
    SceneObject* FindChild(const std::string& name) const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeCache_; }
    void SetActive(bool active);
    // Asks that from now on every change of this object's activity in the hierarchy changes its
    // scene's Scene::standingCount. It stays asked for the object's life.
    void WatchActivity() const { watchActivity_ = true; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T& ref = *component;
        ref.Component::class_ = &kComponentClass<T>;
        Attach(std::move(component));
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = c->template As<T>()) return t;
        }
        return nullptr;
    }

    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_) {
            if (auto* t = c->template As<T>()) out.push_back(t);
        }
        for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Removes a child (and its subtree) from the scene: disables and destroys its components first.
    void DestroyChild(SceneObject& child);

private:
    friend class Scene;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    // Runs Awake/OnEnable or OnDisable on this subtree after its hierarchy activity changed.
    void PropagateActivation(bool nowActive);
    // Works activeCache_ out again for this subtree after its own activity or its parent changed.
    void RefreshActivity();
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void DestroyComponents();

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    SceneObject* parent_;
    SceneNode node_;
    bool activeSelf_ = true;
    // Active in the hierarchy: kept up to date whenever this object's or an ancestor's own activity
    // or parent changes, before any hook hears of the change.
    bool activeCache_ = true;
    mutable bool watchActivity_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
};

}  // namespace platform
