#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AddressLoader.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameContext.h"
#include "platform/core/Template.h"

class BeamColor;
class BeamColorSet;
class PlayerAnimator;
class actionList;
namespace platform {
struct AnimController;
class AnimatorHandle;
class SceneObject;
}  // namespace platform

// Loads the player model of the chosen skin and the beam effect of the chosen action by address,
// gives the model the action's animation controller, and plays the attack motions on both.
// Loads finish on a later frame; only the latest request of each kind is kept, so a quick change
// of mind ends on the last choice.
class PlayerAnimationManager : public platform::Component {
public:
    // Value written to the int parameter "ActionNo".
    enum class Animations : int {
        Wait = 0,
        AttackStart = 20,
        AttackAction = 21,
        AttackToWait = 22,
        AttackSeries = 30
    };

    static inline platform::InstanceSlot<PlayerAnimationManager> instance;
    // A new player model is in place; the collection screen gives it the saved action again.
    static inline platform::GameEvent<> OnPlayerSpawned;

    void spawnPlayer(const std::string& playerPath);
    void spawnBeamFx(const std::string& path);
    void InstantiatePlayerSet(const platform::Template& playerObject);
    void InstantiateBeamFxSet(const platform::Template& beamFxObject);
    void setAnimator(int no);
    void setPlayerAnimator(std::shared_ptr<const platform::AnimController> animator);
    void MotionChange(Animations Animations);

    void Awake() override;
    void OnDestroy() override;

    // Current instances; absent until the first load completes.
    platform::AnimatorHandle* playerAnimator = nullptr;
    platform::AnimatorHandle* FxAnimator = nullptr;
    platform::SceneObject* player = nullptr;
    platform::SceneObject* beamFx = nullptr;

    // Scene references.
    std::shared_ptr<const ::PlayerAnimator> PlayerAnimator;
    ::BeamColorSet* BeamColorSet = nullptr;
    std::shared_ptr<const ::BeamColor> beamColor;  // colour sets handed to the loaded effects
    std::shared_ptr<const ::actionList> actionList;

    // Controllers of PlayerAnimator, resolved when created (entry i: CharacterAnimator[i]).
    std::vector<std::shared_ptr<const platform::AnimController>> controllers;

private:
    platform::Subscriptions listening_;  // the facts of the play this manager shows
    void OnPlayerLoaded(const platform::LoadedAsset& asset);
    void OnBeamFxLoaded(const platform::LoadedAsset& asset);
    platform::SceneObject& Place(const platform::Template& prefab);

    platform::AddressLoader::Request playerRequest_;
    platform::AddressLoader::Request beamFxRequest_;
};
