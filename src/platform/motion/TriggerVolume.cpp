/*
 * Turns a volume's local values and its node's world matrix into a world-space sphere or oriented
 * box. WorldShape feeds both bounds and ClosestPoint, as well as the overlap test, so all three
 * agree. Enabling joins the trigger world, disabling leaves it.
 */
#include "platform/motion/TriggerVolume.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/SceneObject.h"
#include "platform/motion/TriggerWorld.h"

namespace platform {

Vec3 Bounds::ClosestPoint(const Vec3& p) const {
    return glm::clamp(p, min, max);
}

void TriggerVolume::WorldShape(Vec3& worldCenter, float& worldRadius, Vec3 axes[3], Vec3& halfExtents) const {
    const glm::mat4 m = gameObject().node().WorldMatrix();
    worldCenter = Vec3(m * glm::vec4(center, 1.0f));
    float len[3];
    for (int i = 0; i < 3; ++i) {
        const Vec3 column(m[i]);
        len[i] = glm::length(column);
        // A zero-scaled axis has no direction, so a unit axis stands in and avoids dividing by
        // zero.
        axes[i] = len[i] > 0.0f ? column / len[i]
                                : Vec3(i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f);
        halfExtents[i] = std::abs(size[i]) * 0.5f * len[i];
    }
    worldRadius = shape.value() == Shape::Sphere
                      ? std::abs(radius.value()) * std::max({len[0], len[1], len[2]})
                      : glm::length(halfExtents);
}

Bounds TriggerVolume::bounds() const {
    Vec3 c, axes[3], half;
    float r = 0.0f;
    WorldShape(c, r, axes, half);
    if (shape.value() == Shape::Sphere) return {c - Vec3(r), c + Vec3(r)};
    Vec3 extent(0.0f);
    // A unit cube turned 45 degrees about z reaches 0.5 x 0.707 twice along x, about 0.707.
    for (int i = 0; i < 3; ++i) extent += glm::abs(axes[i]) * half[i];
    return {c - extent, c + extent};
}

Vec3 TriggerVolume::ClosestPoint(const Vec3& p) const {
    Vec3 c, axes[3], half;
    float r = 0.0f;
    WorldShape(c, r, axes, half);
    const Vec3 d = p - c;
    if (shape.value() == Shape::Sphere) {
        const float len = glm::length(d);
        // r is never negative, so a point at the centre returns before the division.
        return len <= r ? p : c + d * (r / len);
    }
    Vec3 q = c;
    for (int i = 0; i < 3; ++i) q += axes[i] * std::clamp(glm::dot(d, axes[i]), -half[i], half[i]);
    return q;
}

void TriggerVolume::NoteWritten() {
    // Null while unregistered; joining has the shape read afresh anyway.
    if (world_) world_->NoteWritten(*this);
}

void TriggerVolume::OnEnable() {
    if (auto* world = services().triggers) world->Register(*this);
}

void TriggerVolume::OnDisable() {
    if (auto* world = services().triggers) world->Unregister(*this);
}

}  // namespace platform
