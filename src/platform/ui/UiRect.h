#pragma once

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {

// Where an interface element sits on the 1080 x 1920 reference canvas (origin bottom-left, y up,
// the same space as touch positions). The centre is the object's world position from its scene
// node, so moving a widget is moving its node, and parents carry their children along; the size is
// in canvas pixels and follows the node's scale. A canvas root at (540, 960) lets children be laid
// out from the screen's centre.
class UiRect final : public Component {
public:
    struct Box {
        Vec2 min{0.0f};
        Vec2 max{0.0f};
        bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
        // Touching edges do not count: two boxes side by side do not overlap.
        bool Overlaps(const Box& o) const {
            return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
        }
        Vec2 center() const { return (min + max) * 0.5f; }
        Vec2 size() const { return max - min; }
    };

    UiRect() = default;
    explicit UiRect(Vec2 size) : size(size) {}

    Vec2 size{100.0f, 100.0f};
    // Children are neither drawn nor hit outside this rectangle (a pager's viewport, a list).
    bool clipChildren = false;

    Vec2 canvasCenter() const;
    Vec2 canvasSize() const;
    Box canvasBox() const;
    bool Contains(Vec2 canvasPoint) const { return canvasBox().Contains(canvasPoint); }
    // A canvas point in the rectangle's own local space (origin at its centre, before its scale),
    // the space its children's local positions are given in; and back.
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;
    Vec2 LocalToCanvas(Vec2 localPoint) const;
};

}  // namespace platform
