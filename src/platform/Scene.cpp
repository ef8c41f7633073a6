/*
 * Owns the object tree and runs the frame phases over a flat list of components, each with a byte
 * of flags at the same index. Components know their slot in that list, so removal and activity
 * changes need no search. A removal during a walk leaves a null, and Compact closes the gaps once
 * the outermost walk ends.
 */
#include "platform/Scene.h"

#include <algorithm>

namespace platform {

Scene::Scene(Services services) : services_(services) {}

Scene::~Scene() {
    // Makes Unregister leave nulls instead of shifting the list and renumbering the slots for
    // every component destroyed.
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
    // Taken out of roots_ before it dies, so code run by its destruction no longer finds it there.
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

void Scene::Register(Component* c) {
    ++structureEpoch_;
    c->slot_ = components_.size();
    components_.push_back(c);
    walkFlags_.push_back(c->isActiveAndEnabled() ? 0 : kDormant);
}

void Scene::Unregister(Component* c) {
    ++structureEpoch_;
    const size_t i = c->slot_;
    // A slot that does not hold this component means it is not registered here, so nothing is
    // removed.
    if (i >= components_.size() || components_[i] != c) return;
    // Erasing during a walk would shift later components down under the running index, and the
    // next one would be skipped.
    if (walking_ > 0 || tearingDown_) {
        components_[i] = nullptr;
        walkFlags_[i] = kDormant;
        holes_ = true;
    } else {
        walkFlags_.erase(walkFlags_.begin() + static_cast<std::ptrdiff_t>(i));
        components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
        for (size_t j = i; j < components_.size(); ++j) {
            if (components_[j]) components_[j]->slot_ = j;
        }
    }
}

// Must run whenever a component's active or enabled state changes: the walk trusts the dormant
// flag and does not ask the component again.
void Scene::NoteActivity(const Component& c) {
    const size_t i = c.slot_;
    if (i >= components_.size() || components_[i] != &c) return;
    if (c.isActiveAndEnabled()) {
        walkFlags_[i] &= static_cast<unsigned char>(~kDormant);
    } else {
        walkFlags_[i] |= kDormant;
    }
}

void Scene::Compact() {
    // An outer walk still relies on its indices, so a nested one must not move anything.
    if (walking_ > 0 || !holes_) return;
    holes_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!components_[i]) continue;
        // Pointer, flags and slot move together. With A, null, C, the last moves from slot 2 to
        // slot 1.
        components_[i]->slot_ = kept;
        components_[kept] = components_[i];
        walkFlags_[kept] = walkFlags_[i];
        ++kept;
    }
    components_.resize(kept);
    walkFlags_.resize(kept);
}

// Calls fn on every component active and enabled when the walk reaches it, except those whose
// flags already hold all of `skipWhen` (started and with this phase empty: calling them would do
// nothing). After each call the component's learnt flags are kept beside it.
template <typename Fn>
void Scene::ForEachActive(unsigned char skipWhen, Fn fn) {
    ++walking_;
    // Fixed at the start, so components added during the walk wait for the next one.
    const size_t count = components_.size();
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        const unsigned char flags = walkFlags_[i];
        if ((flags & kDormant) != 0) continue;
        // All the bits must be set: a component with an empty phase that has not started yet is
        // still called, so that it can start.
        if (skipWhen != 0 && (flags & skipWhen) == skipWhen) continue;
        Component* c = components_[i];
        if (!c) continue;
        fn(*c);
        // The call may have destroyed the component (its slot is then null).
        if (components_[i] == c) {
            // Added to the stored byte, not to the copy read earlier, so a dormant flag set during
            // the call survives.
            walkFlags_[i] |= static_cast<unsigned char>((c->started_ ? kStarted : 0) | c->emptyPhases_);
        }
    }
    --walking_;
    Compact();
}

void Scene::RunStarts() {
    ForEachActive(kStarted, [](Component& c) {
        if (!c.started_) {
            // Set before the call, so a walk begun inside Start does not start the component
            // twice.
            c.started_ = true;
            c.Start();
        }
    });
}

void Scene::RunUpdate() {
    ForEachActive(kStarted | Component::kEmptyUpdate, [](Component& c) {
        // Catches components added or enabled since RunStarts, so Start comes before the first
        // Update.
        if (!c.started_) {
            c.started_ = true;
            c.Start();
        }
        c.Update();
    });
}

void Scene::RunFixedUpdate() {
    ForEachActive(kStarted | Component::kEmptyFixedUpdate, [](Component& c) {
        // A component added during Update has not started yet and sits out this phase until a
        // later start.
        if (c.started_) c.FixedUpdate();
    });
}

void Scene::RunLateUpdate() {
    ForEachActive(kStarted | Component::kEmptyLateUpdate, [](Component& c) {
        if (c.started_) c.LateUpdate();
    });
}

size_t Scene::ComponentCount() const {
    return static_cast<size_t>(
        std::count_if(components_.begin(), components_.end(), [](auto* c) { return c; }));
}

}  // namespace platform
