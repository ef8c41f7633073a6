#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/StatusManager.h"
#include "field/BulletBeam.h"
#include "field/MoveManager.h"
#include "field/Planet.h"
#include "field/PlanetGroup.h"
#include "field/PlanetStatus.h"
#include "field/SetSelectPlanet.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/PathFollower.h"
#include "platform/motion/TriggerVolume.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "screens/UIManager.h"
#include "support/GameFixture.h"

namespace testsupport {

// A headless game at the title, one frame in (the play controller has laid out the first two sets).
// The player has finished a play before, so the guided first play stays out of the way.
class PlayField : public GameFixture<60> {
protected:
    void SetUp() override {
        scene::GameSceneOptions options;
        prefs.SetInt("playCount", 1);
        prefs.Save();
        options.clock = &clock;
        options.randomSeed = 1234;
        options.simulationOnly = simulationOnly;
        StartGame(options);
        Frame();
        gm = GameManager::instance;
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(StatusManager::instance, nullptr);
        ASSERT_NE(gm->MoveManager, nullptr);
        follower = gm->MoveManager->follower;
        ASSERT_NE(follower, nullptr);
    }
    // The gauge points the shot input would fire with now, the release factor they give, and a shot
    // fired with them.
    static platform::Vec2 Gauges() {
        return UIManager::instance ? UIManager::instance->ShotGauges() : platform::Vec2{0.0f, 0.0f};
    }
    static float ReleaseFactor() {
        const platform::Vec2 g = Gauges();
        return StatusManager::instance->BeamStatusCalc(g.x, g.y);
    }
    void Shoot() {
        const platform::Vec2 g = Gauges();
        gm->ShotBeam(g.x, g.y);
    }

    PlanetGroup& Group(int track) const { return *gm->setPlanetGroup[static_cast<size_t>(track)]; }
    static std::vector<PlanetStatus*> Targets(PlanetGroup& group, bool includeInactive = false) {
        std::vector<PlanetStatus*> out;
        group.gameObject().GetComponentsInChildren<PlanetStatus>(out, includeInactive);
        return out;
    }

    // Set before SetUp for the balance simulator's scene, which moves no pictures.
    bool simulationOnly = false;
    GameManager* gm = nullptr;
    platform::PathFollower* follower = nullptr;
};

}  // namespace testsupport
