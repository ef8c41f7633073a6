#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {
class AnimatorHandle;
class SceneObject;
}  // namespace platform

// Moves a prop of a reward stage by the state its animator plays: the lucky box rests with a slow
// bob, shakes harder and harder while it is opened, then throws its lid and lets the prize rise; a
// chest drops in, idles (with a shiver when its "CloseAnimation" fires), hops when chosen and opens
// its lid with the prize rising out. The windows only set "No"; this is how the stage shows it.
class RewardStagePoser : public platform::Component {
public:
    enum class Kind : int { LuckyBox = 0, Chest = 1 };
    // The states the poser knows, as the windows number them.
    static constexpr int kBoxClose = 1, kBoxOpen = 2;
    static constexpr int kChestIn = 1, kChestClose = 2, kChestOpen = 3;
    // Seconds into the box's opening when the lid flies: the moment the opening sounds play.
    static constexpr float kBoxBurst = 1.8f;

    platform::AnimatorHandle* animator = nullptr;
    Kind kind = Kind::LuckyBox;

    void Start() override;
    void LateUpdate() override;

private:
    void PoseBox(int state, float t);
    void PoseChest(int state, float t);

    platform::SceneObject* lid_ = nullptr;    // the lucky box's lid, or a chest's hinge
    platform::SceneObject* prize_ = nullptr;  // rises out when opened
    platform::Vec3 basePosition_{0.0f};
    platform::Vec3 baseLid_{0.0f};
    platform::Vec3 basePrize_{0.0f};
    platform::Vec3 baseScale_{1.0f};
    platform::Vec3 basePrizeScale_{1.0f};
    float clock_ = 0.0f;       // real seconds, for the idle motion
    int shivers_ = 0;          // "CloseAnimation" triggers seen
    uint64_t firedSeen_ = 0;   // the animator's triggersFired() when shivers_ was taken
    uint64_t firedOn_ = 0;     // and its serial (0: not taken yet)
    float shiverLeft_ = 0.0f;  // seconds of shiver still to play
    bool started_ = false;
};
