#include "platform/motion/PathFollower.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
// Float sums of frame times land a hair off round holds (0.05 - 5 x 0.01 is not quite 0).
constexpr float kHoldSlack = 1e-6f;

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

void PathFollower::SetPath(BezierPath path, float distance) {
    path_ = std::move(path);
    ++pathVersion_;
    distanceTravelled = distance;
    direction_ = 1.0f;
}

void PathFollower::SetPathThrough(const std::vector<const SceneNode*>& nodes, float distance) {
    path_.SetThrough(nodes);
    ++pathVersion_;
    distanceTravelled = distance;
    direction_ = 1.0f;
}

void PathFollower::Snap() {
    if (path_.empty()) return;
    SceneNode& node = gameObject().node();
    const SceneObject* parentObject = gameObject().parent();
    const uint64_t parentStamp = parentObject ? parentObject->node().WorldStamp() : 0;
    // Standing on the same curve under the same parent, the placement worked out is the last one:
    // it is written again (a write of the same value is no move) in case another hand moved the node.
    if (snapped_ && snappedPath_ == pathVersion_ && snappedParent_ == parentObject &&
        snappedParentStamp_ == parentStamp && SameBits(snappedDistance_, distanceTravelled) &&
        SameBits(snappedDirection_, direction_)) {
        node.localPosition = snappedPosition_;
        node.localEulerAngles = snappedEulerAngles_;
        return;
    }
    Place(node);
    snapped_ = true;
    snappedPath_ = pathVersion_;
    snappedParent_ = parentObject;
    snappedParentStamp_ = parentStamp;
    snappedDistance_ = distanceTravelled;
    snappedDirection_ = direction_;
    snappedPosition_ = node.localPosition;
    snappedEulerAngles_ = node.localEulerAngles;
}

void PathFollower::Place(SceneNode& node) {
    node.SetPosition(path_.PositionAt(distanceTravelled));
    Vec3 f = path_.TangentAt(distanceTravelled) * direction_;
    if (const SceneObject* parent = gameObject().parent()) {
        // The direction in the parent's space, so a turned parent does not double the turn.
        const Vec3 local = glm::inverse(glm::mat3(parent->node().WorldMatrix())) * f;
        const float len = glm::length(local);
        if (len > 1e-6f) f = local / len;
    }
    // forward of (pitch x, yaw y) in the node convention is (cos x sin y, -sin x, cos x cos y).
    node.localEulerAngles = {glm::degrees(-std::asin(std::clamp(f.y, -1.0f, 1.0f))),
                             glm::degrees(std::atan2(f.x, f.z)), 0.0f};
}

void PathFollower::Update() {
    const Time* time = services().time;
    const float dt = time ? time->deltaTime() : 0.0f;
    if (speed == 0.0f) {
        holdLeft_ = stopHoldTime - dt;
    } else if (holdLeft_ > 0.0f) {
        holdLeft_ -= dt;
        if (holdLeft_ <= kHoldSlack) holdLeft_ = 0.0f;
    }
    if (speed != 0.0f && holdLeft_ <= 0.0f) Advance(speed * dt);
    // Standing still still follows the curve: a rebuilt track turns the object onto the new one.
    Snap();
}

void PathFollower::Advance(float delta) {
    if (path_.empty()) return;
    const float length = path_.length();
    distanceTravelled += delta * direction_;
    switch (endOfPath) {
        case EndOfPath::Stop:
            distanceTravelled = std::clamp(distanceTravelled, 0.0f, length);
            break;
        case EndOfPath::Loop:
            if (length > 0.0f) {
                distanceTravelled = std::fmod(distanceTravelled, length);
                if (distanceTravelled < 0.0f) distanceTravelled += length;
            }
            break;
        case EndOfPath::Reverse:
            if (length > 0.0f) {
                if (distanceTravelled > length) {
                    distanceTravelled = 2.0f * length - distanceTravelled;
                    direction_ = -direction_;
                } else if (distanceTravelled < 0.0f) {
                    distanceTravelled = -distanceTravelled;
                    direction_ = -direction_;
                }
                distanceTravelled = std::clamp(distanceTravelled, 0.0f, length);
            }
            break;
    }
}

}  // namespace platform
