/*
 * Walks the active scene objects depth first, parents before children and siblings in their stored
 * order, and reports each enabled rect. Alpha, clip and depth are passed by value, so what an
 * object changes reaches its descendants but not its siblings. Objects without a rect still pass
 * them on.
 */
#include "platform/UiDrawOrder.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/UiGroupAlpha.h"

namespace platform {

namespace {

UiRect::Box Intersect(const UiRect::Box& a, const UiRect::Box& b) {
    UiRect::Box r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    r.max = glm::max(r.max, r.min);  // empty, not inverted
    return r;
}

void Walk(const SceneObject& object, float alpha, std::optional<UiRect::Box> clip, int depth,
          const std::function<void(const UiDrawItem&)>& visit) {
    if (!object.activeSelf()) return;
    for (const auto& c : object.components()) {
        auto* group = dynamic_cast<const UiGroupAlpha*>(c.get());
        if (!group || !group->enabled()) continue;
        const float a = std::clamp(group->alpha, 0.0f, 1.0f);
        // Under a group of 0.5, an alpha of 0.4 gives 0.2, or 0.4 with ignoreParentGroups.
        alpha = group->ignoreParentGroups ? a : alpha * a;
    }
    const UiRect* rect = object.GetComponent<UiRect>();
    if (rect && rect->enabled()) {
        UiDrawItem item;
        item.object = &object;
        item.rect = rect;
        item.box = rect->canvasBox();
        item.alpha = alpha;
        item.clip = clip;
        item.depth = depth;
        visit(item);
        // Set after the visit, so a rect clips its descendants but not itself.
        if (rect->clipChildren) clip = clip ? Intersect(*clip, item.box) : item.box;
    }
    for (const auto& child : object.children()) Walk(*child, alpha, clip, depth + 1, visit);
}

}  // namespace

void UiDrawOrder::ForEach(const Scene& scene, const std::function<void(const UiDrawItem&)>& visit) {
    for (const auto& root : scene.roots()) Walk(*root, 1.0f, std::nullopt, 0, visit);
}

// The items hold raw pointers into the scene, so use them before objects are destroyed.
std::vector<UiDrawItem> UiDrawOrder::Collect(const Scene& scene) {
    std::vector<UiDrawItem> items;
    ForEach(scene, [&](const UiDrawItem& item) { items.push_back(item); });
    return items;
}

}  // namespace platform
