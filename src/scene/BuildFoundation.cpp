#include <cstdint>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "bridges/AdManager.h"
#include "bridges/CommonNativeManager.h"
#include "data/JsonFields.h"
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

namespace {

// The developer's save switch and its values: the "save" section of the foundation's scene values.
struct SaveValues {
    bool Debug = false;
    int32_t DebugLevel = 1, DebugStrengthLevel = 1, DebugSpeedLevel = 1, DebugStaminaLevel = 1,
            DebugOfflineLevel = 1, DebugSetSkin = 0, DebugSetAction = 0;
    double DebugCoin = 100, DebugHighScore = 0;
};

// A field left out keeps the built-in value; a field of the wrong type refuses the file (the
// loader names the field), so a typo never silently plays from the real save.
void ApplySaveValues(platform::DataAssetLoader& assets, SavePrefs& save) {
    const auto values = assets.Load<SaveValues>("scene/foundation", [](const nlohmann::json& doc) {
        SaveValues v;
        const JsonFields root(doc, "");
        if (!root.Has("save")) return v;
        const JsonFields f = root.Field("save");
        auto read = [&f](const char* name, auto& target) {
            if (!f.Has(name)) return;
            using T = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<T, bool>) {
                target = f.Bool(name);
            } else if constexpr (std::is_integral_v<T>) {
                target = f.Int(name);
            } else {
                target = f.Double(name);
            }
        };
        read("Debug", v.Debug);
        read("DebugLevel", v.DebugLevel);
        read("DebugCoin", v.DebugCoin);
        read("DebugHighScore", v.DebugHighScore);
        read("DebugStrengthLevel", v.DebugStrengthLevel);
        read("DebugSpeedLevel", v.DebugSpeedLevel);
        read("DebugStaminaLevel", v.DebugStaminaLevel);
        read("DebugOfflineLevel", v.DebugOfflineLevel);
        read("DebugSetSkin", v.DebugSetSkin);
        read("DebugSetAction", v.DebugSetAction);
        return v;
    });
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
    }

    root.CreateChild("CommonNativeManager").AddComponent<CommonNativeManager>();

    // The plug-in addresses its messages to this object by name.
    const DesktopCommonPlugin* plugin = game.plugin();
    root.CreateChild(plugin ? plugin->settings().messageTarget : "AdManager").AddComponent<AdManager>();
}

}  // namespace scene
