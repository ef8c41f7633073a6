#pragma once

#include <glm/mat4x4.hpp>

#include "platform/Types.h"

namespace platform {

class SceneObject;

// Placement of an object relative to its parent. Euler angles are degrees, applied Z, then X, then Y
// (the usual engine order), so a yaw of 90 turns +Z toward +X.
class SceneNode {
public:
    explicit SceneNode(SceneObject& owner) : owner_(owner) {}
    SceneObject& gameObject() const { return owner_; }

    Vec3 localPosition{0.0f};
    Vec3 localEulerAngles{0.0f};
    Vec3 localScale{1.0f};

    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;

    Vec3 position() const;  // world position
    void SetPosition(const Vec3& world);
    Vec3 lossyScale() const;
    // Direction of the node's +Z in world space.
    Vec3 forward() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

private:
    SceneObject& owner_;
};

}  // namespace platform
