/*
 * Checks how a scene of renderers and cameras is turned into the lists of one render frame. Tests
 * place bodies with a helper, gather the scene and then count instances by mesh kind or read the
 * camera. Opaque bodies, glowing meshes and sprites go to separate lists. The same view and frame
 * serve all the gathers of a test, so camera blending carries over from one call to the next while
 * the lists are filled afresh.
 */
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/graphics/MaterialHandle.h"
#include "platform/graphics/RenderView.h"
#include "platform/graphics/Renderer.h"
#include "presentation/OutRenderManager.h"
#include "render/SceneView.h"
#include "support/EngineFixture.h"

namespace {

using platform::DrawKind;
using render::MeshKind;

struct SceneViewTest : ::testing::Test {
    testsupport::EngineFixture f;
    render::SceneView view;
    render::RenderFrame frame;

    // Returns the renderer so that a test can change its variant, ring or enabled state before
    // gathering. Materials are looked up by name in the runtime, so a colour set on "Rock"
    // beforehand shows on bodies made with the default arguments.
    platform::Renderer& Body(const std::string& name, platform::DrawKind kind, platform::Vec3 at,
                             const std::string& material = "Rock",
                             platform::BlendMode blend = platform::BlendMode::Opaque) {
        auto& o = f.scene.CreateObject(name);
        o.node().SetPosition(at);
        auto& r = o.AddComponent<platform::Renderer>();
        r.kind = kind;
        r.blend = blend;
        r.sharedMaterial = f.runtime.materials.Get(material);
        return r;
    }
    // Each call advances the view by a sixtieth of a second, whatever elapsed says. Camera
    // blending moves on with this step, as repeated calls with elapsed left at 0 show.
    void Gather(double elapsed = 0.0) { view.Gather(&f.scene, elapsed, 1.0f / 60.0f, frame); }
    size_t Count(MeshKind k) const { return frame.meshes[static_cast<size_t>(k)].size(); }
};

TEST_F(SceneViewTest, VisibleBodiesLandInTheirKindAtTheirPlaceInTheirColour) {
    f.runtime.materials.Get("Rock").SetColor("_BaseColor", platform::Rgba{1.0f, 0.2f, 0.1f, 1.0f});
    Body("rock", DrawKind::Meteorite, {1.0f, 2.0f, 3.0f}).variant = 2;
    Body("hidden", DrawKind::Meteorite, {0, 0, 0}).gameObject().SetActive(false);
    Body("switched off", DrawKind::Meteorite, {0, 0, 0}).SetEnabled(false);
    Body("set end", DrawKind::Hidden, {0, 0, 0});
    Gather(2.5);

    EXPECT_FLOAT_EQ(frame.time, 2.5f);
    ASSERT_EQ(Count(MeshKind::Meteorite2), 1u) << "the variant picks the rock shape";
    // Summing over all the kinds catches a body that should be skipped but lands in some other
    // list.
    size_t total = 0;
    for (const auto& list : frame.meshes) total += list.size();
    EXPECT_EQ(total, 1u) << "inactive objects, disabled renderers and markers draw nothing";
    const render::MeshInstance& rock = frame.of(MeshKind::Meteorite2)[0];
    // Column 3 of the model matrix holds the translation, here the position given to Body.
    EXPECT_FLOAT_EQ(rock.model[3].x, 1.0f);
    EXPECT_FLOAT_EQ(rock.model[3].y, 2.0f);
    EXPECT_FLOAT_EQ(rock.model[3].z, 3.0f);
    EXPECT_FLOAT_EQ(rock.color.r, 1.0f);
    EXPECT_FLOAT_EQ(rock.color.g, 0.2f);
}

TEST_F(SceneViewTest, LightIsDrawnApartFromBodies) {
    Body("halo", DrawKind::Halo, {0, 1, 0});
    Body("beam", DrawKind::Cylinder, {0, 0, 5}, "BeamCore", platform::BlendMode::Additive);
    Gather();

    EXPECT_EQ(frame.particles.size(), 1u) << "a halo is one camera-facing sprite";
    EXPECT_EQ(Count(MeshKind::Cylinder), 0u);
    // Additive blending sends the cylinder to the glow list of its kind instead of the ordinary
    // mesh list.
    ASSERT_EQ(frame.glowMeshes[static_cast<size_t>(MeshKind::Cylinder)].size(), 1u);
    EXPECT_FLOAT_EQ(frame.glowMeshes[static_cast<size_t>(MeshKind::Cylinder)][0].emissive, 1.0f);
}

TEST_F(SceneViewTest, OnlyRingedPlanetStylesGetARing) {
    int ringed = 0;
    for (int style = 0; style < 16; ++style) {
        platform::Renderer& boss = Body("boss " + std::to_string(style), DrawKind::Planet, {0, 0, 0});
        boss.variant = style;
        // Styles 1, 6 and 11 get a ring, so 16 planets should give 3 rings. The ring is a separate
        // mesh drawn in addition to its planet.
        boss.ringed = style % 5 == 1;
        ringed += boss.ringed ? 1 : 0;
    }
    Gather();
    EXPECT_EQ(Count(MeshKind::Planet), 16u);
    EXPECT_EQ(Count(MeshKind::PlanetRing), static_cast<size_t>(ringed));
    EXPECT_GT(ringed, 0);
    EXPECT_LT(ringed, 16);
}

TEST_F(SceneViewTest, TheLiveCameraIsTakenAsItIsOnTheFirstFrameThenBlendedToANewOne) {
    auto& a = f.scene.CreateObject("camera a");
    a.node().SetPosition({0.0f, 4.0f, -10.0f});
    auto& viewA = a.AddComponent<platform::RenderView>();
    viewA.fieldOfView = 50.0f;
    Gather();
    EXPECT_FLOAT_EQ(frame.camera.position.y, 4.0f);
    EXPECT_FLOAT_EQ(frame.camera.fovYDegrees, 50.0f);

    auto& b = f.scene.CreateObject("camera b");
    b.node().SetPosition({0.0f, 20.0f, -10.0f});
    // The higher priority makes the second camera the live one; the first stays in the scene.
    b.AddComponent<platform::RenderView>().priority = viewA.priority + 1;
    Gather();
    EXPECT_GT(frame.camera.position.y, 4.0f) << "moving towards the new set-up";
    EXPECT_LT(frame.camera.position.y, 20.0f) << "but not there at once";
    // Sixty more steps make about one second in all. A blend time longer than that would leave the
    // camera short of 20 and fail the exact comparison.
    for (int i = 0; i < 60; ++i) Gather();
    EXPECT_FLOAT_EQ(frame.camera.position.y, 20.0f) << "settled after the blend time";
}

}  // namespace

