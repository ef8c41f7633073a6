#pragma once

#include "platform/core/Component.h"
#include "platform/motion/Tween.h"

namespace platform {
class SceneObject;
class TriggerVolume;
}  // namespace platform

// One action burst of the beam: a short-lived damaging volume (tag "Action") and its visuals.
class BeamAction : public platform::Component {
public:
    // Restarts the visuals and opens the volume for 0.1 s; both run on real time, so a burst fired
    // during the slow motion after a perfect release is as short as any other.
    void ActiveAction();

    void Awake() override;
    void OnDestroy() override;

    platform::TriggerVolume* attackCol = nullptr;
    platform::SceneObject* enableRoot = nullptr;
    platform::Tween tweener;  // pending hide of the visuals

    static constexpr float colliderTime = 0.1f;
    static constexpr float visualTime = 0.81f;

private:
    platform::Tween colliderTween_;
};
