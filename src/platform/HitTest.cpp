/*
 * Finds the UI elements under a canvas point, topmost first, by testing the items in draw order
 * and then reversing the hits. Raycast takes the first of that list, or null when it is empty.
 */
#include "platform/HitTest.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/UiDrawOrder.h"
#include "platform/UiElement.h"

namespace platform {

std::vector<UiElement*> HitTest::RaycastAll(const Scene& scene, Vec2 canvasPoint) {
    std::vector<UiElement*> hits;
    UiDrawOrder::ForEach(scene, [&](const UiDrawItem& item) {
        if (!item.blocksRaycasts || !item.box.Contains(canvasPoint)) return;
        if (item.clip && !item.clip->Contains(canvasPoint)) return;
        // One item can yield several hits; after the reversal, an object's later components come
        // before its earlier ones.
        for (const auto& c : item.object->components()) {
            auto* element = dynamic_cast<UiElement*>(c.get());
            if (element && element->enabled() && element->raycastTarget) hits.push_back(element);
        }
    });
    // Drawn last is on top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

UiElement* HitTest::Raycast(const Scene& scene, Vec2 canvasPoint) {
    const auto hits = RaycastAll(scene, canvasPoint);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace platform
