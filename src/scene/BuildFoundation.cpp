
#include <nlohmann/json.hpp>

#include "bridges/AdManager.h"
#include "bridges/CommonNativeManager.h"
#include "data/Economy.h"
#include "data/JsonFields.h"
#include "data/StatusParameter.h"
#include "data/bonusPrice.h"
#include "data/levelUpScore.h"
#include "economy/DoubleExtensions.h"
#include "economy/StatusManager.h"
#include "platform/assets/DataAssetLoader.h"
#include "platform/core/SceneObject.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "scene/SceneParts.h"
#include "scene/SceneValues.h"

namespace scene {

// Every field is required: a value left out or of the wrong type refuses the file (the loader
// names the field), so a typo never silently plays from the real save.
std::shared_ptr<const SaveValues> LoadSaveValues(platform::DataAssetLoader& assets, const std::string& path) {
    return assets.Load<SaveValues>(path, [](const nlohmann::json& doc) {
        const JsonFields f = JsonFields(doc, "").Field("save");
        SaveValues v;
        v.Debug = f.Bool("Debug");
        v.DebugLevel = f.IntIn("DebugLevel", 1);
        // No more than the save itself holds for an amount.
        v.DebugCoin = f.DoubleIn("DebugCoin", 0, 1e300);
        v.DebugHighScore = f.DoubleIn("DebugHighScore", 0, 1e300);
        v.DebugStrengthLevel = f.IntIn("DebugStrengthLevel", 1);
        v.DebugSpeedLevel = f.IntIn("DebugSpeedLevel", 1);
        v.DebugStaminaLevel = f.IntIn("DebugStaminaLevel", 1);
        v.DebugOfflineLevel = f.IntIn("DebugOfflineLevel", 1);
        v.DebugSetSkin = f.IntIn("DebugSetSkin", 0);
        v.DebugSetAction = f.IntIn("DebugSetAction", 0);
        return v;
    });
}

namespace {

void ApplySaveValues(platform::DataAssetLoader& assets, SavePrefs& save) {
    const auto values = LoadSaveValues(assets);
    if (!values) return;
    save.Debug = values->Debug;
    save.DebugLevel = values->DebugLevel;
    save.DebugCoin = values->DebugCoin;
    save.DebugHighScore = values->DebugHighScore;
    save.DebugStrengthLevel = values->DebugStrengthLevel;
    save.DebugSpeedLevel = values->DebugSpeedLevel;
    save.DebugStaminaLevel = values->DebugStaminaLevel;
    save.DebugOfflineLevel = values->DebugOfflineLevel;
    save.DebugSetSkin = values->DebugSetSkin;
    save.DebugSetAction = values->DebugSetAction;
}

}  // namespace

void BuildFoundation(GameScene& game) {
    platform::SceneObject& root = game.Root("Foundation");
    // Every number on screen goes through the big-number text, which cannot reach the services.
    if (const platform::Culture* culture = game.services().culture) DoubleExtensions::SetCulture(*culture);

    // The save store first: the ads bridge reads the saved play count when it is made.
    // Made inactive so its scene values are in place before it wakes and loads the save.
    platform::SceneObject& saveObject = root.CreateChild("SavePrefs");
    saveObject.SetActive(false);
    SavePrefs& save = saveObject.AddComponent<SavePrefs>();
    if (platform::DataAssetLoader* assets = game.services().assets) {
        save.StatusParameter = ::StatusParameter::Load(*assets);
        ApplySaveValues(*assets, save);
    }
    saveObject.SetActive(true);

    StatusManager& status = root.CreateChild("StatusManager").AddComponent<StatusManager>();
    if (platform::DataAssetLoader* assets = game.services().assets) {
        status.bonusPrice = ::bonusPrice::Load(*assets);
        status.levelUpScore = ::levelUpScore::Load(*assets);
        // A refused sheet is logged (and stops a checked start); the game plays on the shipped values.
        if (const auto economy = ::Economy::Load(*assets)) status.economy = *economy;
    }

    root.CreateChild("CommonNativeManager").AddComponent<CommonNativeManager>();

    // The plug-in addresses its messages to this object by name.
    const DesktopCommonPlugin* plugin = game.plugin();
    root.CreateChild(plugin ? plugin->settings().messageTarget : "AdManager").AddComponent<AdManager>();
}

}  // namespace scene
