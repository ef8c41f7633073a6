#include "bridges/AdManager.h"
#include "bridges/CommonNativeManager.h"
#include "data/StatusParameter.h"
#include "data/bonusPrice.h"
#include "data/levelUpScore.h"
#include "economy/DoubleExtensions.h"
#include "economy/StatusManager.h"
#include "platform/DataAssetLoader.h"
#include "platform/SceneObject.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "scene/SceneParts.h"

namespace scene {

void BuildFoundation(GameScene& game) {
    platform::SceneObject& root = game.Root("Foundation");
    // Every number on screen goes through the big-number text, which cannot reach the services.
    if (const platform::Culture* culture = game.services().culture) DoubleExtensions::SetCulture(*culture);

    // The save store first: the ads bridge reads the saved play count when it is made.
    SavePrefs& save = root.CreateChild("SavePrefs").AddComponent<SavePrefs>();
    if (platform::DataAssetLoader* assets = game.services().assets) {
        save.StatusParameter = ::StatusParameter::Load(*assets);
    }

    StatusManager& status = root.CreateChild("StatusManager").AddComponent<StatusManager>();
    if (platform::DataAssetLoader* assets = game.services().assets) {
        status.bonusPrice = ::bonusPrice::Load(*assets);
        status.levelUpScore = ::levelUpScore::Load(*assets);
    }

    root.CreateChild("CommonNativeManager").AddComponent<CommonNativeManager>();

    // The plug-in addresses its messages to this object by name.
    const DesktopCommonPlugin* plugin = game.plugin();
    root.CreateChild(plugin ? plugin->settings().messageTarget : "AdManager").AddComponent<AdManager>();
}

}  // namespace scene
