#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 ClosestPoint(const Vec3& p) const;
};

// A trigger volume: a sphere or a box around the object's node (centre offset and size in the
// node's local units, so the node's world scale applies). The component's enabled flag is the
// volume's enabled flag; the object's tag is the volume's tag. While it is enabled on an active
// object it takes part in the overlap test of every fixed step (TriggerWorld), which raises
// OnTriggerEnter / OnTriggerStay / OnTriggerExit on the components of both objects.
class TriggerVolume final : public Component {
public:
    enum class Shape : int { Sphere = 0, Box = 1 };

    Shape shape = Shape::Sphere;
    float radius = 0.5f;  // sphere, local units; the largest axis of the world scale applies
    Vec3 size{1.0f};      // box, local units
    Vec3 center{0.0f};    // offset from the node, local units

    const std::string& tag() const;
    // World bounding box of the volume (for a box, the box of its rotated corners).
    Bounds bounds() const;
    // Point of the world bounding box nearest to p (p itself when inside).
    Vec3 ClosestPointOnBounds(const Vec3& p) const { return bounds().ClosestPoint(p); }
    // Point of the volume itself nearest to p.
    Vec3 ClosestPoint(const Vec3& p) const;

    // World-space shape, as the overlap test sees it, from one world matrix: the centre, the
    // radius (a sphere's, or the box's bounding sphere's), and the box's unit axes and half sizes.
    void WorldShape(Vec3& worldCenter, float& worldRadius, Vec3 axes[3], Vec3& halfExtents) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TriggerWorld;
    unsigned id_ = 0;  // registration id, fresh on each enable; 0 while not registered
};

}  // namespace platform
