/*
 * Keeps the node's recent positions newest first, so expired points leave from the back while new
 * ones enter at the front.
 */
#include "platform/graphics/TrailView.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

void TrailView::Advance(float dt) {
    for (auto& p : points_) p.age += dt;
    while (!points_.empty() && points_.back().age > time) points_.pop_back();
    // Tested after the ageing, so a trail that stops emitting still fades out.
    if (!emitting) return;
    const Vec3 here = gameObject().node().position();
    if (points_.empty() || glm::length(here - points_.front().position) >= minVertexDistance) {
        points_.insert(points_.begin(), Point{here, 0.0f});
    }
}

void TrailView::ReservePoints() {
    // The default half second gives 60 frames and room for 62 points; the clamp limits the reserve
    // to 1202.
    const float frames = std::clamp(time, 0.0f, 10.0f) * 120.0f;
    points_.reserve(static_cast<size_t>(frames) + 2);
}

void TrailView::LateUpdate() {
    const Time* t = services().time;
    Advance(t ? t->deltaTime() : 0.0f);
}

}  // namespace platform
