/*
 * Checks that the presentation content fits together, from the finished game scene down to single
 * descriptors. One test builds the whole scene and follows the references between its parts.
 * Another walks the skin and action sheets, loads each address and builds the result under a bare
 * parent object. The last feeds malformed descriptors to the builder and compares the place named
 * in the error. A captured log backs the first two, since a content problem may show up only as an
 * error message.
 */
#include <gtest/gtest.h>

#include "data/actionList.h"
#include "data/skinList.h"
#include "field/BeamAction.h"
#include "field/BulletBeam.h"
#include "platform/assets/AddressLoader.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/core/EngineRuntime.h"
#include "platform/core/Scene.h"
#include "platform/graphics/Renderer.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/motion/TriggerVolume.h"
#include "play/GameManager.h"
#include "presentation/BackgroundManager.h"
#include "presentation/BeamColorSet.h"
#include "presentation/CameraManager.h"
#include "presentation/CameraRig.h"
#include "presentation/ChargeBeam.h"
#include "presentation/ContentBuilder.h"
#include "presentation/FxManager.h"
#include "presentation/OutRenderManager.h"
#include "presentation/PlanetBreakFxSet.h"
#include "presentation/PlayerAnimationManager.h"
#include "scene/GameScene.h"
#include "support/LogCapture.h"

namespace {

TEST(PresentationScene, BuildsEveryPartFromItsSceneValues) {
    // The capture is created before the scene so that messages written during construction are
    // caught too.
    testsupport::LogCapture log;
    scene::GameScene game;
    // The fatal check has to come before the dereference on the next line; a null result then ends
    // the test instead of crashing the run.
    ASSERT_NE(game.Find<BulletBeam>(), nullptr);
    BulletBeam& beam = *game.Find<BulletBeam>();
    EXPECT_EQ(game.gameManager()->beam, &beam);
    ASSERT_NE(beam.beamScaleRoot, nullptr);
    ASSERT_NE(beam.beamRoot, nullptr);
    ASSERT_NE(beam.hitEffect, nullptr);
    ASSERT_NE(beam.beamCollider, nullptr);
    EXPECT_EQ(beam.beamCollider->tag(), "Beam");
    ASSERT_EQ(beam.beamAction.size(), 1u);
    ASSERT_NE(beam.beamAction[0]->attackCol, nullptr);
    EXPECT_EQ(beam.beamAction[0]->attackCol->tag(), "Action");
    // The beam starts hidden: its root exists and is wired up, but is switched off.
    EXPECT_FALSE(beam.beamRoot->activeSelf());
    const BeamColorSet* colors = game.Find<BeamColorSet>();
    ASSERT_NE(colors, nullptr);
    ASSERT_EQ(colors->BeamFx.size(), 1u);
    EXPECT_FALSE(colors->BeamFx[0].trail.empty());
    EXPECT_FALSE(colors->BeamFx[0].MainGradient.empty());

    const CameraManager* cams = CameraManager::instance;
    ASSERT_NE(cams, nullptr);
    EXPECT_EQ(cams->CineCamera.size(), 6u);
    EXPECT_EQ(cams->ImpulseSource.size(), 5u);
    EXPECT_TRUE(cams->CineCamera[0]->activeSelf());
    // The rig needs one view for each of the six cameras, so adding a camera means changing both
    // counts here.
    EXPECT_EQ(cams->rig->views.size(), 6u);

    const FxManager* fx = FxManager::instance;
    ASSERT_NE(fx, nullptr);
    for (const auto* e : fx->breakFx) {
        ASSERT_NE(e, nullptr);
        EXPECT_NE(e->boxBreakFx, nullptr);
        // The break effects are present from the start but inactive.
        EXPECT_FALSE(e->gameObject().activeSelf());
    }
    for (const auto* r : fx->BlockPlanetFx) EXPECT_NE(r, nullptr);

    ASSERT_NE(OutRenderManager::instance, nullptr);
    EXPECT_NE(OutRenderManager::instance->LuckyBox, nullptr);
    EXPECT_NE(OutRenderManager::instance->ChestRoom, nullptr);

    const BackgroundManager* bg = BackgroundManager::instance;
    ASSERT_NE(bg, nullptr);
    for (const auto* b : bg->BackGroundObject) EXPECT_NE(b, nullptr);
    EXPECT_NE(bg->SpaceColor, nullptr);
    EXPECT_TRUE(bg->skyboxMat.valid());
    EXPECT_FLOAT_EQ(bg->skyboxMat.GetFloat("_SelectSpace0"), 1.0f);

    ASSERT_NE(PlayerAnimationManager::instance, nullptr);
    // The manager must share the very colour set found in the scene; a second instance would be
    // coloured separately from the beam.
    EXPECT_EQ(PlayerAnimationManager::instance->BeamColorSet, colors);
    EXPECT_FALSE(log.Contains(platform::Log::Level::Error, "presentation"));
}

// Every skin, action and animator the sheets name has content the game can build.
TEST(PresentationContent, EveryAddressTheSheetsNameBuilds) {
    testsupport::LogCapture log;
    platform::DataAssetLoader assets;
    platform::EngineRuntime runtime;
    platform::Scene scene(runtime.MakeServices());
    platform::SceneObject& parent = scene.CreateObject("Parent");
    const auto skins = skinList::Load(assets);
    const auto actions = actionList::Load(assets);
    ASSERT_TRUE(skins && actions);
    // Materials and the address loader come from the runtime, while the third entry is left null,
    // so building sheet content must work without it.
    ContentBuilder::Context ctx{&runtime.materials, &runtime.addressLoader, nullptr};

    for (const auto& row : skins->rows()) {
        // Adds the address to any failure message below, which tells the rows of the loop apart.
        SCOPED_TRACE(row.prefabName);
        const auto model = runtime.addressLoader.LoadNow(row.prefabName);
        ASSERT_TRUE(model.ok) << model.error;
        // Building takes two steps: ModelTemplate turns the descriptor into a callable, and
        // calling that with a parent creates the object there and returns it.
        platform::SceneObject& obj = ContentBuilder::ModelTemplate(model.descriptor, ctx)(parent);
        EXPECT_NE(obj.GetComponent<platform::AnimatorHandle>(), nullptr);
        std::vector<platform::Renderer*> meshes;
        obj.GetComponentsInChildren(meshes, true);
        EXPECT_GE(meshes.size(), 4u);
        const auto icon = runtime.addressLoader.LoadNow(row.imageName);
        ASSERT_TRUE(icon.ok) << icon.error;
        EXPECT_TRUE(icon.descriptor["shapes"].is_array());
    }
    // Actions go through the same load and build steps as skins, but with FxTemplate, and the
    // result must carry a ChargeBeam with its effect lists filled.
    for (const auto& row : actions->rows()) {
        SCOPED_TRACE(row.fxPrefab);
        const auto effect = runtime.addressLoader.LoadNow(row.fxPrefab);
        ASSERT_TRUE(effect.ok) << effect.error;
        platform::SceneObject& obj = ContentBuilder::FxTemplate(effect.descriptor, ctx)(parent);
        const ChargeBeam* charge = obj.GetComponent<ChargeBeam>();
        ASSERT_NE(charge, nullptr);
        EXPECT_FALSE(charge->chargeFx.empty());
        EXPECT_FALSE(charge->chargeInFx.empty());
        EXPECT_FALSE(charge->chargeOutFx.empty());
        EXPECT_FALSE(charge->groundFx.empty());
        ASSERT_NE(obj.GetComponent<platform::AnimatorHandle>(), nullptr);
        EXPECT_NE(obj.GetComponent<platform::AnimatorHandle>()->controller(), nullptr);
        EXPECT_TRUE(runtime.addressLoader.LoadNow(row.imageName).ok);
    }
    // Counts errors from any source, so a row that builds but logs an error still fails the test.
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 0u);
}