// The reward stages: seen only through their own camera, and left out of the main view.
TEST_F(SceneViewTest, ARewardStageIsDrawnThroughItsOwnCameraOnly) {
    auto& stages = f.scene.CreateObject("Stages");
    auto& manager = stages.AddComponent<OutRenderManager>();
    auto& box = stages.CreateChild("LuckyBoxStage");
    auto& room = stages.CreateChild("ChestRoomStage");
    manager.LuckyBox = &box;
    manager.ChestRoom = &room;
    auto& camera = room.CreateChild("Camera");
    camera.node().localPosition = {0.0f, 3.0f, 7.0f};
    camera.AddComponent<platform::RenderView>().fieldOfView = 42.0f;
    auto& chest = room.CreateChild("Chest").AddComponent<platform::Renderer>();
    chest.kind = DrawKind::Cube;
    // A rock outside the stages serves as the counterpart: it must appear in the main view and be
    // missing from the stage view.
    Body("rock", DrawKind::Meteorite, {0, 0, 0});

    // Selecting the stage has to come first, because GatherStage returns false for a stage that is
    // not showing.
    manager.SetRenderObject(OutRenderManager::RenderObject::ChestRoom);
    Gather();
    EXPECT_EQ(Count(MeshKind::Cube), 0u) << "the chest stays out of the play's view";
    // The rock's variant is not set here, so the four rock shapes are added up rather than relying
    // on one of them.
    EXPECT_EQ(Count(MeshKind::Meteorite0) + Count(MeshKind::Meteorite1) + Count(MeshKind::Meteorite2) +
                  Count(MeshKind::Meteorite3),
              1u);

    // Fills the same frame again, this time from the stage alone, so the rock counted above must
    // be gone.
    ASSERT_TRUE(view.GatherStage(manager.ChestRoom, 1.0, frame));
    EXPECT_EQ(Count(MeshKind::Cube), 1u);
    EXPECT_EQ(Count(MeshKind::Meteorite0) + Count(MeshKind::Meteorite1) + Count(MeshKind::Meteorite2) +
                  Count(MeshKind::Meteorite3),
              0u);
    EXPECT_FLOAT_EQ(frame.camera.fovYDegrees, 42.0f);
    // The room and its parent sit at the origin, so the camera's local z of 7 is also its position
    // in the scene.
    EXPECT_FLOAT_EQ(frame.camera.position.z, 7.0f);

    EXPECT_FALSE(view.GatherStage(manager.LuckyBox, 1.0, frame)) << "the box's stage is not showing";
}
