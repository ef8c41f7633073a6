#pragma once

#include "economy/StatusManager.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "screens/UIManager.h"

namespace bench {

// A strong shot for a long play: it drills through boss planets and passes many sets, so every
// frame has all three groups' targets in the trigger test, the track rebuilt now and then, and the
// HUD's, sky's and beam's tweens running.
inline void FireStrongShot(GameManager& gm) {
    const platform::Vec2 g =
        UIManager::instance ? UIManager::instance->ShotGauges() : platform::Vec2{0.0f, 0.0f};
    const float f = StatusManager::instance ? StatusManager::instance->BeamStatusCalc(g.x, g.y) : 1.0f;
    gm.calcBeamPower = 300.0f / f;
    gm.calcBeamScale = 3.0f / f;
    gm.calcBeamSpeed = 200.0f / f;
    gm.calcBeamLifespan = 60.0f / f;
    StateManager::instance->ChangeState(StateManager::gameState::Charge);
    gm.ShotBeam(g.x, g.y);
}

}  // namespace bench