TEST(PresentationContent, BadDescriptorsAreRefusedBeforeAnythingIsMade) {
    platform::EngineRuntime runtime;
    platform::Scene scene(runtime.MakeServices());
    platform::SceneObject& parent = scene.CreateObject("Parent");
    const ContentBuilder::Context ctx{};
    // Each case pairs a descriptor with the JSON pointer the error must report. Array positions
    // count from zero, so a two-number scale on the second child gives /root/children/1/scale. For
    // a missing key the pointer names the absent key itself, as with /root/children/0/mesh/kind.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name":"x"})", "/root"},
        {R"({"root":{"children":[{"mesh":{"color":[1,0,0]}}]}})", "/root/children/0/mesh/kind"},
        {R"({"root":{"mesh":{"kind":"beamGlow"}}})", "/root/mesh/kind"},
        {R"({"root":{"mesh":{"kind":"sphere","blend":"add"}}})", "/root/mesh/blend"},
        {R"({"root":{"children":[{"name":"ok"},{"scale":[1,2]}]}})", "/root/children/1/scale"},
        {R"({"root":{"emitter":{"slot":"Glow"}}})", "/root/emitter/slot"},
        {R"({"root":{"children":[3]}})", "/root/children/0"},
    };
    for (const auto& [text, pointer] : cases) {
        SCOPED_TRACE(text);
        try {
            // The returned callable is never invoked, so the exception has to come from checking
            // the descriptor, before there is any parent to build under.
            ContentBuilder::ModelTemplate(nlohmann::json::parse(text), ctx);
            // Reached only when nothing was thrown, meaning the bad descriptor was taken as valid.
            ADD_FAILURE() << "accepted";
        } catch (const platform::DataAssetError& e) {
            EXPECT_EQ(e.pointer(), pointer);
        }
    }
    EXPECT_TRUE(parent.children().empty());
}

}  // namespace
