#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/Services.h"

namespace platform {

// The root of the object tree and the registry the frame loop walks. Components are called in the
// order they were added, which is the order the composition root builds them.
class Scene {
public:
    explicit Scene(Services services = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Services& services() { return services_; }
    const Services& services() const { return services_; }

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    void DestroyObject(SceneObject& object);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // First object with this name anywhere in the tree, active or not; nullptr if none.
    SceneObject* Find(const std::string& name) const;

    // Frame phases, called by the frame loop in this order. Each walks the components that are
    // active and enabled when it reaches them; components added during a phase join the next one.
    void RunStarts();
    void RunUpdate();
    void RunFixedUpdate();
    void RunLateUpdate();

    size_t ComponentCount() const;

private:
    friend class SceneObject;
    void Register(Component* c);
    void Unregister(Component* c);
    void Compact();
    template <typename Fn>
    void ForEachActive(Fn fn);

    Services services_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;  // null where one was removed mid-walk
    int walking_ = 0;
    bool tearingDown_ = false;
};

}  // namespace platform
