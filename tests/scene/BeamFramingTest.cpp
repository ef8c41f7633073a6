#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>
#include <string>

#include "field/BulletBeam.h"
#include "platform/core/SceneObject.h"
#include "platform/store/MemoryPrefStore.h"
#include "play/GameManager.h"
#include "play/StateManager.h"
#include "presentation/CameraManager.h"
#include "presentation/CameraRig.h"
#include "run/Bot.h"
#include "scene/GameScene.h"

namespace {

// A point in camera space, projected as the renderer does (x across, y up, z the depth ahead).
platform::Vec2 Ndc(platform::Vec3 local, float fov, float aspect) {
    const float t = std::tan(glm::radians(fov) * 0.5f);
    return {local.x / (local.z * t * aspect), local.y / (local.z * t)};
}

TEST(BeamFraming, TheTurnBringsAPointJustInsideTheFrameAndLeavesAFramedOneAlone) {
    const float fov = 60.0f, aspect = 0.5625f, share = 0.8f;
    const struct {
        platform::Vec3 local;
        bool moves;
    } cases[] = {
        {{0.5f, 0.5f, 10.0f}, false},   // well inside
        {{9.0f, 0.0f, 10.0f}, true},    // past the right edge
        {{-9.0f, 1.0f, 10.0f}, true},   // past the left edge
        {{0.0f, -12.0f, 10.0f}, true},  // below
        {{2.0f, 1.0f, -10.0f}, true},   // behind the camera
    };
    for (const auto& c : cases) {
        const glm::mat3 turned = CameraRig::KeepInFrame(glm::mat3(1.0f), c.local, fov, aspect, share);
        const platform::Vec3 seen = glm::transpose(turned) * c.local;
        const std::string what =
            std::to_string(c.local.x) + "," + std::to_string(c.local.y) + "," + std::to_string(c.local.z);
        ASSERT_GT(seen.z, 0.0f) << what;
        const platform::Vec2 ndc = Ndc(seen, fov, aspect);
        EXPECT_LE(std::fabs(ndc.x), share + 1e-3f) << what;
        EXPECT_LE(std::fabs(ndc.y), share + 1e-3f) << what;
        if (c.moves) {
            // No more turn than it takes: the point ends on the edge of the allowed frame.
            EXPECT_NEAR(std::max(std::fabs(ndc.x), std::fabs(ndc.y)), share, 1e-3f) << what;
        } else {
            EXPECT_EQ(turned, glm::mat3(1.0f)) << what;
        }
        // Still a rotation: unit axes at right angles.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(glm::length(turned[i]), 1.0f, 1e-4f) << what;
        EXPECT_NEAR(glm::dot(turned[0], turned[1]), 0.0f, 1e-4f) << what;
        EXPECT_NEAR(glm::dot(turned[1], turned[2]), 0.0f, 1e-4f) << what;
    }
}

// Through whole plays, the guided first one and a returning player's: from the launch, through the
// turn of the camera behind the beam, to the end of the flight, the beam's head is well inside the
// screen (left alone, the turn showed it at the very edge, and steering to the side clipped it).
TEST(BeamFraming, TheBeamStaysOnTheScreenThroughTheFlight) {
    for (const int playCount : {0, 3}) {
        platform::MemoryPrefStore prefs;
        if (playCount > 0) prefs.SetInt("playCount", playCount);
        scene::GameSceneOptions options;
        options.prefs = &prefs;
        scene::GameScene game(options);
        run::Bot bot(game, 5u);
        ASSERT_NE(game.gameManager(), nullptr);
        ASSERT_NE(game.gameManager()->beam, nullptr);
        ASSERT_NE(CameraManager::instance, nullptr);
        const CameraRig& rig = *CameraManager::instance->rig;
        int flying = 0, outside = 0;
        std::string worst;
        for (int frame = 0; frame < 60 * 90; ++frame) {
            bot.BeforeFrame();
            game.Step(1.0f / 60.0f);
            if (bot.AfterFrame()) break;
            const StateManager* state = game.stateManager();
            if (!state || state->GetCurrentState() != StateManager::gameState::Main) continue;
            const platform::SceneObject& beam = game.gameManager()->beam->gameObject();
            if (!beam.activeInHierarchy()) continue;
            ++flying;
            const platform::Vec3 at = rig.WorldToScreen(beam.node().position());
            // How far from the centre, as a share of the half-frame: the head is held within about
            // 0.62 (a frame's lag aside), so the beam, wide as it is, never touches an edge.
            const float across = std::fabs(at.x / 540.0f - 1.0f), upDown = std::fabs(at.y / 960.0f - 1.0f);
            if (at.z <= 0.0f || across > 0.72f || upDown > 0.72f) {
                if (++outside == 1) {
                    worst = "frame " + std::to_string(frame) + ": " + std::to_string(at.x) + ", " +
                            std::to_string(at.y) + ", depth " + std::to_string(at.z);
                }
            }
        }
        EXPECT_GT(flying, 60) << "play count " << playCount;
        EXPECT_EQ(outside, 0) << "play count " << playCount << ", first off screen at " << worst;
    }
}

}  // namespace
