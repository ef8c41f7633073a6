#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/motion/BezierPath.h"

namespace platform {

// Moves its object along a BezierPath by speed x game frame time, taking the curve's position and
// direction at the distance travelled (every frame, also while it stands). While speed is 0 it stands still,
// and after the last frame at speed 0 it holds for stopHoldTime of game time, that frame's own time step
// included, before it advances again: with 50 frames a second (0.02 s) a stop in frame k holds frames k+1 and
// moves from k+2 on. What happens at the end of the curve is endOfPath.
class PathFollower : public Component {
public:
    enum class EndOfPath : int { Loop = 0, Reverse = 1, Stop = 2 };

    float speed = 0.0f;
    float distanceTravelled = 0.0f;
    EndOfPath endOfPath = EndOfPath::Stop;
    float stopHoldTime = 0.05f;

    // Replaces the curve; the follower continues from `distance` along the new one.
    void SetPath(BezierPath path, float distance = 0.0f);
    // The same with the curve through these nodes' positions, built in the follower's own memory.
    void SetPathThrough(const std::vector<const SceneNode*>& nodes, float distance = 0.0f);
    const BezierPath& path() const { return path_; }
    // True while the follower is held after a stop.
    bool holding() const { return holdLeft_ > 0.0f; }

    // Places the object at the current distance of the curve (Update does it every frame).
    void Snap();
    // Moves the distance on by delta, applying endOfPath; no hold, no placement.
    void Advance(float delta);

    void Update() override;

private:
    // Works the placement out from the curve and writes it.
    void Place(SceneNode& node);

    BezierPath path_;
    uint64_t pathVersion_ = 0;  // bumped with every new curve
    // What the last placement was worked out from, and what it wrote.
    bool snapped_ = false;
    uint64_t snappedPath_ = 0;
    const SceneObject* snappedParent_ = nullptr;
    uint64_t snappedParentStamp_ = 0;
    float snappedDistance_ = 0.0f;
    float snappedDirection_ = 0.0f;
    Vec3 snappedPosition_{0.0f};
    Vec3 snappedEulerAngles_{0.0f};
    float holdLeft_ = 0.0f;
    float direction_ = 1.0f;  // -1 on the way back with Reverse
};

}  // namespace platform
