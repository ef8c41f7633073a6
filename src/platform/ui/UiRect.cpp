/*
 * Converts between the node's space and the canvas, reading the node's transform on each call, so
 * a moved widget needs no refresh here.
 */
#include "platform/ui/UiRect.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

Vec2 UiRect::canvasCenter() const {
    const Vec3 p = gameObject().node().position();
    return {p.x, p.y};
}

Vec2 UiRect::canvasSize() const {
    const Vec3 s = gameObject().node().lossyScale();
    // A mirrored node has a negative scale; without fabs, min would exceed max in canvasBox and
    // Contains could never match.
    return {std::fabs(size.x * s.x), std::fabs(size.y * s.y)};
}

UiRect::Box UiRect::canvasBox() const {
    const Vec2 c = canvasCenter();
    const Vec2 half = canvasSize() * 0.5f;
    return {c - half, c + half};
}

Vec2 UiRect::CanvasToLocal(Vec2 canvasPoint) const {
    const Vec3 p = gameObject().node().InverseTransformPoint(Vec3(canvasPoint.x, canvasPoint.y, 0.0f));
    return {p.x, p.y};
}

Vec2 UiRect::LocalToCanvas(Vec2 localPoint) const {
    const Vec3 p = gameObject().node().TransformPoint(Vec3(localPoint.x, localPoint.y, 0.0f));
    return {p.x, p.y};
}

}  // namespace platform
