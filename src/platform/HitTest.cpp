#include "platform/HitTest.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/UiElement.h"
#include "platform/UiGroupAlpha.h"
#include "platform/UiRect.h"

namespace platform {

namespace {

// Collects hits bottom-first. `blocking` is what the groups above this object say.
void Collect(const SceneObject& object, Vec2 point, bool blocking, std::vector<UiElement*>& hits) {
    if (!object.activeSelf()) return;
    const UiRect* rect = object.GetComponent<UiRect>();
    const bool inside = rect && rect->enabled() && rect->Contains(point);
    if (rect && rect->enabled() && rect->clipChildren && !inside) return;

    for (const auto& c : object.components()) {
        auto* group = dynamic_cast<const UiGroupAlpha*>(c.get());
        if (!group || !group->enabled()) continue;
        blocking = group->ignoreParentGroups ? group->blocksRaycasts : (blocking && group->blocksRaycasts);
    }
    if (inside && blocking) {
        for (const auto& c : object.components()) {
            auto* element = dynamic_cast<UiElement*>(c.get());
            if (element && element->enabled() && element->raycastTarget) hits.push_back(element);
        }
    }
    for (const auto& child : object.children()) Collect(*child, point, blocking, hits);
}

}  // namespace

std::vector<UiElement*> HitTest::RaycastAll(const Scene& scene, Vec2 canvasPoint) {
    std::vector<UiElement*> hits;
    for (const auto& root : scene.roots()) Collect(*root, canvasPoint, true, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

UiElement* HitTest::Raycast(const Scene& scene, Vec2 canvasPoint) {
    const auto hits = RaycastAll(scene, canvasPoint);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace platform
