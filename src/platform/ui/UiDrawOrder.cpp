#include "platform/ui/UiDrawOrder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"
#include "platform/ui/UiGroupAlpha.h"

namespace platform {

namespace {

UiRect::Box Intersect(const UiRect::Box& a, const UiRect::Box& b) {
    UiRect::Box r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    r.max = glm::max(r.max, r.min);  // empty, not inverted
    return r;
}

struct Walker {
    const std::function<void(const UiDrawItem&)>& visit;

    // The parent's world matrix and scale come down the walk instead of being rebuilt per object;
    // the numbers are the same ones SceneNode computes.
    void Walk(const SceneObject& object, const glm::mat4& parentWorld, Vec3 parentScale, float alpha,
              bool blocks, std::optional<UiRect::Box> clip, int depth) const {
        if (!object.activeSelf()) return;
        const SceneNode& node = object.node();
        glm::mat4 local;
        if (node.localEulerAngles == Vec3(0.0f)) {
            local = glm::scale(glm::translate(glm::mat4(1.0f), node.localPosition), node.localScale);
        } else {
            local = node.LocalMatrix();
        }
        const glm::mat4 world = parentWorld * local;
        const Vec3 scale = parentScale * node.localScale;

        // Both classes are final, so each is told by one comparison of the component's class: a walk
        // meets every object of the scene on every ray, where a dynamic_cast per component and class
        // (or a comparison of type names) was most of its cost.
        const UiRect* rect = nullptr;
        for (const auto& c : object.components()) {
            if (const UiRect* r = c->As<UiRect>()) {
                if (!rect) rect = r;
                continue;
            }
            const UiGroupAlpha* group = c->As<UiGroupAlpha>();
            if (!group || !group->enabled()) continue;
            const float a = std::clamp(group->alpha, 0.0f, 1.0f);
            alpha = group->ignoreParentGroups ? a : alpha * a;
            blocks = group->ignoreParentGroups ? group->blocksRaycasts : (blocks && group->blocksRaycasts);
        }
        if (rect && rect->enabled()) {
            const Vec2 center{world[3].x, world[3].y};
            const Vec2 half =
                Vec2(std::fabs(rect->size.x * scale.x), std::fabs(rect->size.y * scale.y)) * 0.5f;
            UiDrawItem item;
            item.object = &object;
            item.rect = rect;
            item.box = {center - half, center + half};
            item.alpha = alpha;
            item.blocksRaycasts = blocks;
            item.clip = clip;
            item.depth = depth;
            visit(item);
            if (rect->clipChildren) clip = clip ? Intersect(*clip, item.box) : item.box;
        }
        for (const auto& child : object.children())
            Walk(*child, world, scale, alpha, blocks, clip, depth + 1);
    }
};

}  // namespace

namespace {

// The roots that hold any interface, in order, as of a scene's structure epoch: the field and the
// presentation hold thousands of objects and not one rectangle, and a hit test runs every frame a
// finger is down. A root that gains a rectangle gains a component, which changes the epoch.
const std::vector<const SceneObject*>& InterfaceRoots(const Scene& scene) {
    struct Found {
        uint64_t epoch = 0;
        std::vector<const SceneObject*> roots;
    };
    // Each thread runs its own scenes; epochs are unique in the process, so one entry is enough.
    thread_local Found found;
    if (found.epoch != scene.structureEpoch()) {
        found.epoch = scene.structureEpoch();
        found.roots.clear();
        for (const auto& root : scene.roots()) {
            if (root->GetComponentInChildren<UiRect>(true)) found.roots.push_back(root.get());
        }
    }
    return found.roots;
}

}  // namespace

void UiDrawOrder::ForEach(const Scene& scene, const std::function<void(const UiDrawItem&)>& visit) {
    const Walker walker{visit};
    for (const SceneObject* root : InterfaceRoots(scene))
        walker.Walk(*root, glm::mat4(1.0f), Vec3(1.0f), 1.0f, true, std::nullopt, 0);
}

std::vector<UiDrawItem> UiDrawOrder::Collect(const Scene& scene) {
    std::vector<UiDrawItem> items;
    ForEach(scene, [&](const UiDrawItem& item) { items.push_back(item); });
    return items;
}

}  // namespace platform
