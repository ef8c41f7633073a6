/*
 * Covers camera switching and shaking, the two pools of break effects, and the offscreen stages.
 * The camera fixture gives a manager and a rig the same cameras and shake sources: the manager
 * activates or fires them, and the rig turns that into a blended, shaken pose. The pool fixture
 * fills FxManager's arrays with inactive effects, which breaks then switch on and timers switch
 * off. Frames stand for real time, so tests change the time scale to tell real-time behaviour from
 * game-time behaviour.
 */
#include "platform/graphics/MaterialHandle.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/graphics/RenderView.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShakeSource.h"
#include "presentation/CameraManager.h"
#include "presentation/CameraRig.h"
#include "presentation/FxManager.h"
#include "presentation/OutRenderManager.h"
#include "presentation/PlanetBreakFxSet.h"
#include "presentation/PresentationFixture.h"

namespace {

using Pattern = CameraManager::CameraPattern;
using Impulse = CameraManager::ImpulsePattern;

class CameraTest : public PresentationFixture {
protected:
    CameraTest() {
        platform::SceneObject& obj = Object("Cameras");
        obj.SetActive(false);
        manager = &obj.AddComponent<CameraManager>();
        rig = &obj.AddComponent<CameraRig>();
        // Both lists are emptied first because the loops append, and the position in a list must
        // equal the pattern's number.
        manager->CineCamera.clear();
        manager->ImpulseSource.clear();
        for (int i = 0; i < 6; ++i) {
            platform::SceneObject& cam = obj.CreateChild("CM" + std::to_string(i));
            // Cameras stand 10 units apart, so the pose's x tells which set-up is shown, or how
            // far a blend has come.
            cam.node().localPosition = platform::Vec3(static_cast<float>(i) * 10.0f, 0.0f, 0.0f);
            rig->views.push_back(&cam.AddComponent<platform::RenderView>());
            rig->blendTimes.push_back(0.5f);
            cam.SetActive(false);
            manager->CineCamera.push_back(&cam);
        }
        for (int i = 0; i < 5; ++i) {
            auto& shake = obj.CreateChild("Shake" + std::to_string(i)).AddComponent<platform::ShakeSource>();
            manager->ImpulseSource.push_back(&shake);
            // The rig needs the very sources the manager fires, or an impulse would never move the
            // pose.
            rig->shakes.push_back(&shake);
        }
        obj.SetActive(true);
    }

    int ActiveCount() const {
        int n = 0;
        // Adds each bool as 0 or 1. The sum must be 1 after a switch, since the rig follows the
        // active camera.
        for (auto* c : manager->CineCamera) n += c->activeSelf();
        return n;
    }

