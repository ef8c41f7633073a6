#include "platform/core/SceneNode.h"

#include <atomic>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

glm::mat4 SceneNode::LocalMatrix() const {
    // T * R * S built column by column: the same numbers as the full products, at a fraction of
    // the cost (this runs for every node of every trigger volume at every fixed step).
    glm::mat4 m(1.0f);
    if (localEulerAngles != Vec3(0.0f)) {
        const Vec3 r = glm::radians(localEulerAngles.value());
        // Z first, then X, then Y: M = Ry * Rx * Rz.
        m = glm::eulerAngleY(r.y) * glm::eulerAngleX(r.x) * glm::eulerAngleZ(r.z);
    }
    m[0] *= localScale.x;
    m[1] *= localScale.y;
    m[2] *= localScale.z;
    m[3] = glm::vec4(localPosition, 1.0f);
    return m;
}

namespace {

// Stamps are unique across all nodes, so a node that takes the place (and address) of a destroyed
// parent can never be mistaken for it.
std::atomic<uint64_t> nextStamp{1};

// The StillScope open on this thread (0: none); numbered from the same counter so a number is never
// reused.
thread_local uint64_t stillScope = 0;

// Bit for bit, so even a change of the sign of a zero counts.
bool Same(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

}  // namespace

SceneNode::StillScope::StillScope() : outer_(stillScope) {
    stillScope = nextStamp.fetch_add(1, std::memory_order_relaxed);
}

SceneNode::StillScope::~StillScope() {
    stillScope = outer_;
}

const SceneNode::WorldCache& SceneNode::CachedWorld() const {
    if (stillScope != 0 && cache_.checkedIn == stillScope) return cache_;
    const SceneObject* parentObject = owner_.parent();
    const WorldCache* parent = parentObject ? &parentObject->node().CachedWorld() : nullptr;
    const SceneNode* parentNode = parentObject ? &parentObject->node() : nullptr;
    const uint64_t parentStamp = parent ? parent->stamp : 0;
    if (cache_.stamp != 0 && cache_.parent == parentNode && cache_.parentStamp == parentStamp &&
        Same(cache_.position, localPosition) && Same(cache_.eulerAngles, localEulerAngles) &&
        Same(cache_.scale, localScale)) {
        cache_.checkedIn = stillScope;
        return cache_;
    }
    cache_.world = parent ? parent->world * LocalMatrix() : LocalMatrix();
    cache_.position = localPosition;
    cache_.eulerAngles = localEulerAngles;
    cache_.scale = localScale;
    cache_.parent = parentNode;
    cache_.parentStamp = parentStamp;
    cache_.stamp = nextStamp.fetch_add(1, std::memory_order_relaxed);
    cache_.checkedIn = stillScope;
    return cache_;
}

void SceneNode::NoteWritten() {
    if (countWrites_) owner_.scene().NotePlacementWrite(*this, listedIn_);
}

glm::mat4 SceneNode::WorldMatrix() const {
    return CachedWorld().world;
}

Vec3 SceneNode::position() const {
    const SceneObject* parent = owner_.parent();
    if (!parent) return localPosition;
    return parent->node().TransformPoint(localPosition);
}

void SceneNode::SetPosition(const Vec3& world) {
    const SceneObject* parent = owner_.parent();
    localPosition = parent ? parent->node().InverseTransformPoint(world) : world;
}

Vec3 SceneNode::lossyScale() const {
    const SceneObject* parent = owner_.parent();
    if (!parent) return localScale;
    return parent->node().lossyScale() * localScale;
}

Vec3 SceneNode::forward() const {
    const glm::mat4 m = WorldMatrix();
    const Vec3 f(m[2]);
    const float len = glm::length(f);
    return len > 0.0f ? f / len : Vec3(0.0f, 0.0f, 1.0f);
}

Vec3 SceneNode::TransformPoint(const Vec3& local) const {
    return Vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

Vec3 SceneNode::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

}  // namespace platform
