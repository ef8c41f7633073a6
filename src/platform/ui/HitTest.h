#pragma once

#include <vector>

#include "platform/core/Types.h"

namespace platform {

class Scene;
class UiElement;

// "Is this canvas point over the interface?" Elements are drawn in hierarchy order (roots in
// order, parents before children, siblings in order), so the last one drawn under the point is the
// one on top. Only elements that take taps count (see UiElement).
class HitTest {
public:
    // The topmost element under the point, or nullptr.
    static UiElement* Raycast(const Scene& scene, Vec2 canvasPoint);
    // Every element under the point, topmost first.
    static std::vector<UiElement*> RaycastAll(const Scene& scene, Vec2 canvasPoint);
    static bool IsOverUi(const Scene& scene, Vec2 canvasPoint) {
        return Raycast(scene, canvasPoint) != nullptr;
    }
};

}  // namespace platform
