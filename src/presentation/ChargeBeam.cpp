/*
 * Turns the two gauge points into sizes for the effect's parts while the game is in the Charge
 * state. In other states Update puts itself to sleep, and the StateManager subscription taken in
 * Awake wakes it. OnDestroy drops that subscription because its callback holds this object's
 * pointer. SetFxScale stands apart from the gauges and runs only when called.
 */
#include "presentation/ChargeBeam.h"

#include <cmath>

#include "economy/StatusManager.h"
#include "platform/core/SceneObject.h"
#include "play/StateManager.h"

namespace {

void ScaleAll(const std::vector<platform::SceneObject*>& parts, float scale) {
    for (auto* p : parts) {
        if (p) p->node().localScale = platform::Vec3(scale);
    }
}

}  // namespace

void ChargeBeam::SetColor(int color) const {
    for (const auto& set : BeamFx) set.ChangeColor(color);
}

void ChargeBeam::Awake() {
    stateChanged_ = StateManager::Changed.Subscribe([this] { SetUpdateIdle(false); });
}

void ChargeBeam::OnDestroy() {
    stateChanged_.Reset();
}

void ChargeBeam::Update() {
    if (!StateManager::instance) return;
    // The gauges only drive the effect while charging; a change of state wakes it.
    if (StateManager::instance->GetCurrentState() != StateManager::gameState::Charge) {
        SetUpdateIdle(true);
        return;
    }
    SetFxUpdateScale();
}

void ChargeBeam::SetFxUpdateScale() {
    if (gaugeInput) {
        const platform::Vec2 g = gaugeInput();
        SetFxUpdateScale(g.x, g.y);
    } else if (Gauges) {
        const platform::Vec2 g = Gauges();
        SetFxUpdateScale(g.x, g.y);
    }
}

void ChargeBeam::SetFxUpdateScale(float p, float c) {
    ScaleAll(chargeFx, p);
    ScaleAll(groundFx, p);
    // Halved and lifted, so a circular point from 0 to 1 gives a scale from 0.5 to 1.
    ScaleAll(chargeInFx, c * 0.5f + 0.5f);
}

void ChargeBeam::SetFxScale() {
    if (!StatusManager::instance) return;
    const int total = StatusManager::instance->Get3TotalLevel();
    // A total of 8 gives a scale of about 2.
    const float scale =
        static_cast<float>(std::pow(static_cast<double>(total), static_cast<double>(1.0f / 3.0f)));
    ScaleAll(chargeOutFx, scale);
}