    CameraManager* manager = nullptr;
    CameraRig* rig = nullptr;
};

TEST_F(CameraTest, ExactlyTheChosenSetUpIsLiveAndTheRigBlendsToIt) {
    manager->CameraChange(Pattern::Start);
    Frames(1);
    EXPECT_EQ(rig->live(), rig->views[0]);
    EXPECT_FLOAT_EQ(rig->pose().position.x, 0.0f);

    for (Pattern p :
         {Pattern::Charge, Pattern::ChargeShake, Pattern::Follow, Pattern::Result, Pattern::Skin}) {
        // The manager switches the objects at once, so this needs no frame; the rig only notices
        // at its next one.
        manager->CameraChange(p);
        EXPECT_EQ(ActiveCount(), 1);
        EXPECT_TRUE(manager->CineCamera[static_cast<size_t>(p)]->activeSelf());
    }
    manager->CameraChange(Pattern::Follow);
    // The switches above came between two frames: the rig goes from where it stood (Start, x 0).
    Frames(1, 0.25f);  // half way through the 0.5 s blend to Follow (x 30)
    EXPECT_TRUE(rig->blending());
    EXPECT_FLOAT_EQ(rig->pose().position.x, 15.0f);
    // The blend runs on real time: slow motion does not hold the camera back.
    runtime.time.SetTimeScale(0.2f);
    // Two frames of 0.25 s are 0.5 s real but 0.1 s of game time. On game time the blend would
    // still be running.
    Frames(2, 0.25f);
    EXPECT_FALSE(rig->blending());
    EXPECT_FLOAT_EQ(rig->pose().position.x, 30.0f);
}

TEST_F(CameraTest, EachImpulseShakesItsOwnSource) {
    manager->CameraChange(Pattern::Follow);
    Frames(1);
    const platform::Vec3 still = rig->pose().position;
    manager->CameraShake(Impulse::Impact);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(manager->ImpulseSource[i]->impulseCount(), i == 2 ? 1 : 0);
    manager->CameraShake(Impulse::MiniHit2);
    EXPECT_EQ(manager->ImpulseSource[4]->impulseCount(), 1);
    // A short frame catches the pose while it is displaced. The following second lets both shakes
    // die out, and the pose must return exactly, with no drift left behind.
    Frames(1, 0.01f);
    EXPECT_NE(rig->pose().position, still);
    Frames(60);
    EXPECT_EQ(rig->pose().position, still);

    // Neither number exists. Each call must log a warning and change nothing, so the camera chosen
    // before stays the one active.
    manager->CameraShake(static_cast<Impulse>(7));
    manager->CameraChange(static_cast<Pattern>(-1));
    EXPECT_EQ(ActiveCount(), 1);
    EXPECT_TRUE(log.Contains(platform::Log::Level::Warning, "no shake source 7"));
    EXPECT_TRUE(log.Contains(platform::Log::Level::Warning, "no camera set-up -1"));
}

class PoolTest : public PresentationFixture {
protected:
    PoolTest() {
        platform::SceneObject& obj = Object("Effects");
        // Kept inactive until both pools are filled, because the renderers are looked up from the
        // emitters on activation.
        obj.SetActive(false);
        fx = &obj.AddComponent<FxManager>();
        // Generic because the two pools differ in length: ten block effects and five planet
        // effects.
        auto make = [&](auto& pool) {
            for (auto& entry : pool) {
                platform::SceneObject& e = obj.CreateChild("Fx");
                platform::SceneObject& burst = e.CreateChild("Burst");
                // The renderer shares the emitter's object, which is where the manager looks for
                // it.
                burst.AddComponent<platform::Renderer>();
                entry = &e.AddComponent<PlanetBreakFxSet>();
                entry->boxBreakFx = &burst.AddComponent<platform::ParticleEmitter>();
                // An inactive entry counts as free, so the pool starts out entirely available.
                e.SetActive(false);
            }
        };
        make(fx->breakFx);
        make(fx->breakPlanetFx);
        obj.SetActive(true);
    }
    FxManager* fx = nullptr;
};

TEST_F(PoolTest, RenderersAreFoundOnTheEmittersWhenCreated) {
    for (size_t i = 0; i < 10; ++i) {
        ASSERT_NE(fx->BlockFx[i], nullptr);
        EXPECT_EQ(&fx->BlockFx[i]->gameObject(), &fx->breakFx[i]->boxBreakFx->gameObject());
    }
    for (size_t i = 0; i < 5; ++i) EXPECT_NE(fx->BlockPlanetFx[i], nullptr);
}

TEST_F(PoolTest, EleventhBreakRestartsTheFirstEffectAndKeepsItForItsFullTime) {
    for (int i = 0; i < 10; ++i) {
        // Asking for the free slot does not take it: the break that follows uses the same one, and
        // the next question returns i + 1.
        EXPECT_EQ(fx->GetPoolFx(), i);
        fx->SetBreakFx(platform::Vec3(static_cast<float>(i), 0, 0), platform::Vec3(1.0f), {});
        // Spaces the breaks 0.05 s apart, so that each effect has its own end time and the first
        // is 0.5 s old when it is reused.
        Frames(1, 0.05f);
    }
    const auto rock = platform::MaterialHandle::Create("Rock");
    fx->SetBreakFx(platform::Vec3(99, 1, 2), platform::Vec3(4.0f), rock);
    platform::SceneObject& first = fx->breakFx[0]->gameObject();
    EXPECT_TRUE(first.activeSelf());
    EXPECT_EQ(first.node().localPosition, platform::Vec3(99, 1, 2));
    EXPECT_EQ(first.node().localScale, platform::Vec3(4.0f));
    EXPECT_EQ(fx->BlockFx[0]->sharedMaterial, rock);
    EXPECT_TRUE(fx->breakFx[0]->boxBreakFx->isPlaying());

    // The first break's timer (1.3 s after it) must not cut the restarted effect short.
    Frames(20, 0.05f);  // 1.0 s after the reuse, 1.5 s after the first break
    EXPECT_TRUE(first.activeSelf());
    // Slot 1 was started at 0.05 s and not reused, so its 1.3 s ran out at 1.35 s, before this
    // check at 1.5 s.
    EXPECT_FALSE(fx->breakFx[1]->gameObject().activeSelf());
    // Now 1.35 s after the reuse, just past the restarted effect's own 1.3 s.
    Frames(7, 0.05f);
    EXPECT_FALSE(first.activeSelf());
}

TEST_F(PoolTest, PlanetEffectsLastTwoSecondsOfGameTime) {
    fx->SetBreakPlanetFx(platform::Vec3(0, 0, -500), platform::Vec3(30.0f), {});
    // At half speed, 39 frames of 0.1 s are 3.9 s real but 1.95 s of game time. Two more make 2.05
    // s, which ends the effect and frees slot 0 again.
    runtime.time.SetTimeScale(0.5f);
    Frames(39, 0.1f);  // 1.95 s of game time
    EXPECT_TRUE(fx->breakPlanetFx[0]->gameObject().activeSelf());
    EXPECT_EQ(fx->GetPoolPlanetFx(), 1);
    Frames(2, 0.1f);
    EXPECT_FALSE(fx->breakPlanetFx[0]->gameObject().activeSelf());
    EXPECT_EQ(fx->GetPoolPlanetFx(), 0);
}

TEST_F(PresentationFixture, OffscreenStagesShowOneAtATime) {
    platform::SceneObject& obj = Object("Stages");
    auto& out = obj.AddComponent<OutRenderManager>();
    out.LuckyBox = &obj.CreateChild("LuckyBox");
    out.ChestRoom = &obj.CreateChild("ChestRoom");
    out.SetRenderObject(OutRenderManager::RenderObject::ChestRoom);
    EXPECT_TRUE(out.ChestRoom->activeSelf());
    EXPECT_FALSE(out.LuckyBox->activeSelf());
    out.SetRenderObject(OutRenderManager::RenderObject::LuckyBox);
    EXPECT_FALSE(out.ChestRoom->activeSelf());
    EXPECT_TRUE(out.LuckyBox->activeSelf());
    // A value that matches neither stage hides both, instead of leaving the last one showing.
    out.SetRenderObject(static_cast<OutRenderManager::RenderObject>(2));
    EXPECT_FALSE(out.ChestRoom->activeSelf() || out.LuckyBox->activeSelf());
}

}  // namespace
