/*
 * Checks the places where the play controller meets the rest of the game: gauges that shape the
 * shot, broken bosses that recolour the sky and the targets, and breaks that show their score on
 * screen. The helpers prepare a single target and put a stand-alone trigger on it, so a break can
 * be had without flying there. The frames in between let the hit, the tweens and the camera take
 * effect before the results are read. SetUp fetches the shared managers, which exist once the base
 * SetUp has run.
 */
#include <gtest/gtest.h>

#include "data/SpaceColor.h"
#include "platform/core/Time.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/UiRect.h"
#include "presentation/BackgroundManager.h"
#include "presentation/CameraManager.h"
#include "presentation/CameraRig.h"
#include "screens/PopUISet.h"
#include "screens/UIManager.h"
#include "screens/circleGauge.h"
#include "screens/powerGauge.h"
#include "support/PlayField.h"

namespace {

using testsupport::PlayField;

// The play controller and the targets as the whole game sees them: gauges, sky and pop-ups.
class PlayPresentation : public PlayField {
protected:
    void SetUp() override {
        PlayField::SetUp();
        ui = UIManager::instance;
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(ui->powerGauge, nullptr);
        ASSERT_NE(ui->circleGauge, nullptr);
        ASSERT_NE(BackgroundManager::instance, nullptr);
    }
    // Has the group's SetSelectPlanet lay out one planet as a boss and switches off the other
    // targets of all three groups, so the hit that follows can break nothing else. The boss is
    // then made for the current set count.
    PlanetStatus& LoneBoss(int group) {
        SetSelectPlanet& end = *Group(group).SetSelectPlanet;
        end.SetPlanet(1, true);
        PlanetStatus& boss = *end.PlanetList[0];
        for (int g = 0; g < 3; ++g) {
            for (PlanetStatus* t : Targets(Group(g))) {
                if (t != &boss) t->gameObject().SetActive(false);
            }
        }
        boss.RandomMake(gm->planetCreateCount, false);
        return boss;
    }
    // Adds a trigger of radius 1 with the given tag right on the target; the tag decides how the
    // hit is treated. The new object has no parent, so the target's world position can go straight
    // into its local one. The caller destroys it.
    platform::SceneObject& BeamAt(const PlanetStatus& target, const std::string& tag = "Beam") {
        platform::SceneObject& beam = game->scene().CreateObject("Test" + tag);
        beam.SetTag(tag);
        beam.AddComponent<platform::TriggerVolume>().radius = 1.0f;
        beam.node().localPosition = target.gameObject().node().position();
        return beam;
    }
    UIManager* ui = nullptr;
};

TEST_F(PlayPresentation, TheStrongestLevelOneReleaseFiresTheBaseBeamUncapped) {
    ui->powerGauge->point = 0.999f;
    ui->circleGauge->point = 0.96f;  // perfect
    Shoot();
    // Both gauges together give a factor of 1.14965, applied to the base values 10, 1, 100 and 5.
    EXPECT_NEAR(gm->setBeamPower, 11.4965f, 1e-3f);
    EXPECT_NEAR(gm->setBeamScale, 1.14965f, 1e-4f);
    EXPECT_NEAR(gm->setBeamSpeed, 114.965f, 1e-2f);
    EXPECT_NEAR(gm->setbeamLifespan, 5.74828f, 1e-4f);
    const float speed = gm->setBeamSpeed;
    ASSERT_TRUE(RunUntil([&] { return gm->beamDownSpeedFlg; }, 2.0f));
    // The mark for the cap has been passed, but 114.965 is below the limit of 200, so the speed
    // stays.
    EXPECT_FLOAT_EQ(gm->setBeamSpeed, speed);
}

TEST_F(PlayPresentation, BrokenBossesMoveTheSurfacesAlongTheThemeOrder) {
    BackgroundManager& bg = *BackgroundManager::instance;
    ASSERT_NE(bg.SpaceColor, nullptr);
    ASSERT_NE(bg.MeteoriteMesh, nullptr);
    // Every meteorite shares the one material the themes recolour.
    for (PlanetStatus* t : Targets(Group(0))) {
        if (t->meshRenderer->sharedMaterial.name() == "Meteorite") {
            EXPECT_EQ(t->meshRenderer->sharedMaterial, bg.MeteoriteMesh->sharedMaterial);
        }
    }
    // Enough power for a boss to break within the six frames it gets below.
    gm->setBeamPower = 1000.0f;
    for (int boss = 0; boss < 2; ++boss) {
        // The first broken boss leads to entry 1 of the order and the second to entry 2.
        const int theme = bg.colorOrder[static_cast<size_t>(boss + 1)];
        PlanetStatus& planet = LoneBoss(gm->currentTrack);
        platform::SceneObject& beam = BeamAt(planet);
        Frames(6);
        ASSERT_TRUE(planet.DieFlg);
        // Removed before the wait, so it is gone when the next boss is set up.
        game->scene().DestroyObject(beam);
        EXPECT_EQ(gm->planetBreakCount, boss + 1);
        Frames(40);  // the colours take half a second
        const platform::Rgba now = bg.MeteoriteMesh->sharedMaterial.GetColor(BackgroundManager::kBaseColor);
        const platform::Rgba want = bg.SpaceColor->MeteoriteColors[static_cast<size_t>(theme)];
        EXPECT_NEAR(now.r, want.r, 1e-5f) << "boss " << boss + 1 << ", theme " << theme;
        EXPECT_NEAR(now.g, want.g, 1e-5f) << "boss " << boss + 1 << ", theme " << theme;
        EXPECT_NEAR(now.b, want.b, 1e-5f) << "boss " << boss + 1 << ", theme " << theme;
    }
}

TEST_F(PlayPresentation, ABreakShowsItsScoreWhereTheCameraSeesIt) {
    ASSERT_NE(CameraManager::instance, nullptr);
    ASSERT_NE(CameraManager::instance->rig, nullptr);
    PlanetStatus* target = nullptr;
    for (PlanetStatus* t : Targets(Group(0))) {
        // Leaves out random targets, side objects and boss dummies. The last ordinary target found
        // is the one used.
        if (!t->RandomFlg && !t->SideObjectFlg && !t->BossDummyFlg) target = t;
    }
    ASSERT_NE(target, nullptr);
    // With every pop-up hidden at the start, an active first one below can only come from this
    // break.
    for (PopUISet* pop : ui->PopScoreSet) ASSERT_FALSE(pop->gameObject().activeSelf());
    gm->setBeamPower = 1000.0f;
    // An action hit: it shakes nothing, so the camera stands where it stood at the break.
    platform::SceneObject& beam = BeamAt(*target, "Action");
    Frames(4);
    ASSERT_TRUE(target->DieFlg);
    game->scene().DestroyObject(beam);
    PopUISet* shown = ui->PopScoreSet[0];
    EXPECT_TRUE(shown->gameObject().activeSelf());
    // Follows the hit point through the camera to the screen and from there into the canvas, which
    // is where the pop-up must start.
    const platform::Vec3 screen = CameraManager::instance->rig->WorldToScreen(target->hitPos + ui->offset);
    const platform::Vec2 local = ui->PopUpUI->CanvasToLocal({screen.x, screen.y});
    EXPECT_NEAR(shown->gameObject().node().localPosition.x, local.x, 1e-2f);
    // It has started its rise from there.
    EXPECT_GE(shown->gameObject().node().localPosition.y, local.y - 1e-2f);
    // The rise has begun within the four frames, so y may lie anywhere between the start and the
    // full riseDistance, while x has to match.
    EXPECT_LE(shown->gameObject().node().localPosition.y, local.y + shown->riseDistance);
}

}  // namespace
