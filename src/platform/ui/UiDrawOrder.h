#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/UiRect.h"

namespace platform {

class Scene;
class SceneObject;

// The interface in the order it is drawn: every active object with a UiRect, roots in order,
// parents before children, siblings in order (the hit test uses the same order, so what is drawn on
// top is what takes the tap: HitTest walks this very list). The renderer draws each item's widgets
// (UiImage, UiText, stick, ...) from their state; it never changes them.
struct UiDrawItem {
    const SceneObject* object = nullptr;
    const UiRect* rect = nullptr;
    UiRect::Box box;                  // canvas rectangle
    float alpha = 1.0f;               // product of the groups above, 0..1
    bool blocksRaycasts = true;       // whether the groups above let this object take taps
    std::optional<UiRect::Box> clip;  // where drawing is allowed, when a parent clips
    int depth = 0;                    // nesting below the root, for debugging views
};

class UiDrawOrder {
public:
    static void ForEach(const Scene& scene, const std::function<void(const UiDrawItem&)>& visit);
    static std::vector<UiDrawItem> Collect(const Scene& scene);
};

}  // namespace platform
