#include "platform/Scene.h"

#include <algorithm>

namespace platform {

Scene::Scene(Services services) : services_(services) {}

Scene::~Scene() {
    tearingDown_ = true;
    // Newest roots first: later objects were built on top of earlier ones.
    while (!roots_.empty()) roots_.pop_back();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name), parent);
    SceneObject& ref = *object;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    return ref;
}

void Scene::DestroyObject(SceneObject& object) {
    if (object.parent()) {
        object.parent()->DestroyChild(object);
        return;
    }
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == roots_.end()) return;
    std::unique_ptr<SceneObject> doomed = std::move(*it);
    roots_.erase(it);
}

SceneObject* Scene::Find(const std::string& name) const {
    for (const auto& root : roots_) {
        if (root->name() == name) return root.get();
        if (auto* found = root->FindChild(name)) return found;
    }
    return nullptr;
}

void Scene::Register(Component* c) { components_.push_back(c); }

void Scene::Unregister(Component* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it == components_.end()) return;
    if (walking_ > 0 || tearingDown_) {
        *it = nullptr;
    } else {
        components_.erase(it);
    }
}

void Scene::Compact() {
    if (walking_ > 0) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
}

template <typename Fn>
void Scene::ForEachActive(Fn fn) {
    ++walking_;
    const size_t count = components_.size();
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->isActiveAndEnabled()) fn(*c);
    }
    --walking_;
    Compact();
}

void Scene::RunStarts() {
    ForEachActive([](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.Start();
        }
    });
}

void Scene::RunUpdate() {
    ForEachActive([](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.Start();
        }
        c.Update();
    });
}

void Scene::RunFixedUpdate() {
    ForEachActive([](Component& c) {
        if (c.started_) c.FixedUpdate();
    });
}

void Scene::RunLateUpdate() {
    ForEachActive([](Component& c) {
        if (c.started_) c.LateUpdate();
    });
}

size_t Scene::ComponentCount() const {
    return static_cast<size_t>(std::count_if(components_.begin(), components_.end(), [](auto* c) { return c; }));
}

}  // namespace platform
