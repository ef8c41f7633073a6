#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>

#include "platform/core/Types.h"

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

    // A number that changes whenever the world matrix does (never 0), so a caller can keep what it
    // derived from the matrix for as long as the number stays.
    uint64_t WorldStamp() const { return CachedWorld().stamp; }

    // While one is alive, the caller promises that no placement anywhere changes: each node's
    // matrix is checked against its chain once, and later asks return it at once. The trigger
    // step reads every volume's matrix this way, where most volumes share most of their parents.
    class StillScope {
    public:
        StillScope();
        ~StillScope();
        StillScope(const StillScope&) = delete;
        StillScope& operator=(const StillScope&) = delete;

    private:
        uint64_t outer_;
    };

private:
    // The world matrix as last worked out, with what it was worked out from: the local placement
    // and the parent's matrix (known by the parent node and the number it gave that matrix). While
    // none of them has changed the matrix is handed back as it is: most of a scene stands still
    // between fixed steps, and a deep chain is otherwise multiplied out again on every call.
    struct WorldCache {
        glm::mat4 world{1.0f};
        Vec3 position{0.0f}, eulerAngles{0.0f}, scale{0.0f};
        const SceneNode* parent = nullptr;
        uint64_t parentStamp = 0;
        uint64_t stamp = 0;      // 0: nothing worked out yet
        uint64_t checkedIn = 0;  // the StillScope this was last checked in
    };
    const WorldCache& CachedWorld() const;

    SceneObject& owner_;
    mutable WorldCache cache_;
};

}  // namespace platform
