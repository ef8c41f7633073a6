#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "platform/core/Types.h"
#include "platform/motion/Tween.h"

class BeamAction;
namespace platform {
class SceneNode;
class SceneObject;
class TriggerVolume;
}  // namespace platform

// The projectile of a play. Its object rides under the track's path follower; the on-screen stick
// moves it sideways within a small square around the track.
class BulletBeam : public platform::Component {
public:
    void BeamActive(bool set);
    void BeamColActive(bool set);
    void HitEffectActive(bool set);
    // Back onto the track.
    void ResetBeamPos();
    void BeamSetScale(float scale);
    // Scale tween over `time` seconds of game time.
    void BeamChangeMoveScale(float scale, float time);
    // The beam object's own scale; a developer knob, play logic sizes beamScaleRoot instead.
    void SetScale(float scale);
    void BeamActionEnable();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // One steering step from the stick direction (each component in -1..1). The step is per frame,
    // not per second: the stick nudges the beam, it does not fly it.
    void Steer(float jx, float jy);

    // Scene references.
    platform::SceneNode* beamScaleRoot = nullptr;     // its uniform scale is the beam's size
    platform::SceneObject* beamRoot = nullptr;        // visible body, hidden between plays
    platform::SceneObject* hitEffect = nullptr;       // shown while a target holds the beam
    platform::TriggerVolume* beamCollider = nullptr;  // tag "Beam"
    std::vector<BeamAction*> beamAction{nullptr};     // only entry 0 is fired

    // Where the stick direction comes from; unset, the shot input's floating stick.
    std::function<platform::Vec2()> stickInput;
    // The shot input's floating stick, provided by the interface while it is there.
    static inline platform::GameLocal<std::function<platform::Vec2()>> Joystick;

    float moveLimitX = 3.0f;
    float moveLimitY = 3.0f;
    float bulletBeamScale = 1.0f;

private:
    platform::Tween scaleTween_;
    platform::Event<>::Token flyingChanged_;
};
