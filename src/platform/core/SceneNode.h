#pragma once

#include <cstdint>
#include <cstring>
#include <glm/mat4x4.hpp>
#include <memory>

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

    // Asks that from now on every write to this node's placement is noted by its scene
    // (Scene::writtenNodes), for a system that derives something from this node's world
    // matrix. It stays asked for the node's life.
    void CountWrites() const { countWrites_ = true; }
    // Asks that from now on every write to this node's placement changes its scene's
    // Scene::watchedWrites. It stays asked for the node's life.
    void WatchWrites() const { watchWrites_ = true; }

private:
    friend class Placement;
    friend class SceneObject;
    void NoteWritten();
    // What was worked out for this node and everything below it no longer holds: after a write
    // to its placement or a change of its parent.
    void MarkStale();

    // What was last worked out from the placements of this node and those above it, kept until
    // one of them is written or this node moves to another parent: most of a scene stands still,
    // and a deep chain is otherwise multiplied out again on every ask. Each part is worked out on
    // the first ask and only after the parts above it that it needs, so whatever a node holds, its
    // parent holds something too: marking a subtree stale stops at a node that holds nothing.
    static constexpr unsigned char kWorld = 1, kPosition = 2, kScale = 4, kInverse = 8;
    struct WorldCache {
        // First, so that a position asked of a still node is one cache line's read.
        unsigned char known = 0;  // which of the parts hold
        Vec3 position{0.0f};
        Vec3 lossyScale{1.0f};
        uint64_t stamp = 0;
        glm::mat4 world{1.0f};
        std::unique_ptr<glm::mat4> inverse;  // made on the first ask: few nodes are asked for it
    };
    const WorldCache& CachedWorld() const { return (cache_.known & kWorld) ? cache_ : Refresh(); }
    const WorldCache& Refresh() const;

    SceneObject& owner_;
    mutable bool countWrites_ = false;
    mutable bool watchWrites_ = false;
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
