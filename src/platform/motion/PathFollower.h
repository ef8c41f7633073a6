#pragma once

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
    BezierPath path_;
    float holdLeft_ = 0.0f;
    float direction_ = 1.0f;  // -1 on the way back with Reverse
};

}  // namespace platform
