#include "play/GameManager.h"
#include "play/StateManager.h"
#include "scene/GameScene.h"
#include "scene/SceneParts.h"

namespace scene {

void BuildField(GameScene& game) {
    platform::SceneObject& field = game.Root("Field");
    field.AddComponent<StateManager>();
    field.AddComponent<GameManager>();
}

}  // namespace scene
