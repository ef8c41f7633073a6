#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "platform/core/Types.h"
#include "presentation/BeamParticleSet.h"

namespace platform {
class SceneObject;
}

// The charge effect around the player model, part of a loaded beam effect. It swells with the two
// gauges while charging and its outer ring grows with the player's total status level.
class ChargeBeam : public platform::Component {
public:
    void SetColor(int color) const;
    // Gauge-driven scales; runs every frame of the charge.
    void SetFxUpdateScale();
    // p: the pull gauge's point, c: the circular gauge's point.
    void SetFxUpdateScale(float p, float c);
    // Outer ring: the cube root of the three-status total, so early levels show growth and late
    // ones do not swamp the screen.
    void SetFxScale();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    std::vector<platform::SceneObject*> chargeFx;
    std::vector<platform::SceneObject*> chargeInFx;
    std::vector<platform::SceneObject*> chargeOutFx;
    std::vector<platform::SceneObject*> groundFx;
    std::vector<BeamParticleSet> BeamFx;
    // The two gauge points (pull, circle); unset, the shot input's gauges.
    std::function<platform::Vec2()> gaugeInput;
    // The shot input's gauge points (pull, circle), provided by the interface while it is there.
    static inline platform::GameLocal<std::function<platform::Vec2()>> Gauges;

private:
    platform::Event<>::Token stateChanged_;
};
