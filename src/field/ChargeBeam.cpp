/*
 * Scales the charge effects from the two gauges on each frame of the Charge state, and applies a
 * colour to the beam effect sets on request. SetFxScale stands apart from that loop: it sizes the
 * outer effects from the player's levels, and Update does not call it.
 */
#include "field/ChargeBeam.h"

#include <cmath>

#include "economy/StatusManager.h"
#include "field/UIManager.h"
#include "field/circleGauge.h"
#include "field/powerGauge.h"
#include "play/StateManager.h"
#include "platform/SceneObject.h"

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

void ChargeBeam::Update() {
    if (StateManager::instance && StateManager::instance->currentState == StateManager::gameState::Charge) {
        SetFxUpdateScale();
    }
}

void ChargeBeam::SetFxUpdateScale() {
    auto* ui = UIManager::instance;
    if (!ui) return;
    const float p = ui->powerGauge ? ui->powerGauge->point : 0.0f;
    const float c = ui->circleGauge ? ui->circleGauge->point : 0.0f;
    ScaleAll(chargeFx, p);
    ScaleAll(groundFx, p);
    // Maps the circle gauge so the effect keeps half its size at a point of 0 and reaches full
    // size at 1.
    ScaleAll(chargeInFx, c * 0.5f + 0.5f);
}

void ChargeBeam::SetFxScale() {
    if (!StatusManager::instance) return;
    const int total = StatusManager::instance->Get3TotalLevel();
    // A cube root, so growth flattens: a total of 8 gives about 2, and 27 about 3.
    const float scale = static_cast<float>(std::pow(static_cast<double>(total), static_cast<double>(1.0f / 3.0f)));
    ScaleAll(chargeOutFx, scale);
}
