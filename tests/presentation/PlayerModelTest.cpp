/*
 * Drives a player manager through model and effect loads, frame by frame, and checks what ends up
 * under its object. The fixture builds the manager on top of the shared presentation scene and
 * subscribes to the spawn event, so a finished model load requests the saved action's effect
 * again. Tests therefore set the save and levels first, request loads, run frames and only then
 * look at the children, animators and colours.
 */
#include <cmath>

#include "data/BeamColor.h"
#include "data/PlayerAnimator.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/motion/AnimatorHandle.h"
#include "presentation/BeamColorSet.h"
#include "presentation/ChargeBeam.h"
#include "presentation/PlayerAnimationManager.h"
#include "presentation/PresentationFixture.h"

namespace {

using Anim = PlayerAnimationManager::Animations;

class PlayerModelTest : public PresentationFixture {
protected:
    // The manager's fields are filled in while its object is inactive, and the object is activated
    // last, so work that waits for activation finds the animator data and colours in place.
    PlayerModelTest() {
        colors = &Object("BeamColors").AddComponent<BeamColorSet>();
        platform::SceneObject& obj = Object("Player");
        obj.SetActive(false);
        manager = &obj.AddComponent<PlayerAnimationManager>();
        manager->PlayerAnimator = PlayerAnimator::Load(assets);
        manager->beamColor = BeamColor::Load(assets);
        manager->BeamColorSet = colors;
        obj.SetActive(true);
        // What the collection screen does with a new model: the saved action's set and effect again.
        spawned = PlayerAnimationManager::OnPlayerSpawned.Subscribe([this] {
            // The saved action number is used directly as a zero-based row index: action 3 reads
            // the fourth row of the action sheet.
            const auto no = static_cast<size_t>(save->setAction);
            manager->setAnimator(save->setAction);
            manager->spawnBeamFx(manager->actionList->rows().at(no).fxPrefab);
        });
    }

    std::vector<std::string> Children() const {
        std::vector<std::string> names;
        for (const auto& c : manager->gameObject().children()) names.push_back(c->name());
        return names;
    }

    BeamColorSet* colors = nullptr;
    PlayerAnimationManager* manager = nullptr;
    // The subscribed callback captures this. As the last member the token is destroyed first,
    // ahead of the base fixture's scene and save.
    platform::Event<>::Token spawned;
};

TEST_F(PlayerModelTest, ResolvesEveryControllerAndTheActionSheetWhenCreated) {
    ASSERT_EQ(manager->controllers.size(), manager->PlayerAnimator->CharacterAnimator.size());
    for (const auto& c : manager->controllers) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->parameter, "ActionNo");
        EXPECT_EQ(c->trigger, "Change");
    }
    ASSERT_NE(manager->actionList, nullptr);
    EXPECT_FALSE(manager->actionList->rows().empty());
}

TEST_F(PlayerModelTest, LoadsCompleteOnALaterFrameAndTheLatestChoiceWins) {
    save->setAction = 3;  // what the collection screen saves when action 3 is chosen
    manager->spawnPlayer("Model/Skin_01");
    manager->spawnBeamFx("Fx/Action_01");
    // Requests return before anything is made, so the player stays null until a frame has run.
    EXPECT_EQ(manager->player, nullptr);
    // A skin and an action change while the first loads are still pending.
    manager->spawnBeamFx("Fx/Action_03");
    manager->spawnPlayer("Model/Skin_05");
    Frames(1);
    ASSERT_NE(manager->player, nullptr);
    EXPECT_EQ(manager->player->name(), "Skin_05");
    Frames(1);  // the new model re-applies the saved action, which reloads its effect
    ASSERT_NE(manager->beamFx, nullptr);
    EXPECT_EQ(manager->beamFx->name(), "Action_03");
    // The exact list shows that the overtaken Skin_01 and Action_01 left nothing behind, and that
    // requesting Action_03 twice left one copy.
    EXPECT_EQ(Children(), (std::vector<std::string>{"Skin_05", "Action_03"}));
    EXPECT_EQ(manager->player->node().localPosition, platform::Vec3(0.0f));

    // Row 3's playerAnimatorNo picks the controller.
    const int no = manager->actionList->rows()[3].playerAnimatorNo;
    ASSERT_NE(manager->playerAnimator, nullptr);
    // The sheet counts controllers from 1 and the vector from 0, so a playerAnimatorNo of 1 means
    // controllers[0].
    EXPECT_EQ(manager->playerAnimator->controller(), manager->controllers[static_cast<size_t>(no - 1)]);

    manager->spawnPlayer("Model/Skin_02");
    Frames(3);
    // The new model brings the saved action's effect again, made after it.
    EXPECT_EQ(Children(), (std::vector<std::string>{"Skin_02", "Action_03"}));
}

TEST_F(PlayerModelTest, TheEffectBecomesTheChargeEffectSizedAndColouredForTheStatuses) {
    // The levels are set before the effect is requested, so they are already there when it is
    // built.
    SetLevels(10, 10, 7);  // total 27: colour set 0, ring scale 3
    manager->spawnBeamFx("Fx/Action_00");
    Frames(1);
    ASSERT_NE(manager->beamFx, nullptr);
    ChargeBeam* charge = manager->beamFx->GetComponent<ChargeBeam>();
    ASSERT_NE(charge, nullptr);
    // The colour set and the game must both point at the component on the new effect, not at one
    // from an earlier effect.
    EXPECT_EQ(colors->ChargeBeam, charge);
    EXPECT_EQ(game->ChargeBeam, charge);
    EXPECT_EQ(colors->setColorNo, 0);
    ASSERT_FALSE(charge->chargeOutFx.empty());
    EXPECT_NEAR(charge->chargeOutFx[0]->node().localScale.x, 3.0f, 1e-5f);
    ASSERT_FALSE(charge->BeamFx.empty());
    ASSERT_FALSE(charge->BeamFx[0].BaseColor.empty());
    EXPECT_EQ(charge->BeamFx[0].BaseColor[0]->startColor.color,
              manager->beamColor->BeamColorList[0].BaseColor);
}

TEST_F(PlayerModelTest, MotionsPlayOnTheModelAndTheEffectTogether) {
    manager->spawnPlayer("Model/Skin_00");
    Frames(2);
    ASSERT_NE(manager->playerAnimator, nullptr);
    ASSERT_NE(manager->FxAnimator, nullptr);
    manager->MotionChange(Anim::AttackStart);
    manager->MotionChange(Anim::AttackAction);
    for (const platform::AnimatorHandle* a : {manager->playerAnimator, manager->FxAnimator}) {
        EXPECT_EQ(a->GetInteger("ActionNo"), 21);
        // Two motion changes fire the trigger twice, while ActionNo keeps just the last value. The
        // model's state is read only after another frame.
        EXPECT_EQ(a->TriggerCount("Change"), 2);
    }
    Frames(1);
    EXPECT_EQ(manager->playerAnimator->currentState(), 21);
}

TEST_F(PlayerModelTest, AFailedLoadKeepsWhatIsShown) {
    manager->spawnPlayer("Model/Skin_00");
    Frames(1);
    platform::SceneObject* before = manager->player;
    manager->spawnPlayer("Model/NoSuchSkin");
    manager->spawnBeamFx("../etc/passwd");
    Frames(1);
    EXPECT_EQ(manager->player, before);
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "NoSuchSkin"));
}

}  // namespace
