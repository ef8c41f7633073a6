#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"

class CameraRig;
namespace platform {
class SceneObject;
class ShakeSource;
}  // namespace platform

// Switches the camera rig between its fixed set-ups and fires its shakes.
class CameraManager : public platform::Component {
public:
    enum class CameraPattern : int {
        Start = 0,
        Charge = 1,
        ChargeShake = 2,
        Follow = 3,
        Result = 4,
        Skin = 5
    };
    enum class ImpulsePattern : int { Hit = 0, KeepShake = 1, Impact = 2, MiniHit = 3, MiniHit2 = 4 };

    static inline platform::InstanceSlot<CameraManager> instance;

    void CameraShake(ImpulsePattern patten);
    // The chosen set-up is switched on before the others go off, so the rig never sees a frame
    // with no set-up live.
    void CameraChange(CameraPattern patten);

    void Awake() override;
    void OnDestroy() override;

    // Scene references, one per enumeration value.
    std::vector<platform::ShakeSource*> ImpulseSource{nullptr, nullptr};
    std::vector<platform::SceneObject*> CineCamera{nullptr, nullptr};
    // The main camera that shows the live set-up (pop-ups project through it).
    CameraRig* rig = nullptr;

private:
    platform::Subscriptions listening_;  // the facts of the play this manager shows
};
