#pragma once

#include <cstdint>
#include <cstring>
#include <glm/mat4x4.hpp>

#include "platform/core/Types.h"

namespace platform {

class SceneObject;
class SceneNode;

// One part of a node's local placement: reads as the Vec3 it holds, and every assignment through
// it tells the node, so a system that keeps what it derived from a placement learns of the change
// without reading every node again (the trigger step, where most volumes stand still). Write the
// whole vector (or use += and the like); a reference to the plain Vec3 inside would write past it.
class Placement : public Vec3 {
public:
    Placement(SceneNode& node, const Vec3& value) : Vec3(value), node_(node) {}
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement& other) { return *this = static_cast<const Vec3&>(other); }
    Placement& operator=(const Vec3& value);
    Placement& operator+=(const Vec3& v) { return *this = Vec3(*this) + v; }
    Placement& operator-=(const Vec3& v) { return *this = Vec3(*this) - v; }
    Placement& operator*=(const Vec3& v) { return *this = Vec3(*this) * v; }
    Placement& operator*=(float k) { return *this = Vec3(*this) * k; }
    Placement& SetX(float v) { return *this = Vec3(v, y, z); }
    Placement& SetY(float v) { return *this = Vec3(x, v, z); }
    Placement& SetZ(float v) { return *this = Vec3(x, y, v); }
    const Vec3& value() const { return *this; }

private:
    SceneNode& node_;
};

// Placement of an object relative to its parent. Euler angles are degrees, applied Z, then X, then Y
// (the usual engine order), so a yaw of 90 turns +Z toward +X.
class SceneNode {
public:
    explicit SceneNode(SceneObject& owner) : owner_(owner) {}
    SceneObject& gameObject() const { return owner_; }

    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    Placement localPosition{*this, Vec3(0.0f)};
    Placement localEulerAngles{*this, Vec3(0.0f)};
    Placement localScale{*this, Vec3(1.0f)};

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

    // Asks that from now on every write to this node's placement is noted by its scene
    // (Scene::writtenNodes), for a system that derives something from this node's world
    // matrix. It stays asked for the node's life.
    void CountWrites() const { countWrites_ = true; }

private:
    friend class Placement;
    void NoteWritten();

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
    mutable bool countWrites_ = false;
    uint64_t listedIn_ = 0;  // the scene's list of written nodes this one last joined
    mutable WorldCache cache_;
};

inline Placement& Placement::operator=(const Vec3& value) {
    // Bit for bit, as the world matrix's cache compares: writing back the same value every frame
    // (a follower at the end of its path) is no move.
    if (std::memcmp(static_cast<const Vec3*>(this), &value, sizeof(Vec3)) == 0) return *this;
    Vec3::operator=(value);
    node_.NoteWritten();
    return *this;
}

}  // namespace platform
