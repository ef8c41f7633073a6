#include "platform/core/SceneNode.h"

#include <atomic>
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
// one can never be mistaken for it. Each thread takes them in blocks: every worker runs a scene of
// its own, and one shared counter touched at every refresh would pass its cache line between them.
std::atomic<uint64_t> nextStampBlock{1};
constexpr uint64_t kStampBlock = uint64_t{1} << 20;

uint64_t NextStamp() {
    thread_local uint64_t next = 0, end = 0;
    if (next == end) {
        next = nextStampBlock.fetch_add(kStampBlock, std::memory_order_relaxed);
        end = next + kStampBlock;
    }
    return next++;
}

}  // namespace

const SceneNode::WorldCache& SceneNode::Refresh() const {
    const SceneObject* parent = owner_.parent();
    cache_.world = parent ? parent->node().CachedWorld().world * LocalMatrix() : LocalMatrix();
    cache_.stamp = NextStamp();
    cache_.known |= kWorld;
    return cache_;
}

void SceneNode::MarkStale() {
    if (cache_.known == 0) return;
    cache_.known = 0;
    // A child may be on its way out (this node's object tearing its children down).
    for (const auto& child : owner_.children()) {
        if (child) child->node().MarkStale();
    }
}

void SceneNode::NoteWritten() {
    MarkStale();
    if (countWrites_) owner_.scene().NotePlacementWrite(*this, listedIn_);
    if (watchWrites_) ++owner_.scene().watchedWrites_;
}

glm::mat4 SceneNode::WorldMatrix() const {
    return CachedWorld().world;
}

Vec3 SceneNode::position() const {
    if ((cache_.known & kPosition) == 0) {
        const SceneObject* parent = owner_.parent();
        cache_.position = parent ? parent->node().TransformPoint(localPosition) : localPosition.value();
        cache_.known |= kPosition;
    }
    return cache_.position;
}

void SceneNode::SetPosition(const Vec3& world) {
    const SceneObject* parent = owner_.parent();
    localPosition = parent ? parent->node().InverseTransformPoint(world) : world;
}

Vec3 SceneNode::lossyScale() const {
    if ((cache_.known & kScale) == 0) {
        // A root keeps its own too, so that its children's are marked stale when it is written.
        const SceneObject* parent = owner_.parent();
        cache_.lossyScale = parent ? parent->node().lossyScale() * localScale : localScale.value();
        cache_.known |= kScale;
    }
    return cache_.lossyScale;
}

Vec3 SceneNode::forward() const {
    const Vec3 f(CachedWorld().world[2]);
    const float len = glm::length(f);
    return len > 0.0f ? f / len : Vec3(0.0f, 0.0f, 1.0f);
}

Vec3 SceneNode::TransformPoint(const Vec3& local) const {
    return Vec3(CachedWorld().world * glm::vec4(local, 1.0f));
}

Vec3 SceneNode::InverseTransformPoint(const Vec3& world) const {
    const glm::mat4& matrix = CachedWorld().world;
    if ((cache_.known & kInverse) == 0) {
        if (!cache_.inverse) cache_.inverse = std::make_unique<glm::mat4>();
        *cache_.inverse = glm::inverse(matrix);
        cache_.known |= kInverse;
    }
    return Vec3(*cache_.inverse * glm::vec4(world, 1.0f));
}

}  // namespace platform
