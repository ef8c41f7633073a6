#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class PathFollower;
class SceneNode;
}  // namespace platform

// The beam's track: a Bezier curve through the slots of the current and the next group, and the
// path follower that carries the beam along it.
class MoveManager : public platform::Component {
public:
    static constexpr int kAnchorCount = 21;
    static constexpr int kSlotsPerGroup = 10;

    // The track at the start of a play, from startPos.
    void SetStartPlanetPos();
    // The track after a set end, from where the beam is now, so it does not jump.
    void SetPlanetPos();

    std::array<platform::SceneNode*, kAnchorCount> planetPos{};  // anchors of the last build, in order
    platform::SceneNode* startPos = nullptr;
    platform::PathFollower* follower = nullptr;

private:
    void Build(platform::SceneNode& first);
    std::vector<const platform::SceneNode*> anchors_;  // kept between builds for its memory
};
