#include "platform/ui/HitTest.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiElement.h"

namespace platform {

namespace {
// Every raycast target under the point, in draw order (bottom first).
template <typename OnHit>
void ForEachHit(const Scene& scene, Vec2 canvasPoint, OnHit&& onHit) {
    UiDrawOrder::ForEach(scene, [&](const UiDrawItem& item) {
        if (!item.blocksRaycasts || !item.box.Contains(canvasPoint)) return;
        if (item.clip && !item.clip->Contains(canvasPoint)) return;
        for (const auto& c : item.object->components()) {
            auto* element = dynamic_cast<UiElement*>(c.get());
            if (element && element->enabled() && element->raycastTarget) onHit(element);
        }
    });
}
}  // namespace

std::vector<UiElement*> HitTest::RaycastAll(const Scene& scene, Vec2 canvasPoint) {
    std::vector<UiElement*> hits;
    ForEachHit(scene, canvasPoint, [&](UiElement* element) { hits.push_back(element); });
    // Drawn last is on top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

UiElement* HitTest::Raycast(const Scene& scene, Vec2 canvasPoint) {
    // The top one is the last drawn: kept as the walk goes, with no list to build for every touch
    // that moves.
    UiElement* top = nullptr;
    ForEachHit(scene, canvasPoint, [&](UiElement* element) { top = element; });
    return top;
}

}  // namespace platform
