#include "data/StatusParameter.h"
#include "platform/DataAssetLoader.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "scene/SceneParts.h"

namespace scene {

void BuildFoundation(GameScene& game) {
    platform::SceneObject& root = game.Root("Foundation");
    SavePrefs& save = root.AddComponent<SavePrefs>();
    if (platform::DataAssetLoader* assets = game.services().assets) {
        save.StatusParameter = ::StatusParameter::Load(*assets);
    }
}

}  // namespace scene
