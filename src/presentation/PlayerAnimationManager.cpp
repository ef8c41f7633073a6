/*
 * Turns addresses into live children of this object: a spawn call starts a load, its callback
 * builds a template from the descriptor, and the instantiate step swaps the old child for the new
 * one. The colour set and the game manager hold plain pointers to the beam inside the effect, so
 * those are cleared before the old effect is destroyed and set again afterwards. Controllers are
 * resolved in Awake, and setAnimator picks one by action row.
 */
#include "presentation/PlayerAnimationManager.h"

#include "data/PlayerAnimator.h"
#include "data/actionList.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/motion/AnimController.h"
#include "platform/motion/AnimatorHandle.h"
#include "play/GameManager.h"
#include "presentation/BeamColorSet.h"
#include "presentation/ChargeBeam.h"
#include "presentation/ContentBuilder.h"

void PlayerAnimationManager::Awake() {
    instance = this;
    // The handler captures this, so OnDestroy must clear the subscription. Only the manager that
    // holds the instance slot rescales the beam.
    listening_.Add(GameManager::ChargeBeamStored, [this](::ChargeBeam* set) {
        if (instance == this && set) set->SetFxScale();
    });
    if (!actionList && services().assets)
        actionList = ::actionList::Load(*services().assets, "Sheets/actionList");
    controllers.clear();
    if (PlayerAnimator && services().addressLoader) {
        for (const std::string& address : PlayerAnimator->CharacterAnimator) {
            // Each address adds one entry, even a null one, so positions keep matching
            // CharacterAnimator; setAnimator relies on that and tests the entry before use.
            controllers.push_back(ContentBuilder::LoadController(*services().addressLoader, address));
        }
    }
}

void PlayerAnimationManager::OnDestroy() {
    // Both callbacks capture this, so pending loads are cancelled before the object goes away.
    playerRequest_.Cancel();
    beamFxRequest_.Cancel();
    listening_.Clear();
    if (instance == this) instance = nullptr;
}

void PlayerAnimationManager::spawnPlayer(const std::string& playerPath) {
    auto* loader = services().addressLoader;
    if (!loader) return;
    playerRequest_.Cancel();
    playerRequest_ =
        loader->LoadAsync(playerPath, [this](const platform::LoadedAsset& a) { OnPlayerLoaded(a); });
}

void PlayerAnimationManager::spawnBeamFx(const std::string& path) {
    auto* loader = services().addressLoader;
    if (!loader) return;
    beamFxRequest_.Cancel();
    beamFxRequest_ = loader->LoadAsync(path, [this](const platform::LoadedAsset& a) { OnBeamFxLoaded(a); });
}

void PlayerAnimationManager::OnPlayerLoaded(const platform::LoadedAsset& asset) {
    // A failed load keeps the model on show; the loader has logged why.
    if (!asset.ok) return;
    ContentBuilder::Context ctx{services().materials, services().addressLoader, beamColor};
    try {
        // The template is built as the argument, so an error thrown while building it comes before
        // the old model is destroyed.
        InstantiatePlayerSet(ContentBuilder::ModelTemplate(asset.descriptor, ctx));
    } catch (const platform::DataAssetError& e) {
        platform::Log::Error("Player model \"" + asset.address + "\" refused: " + e.pointer() + ": " +
                             e.what());
    }
}

void PlayerAnimationManager::OnBeamFxLoaded(const platform::LoadedAsset& asset) {
    if (!asset.ok) return;
    ContentBuilder::Context ctx{services().materials, services().addressLoader, beamColor};
    try {
        InstantiateBeamFxSet(ContentBuilder::FxTemplate(asset.descriptor, ctx));
    } catch (const platform::DataAssetError& e) {
        platform::Log::Error("Beam effect \"" + asset.address + "\" refused: " + e.pointer() + ": " +
                             e.what());
    }
}

platform::SceneObject& PlayerAnimationManager::Place(const platform::Template& prefab) {
    platform::SceneObject& obj = prefab(gameObject());
    // Position and rotation are zeroed so the child sits on this object; the scale stays as the
    // template made it.
    obj.node().localPosition = platform::Vec3(0.0f);
    obj.node().localEulerAngles = platform::Vec3(0.0f);
    return obj;
}

void PlayerAnimationManager::InstantiatePlayerSet(const platform::Template& playerObject) {
    if (player) {
        gameObject().DestroyChild(*player);
        player = nullptr;
        // The animator was found inside the old model, so its pointer must go with it.
        playerAnimator = nullptr;
    }
    player = &Place(playerObject);
    playerAnimator = player->GetComponentInChildren<platform::AnimatorHandle>(true);
    // The new model needs the saved action's controller and effect again.
    OnPlayerSpawned.Raise();
}

void PlayerAnimationManager::InstantiateBeamFxSet(const platform::Template& beamFxObject) {
    if (beamFx) {
        // Detached only if the colour set still points at this effect's beam; a beam set by
        // someone else is left alone.
        if (BeamColorSet && beamFx->GetComponentInChildren<::ChargeBeam>(true) == BeamColorSet->ChargeBeam) {
            BeamColorSet->SetChargeBeam(nullptr);
        }
        if (GameManager::instance && GameManager::instance->ChargeBeam &&
            &GameManager::instance->ChargeBeam->gameObject() == beamFx) {
            GameManager::instance->ChargeBeam = nullptr;
        }
        gameObject().DestroyChild(*beamFx);
        beamFx = nullptr;
        FxAnimator = nullptr;
    }
    beamFx = &Place(beamFxObject);
    FxAnimator = beamFx->GetComponentInChildren<platform::AnimatorHandle>(true);
    ::ChargeBeam* charge = beamFx->GetComponentInChildren<::ChargeBeam>(true);
    // An effect without a beam passes null to both holders, which is why charge is tested before
    // it is scaled. The colour check comes last, when the new beam is registered.
    if (BeamColorSet) BeamColorSet->SetChargeBeam(charge);
    if (GameManager::instance) GameManager::instance->ChargeBeam = charge;
    if (charge) charge->SetFxScale();
    if (BeamColorSet) BeamColorSet->CheckBeamColor();
}

void PlayerAnimationManager::setAnimator(int no) {
    if (!actionList || no < 0 || static_cast<size_t>(no) >= actionList->rows().size()) {
        platform::Log::Warning("PlayerAnimationManager: no action row " + std::to_string(no));
        return;
    }
    // Sheet numbers count from 1 and the vector from 0: a playerAnimatorNo of 3 picks
    // controllers[2], while 0 becomes -1 and is refused with a warning.
    const int index = actionList->rows()[static_cast<size_t>(no)].playerAnimatorNo - 1;
    if (index < 0 || static_cast<size_t>(index) >= controllers.size() ||
        !controllers[static_cast<size_t>(index)]) {
        platform::Log::Warning("PlayerAnimationManager: no animator controller " + std::to_string(index + 1));
        return;
    }
    setPlayerAnimator(controllers[static_cast<size_t>(index)]);
}

void PlayerAnimationManager::setPlayerAnimator(std::shared_ptr<const platform::AnimController> animator) {
    if (playerAnimator) playerAnimator->SetController(std::move(animator));
}

void PlayerAnimationManager::MotionChange(Animations Animations) {
    for (platform::AnimatorHandle* a : {playerAnimator, FxAnimator}) {
        if (!a) continue;
        // The number is written before the trigger, so a transition on "Change" finds the new
        // action.
        a->SetInteger("ActionNo", static_cast<int>(Animations));
        a->SetTrigger("Change");
    }
}
