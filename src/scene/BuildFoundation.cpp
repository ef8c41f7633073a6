#include <fstream>
#include <string>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "bridges/AdManager.h"
#include "bridges/CommonNativeManager.h"
#include "data/StatusParameter.h"
#include "data/bonusPrice.h"
#include "data/levelUpScore.h"
#include "economy/DoubleExtensions.h"
#include "economy/StatusManager.h"
#include "platform/DataAssetLoader.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "save/SavePrefs.h"
#include "scene/GameScene.h"
#include "scene/SceneParts.h"

namespace scene {

namespace {

using Json = nlohmann::json;

// The developer's save switch and its values, from the "save" section of the foundation's scene
// values. A missing file or field keeps the built-in value (the switch off); a wrong type is
// refused with the field named, so a typo never silently plays from the real save.
void ApplySaveValues(const std::string& path, SavePrefs& save) {
    std::ifstream in(path);
    if (!in) return;
    const Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        platform::Log::Error("Foundation values unreadable: " + path);
        return;
    }
    const Json section = doc.value("save", Json::object());
    auto field = [&](const char* name, auto& target) {
        if (!section.contains(name)) return;
        const Json& v = section.at(name);
        using T = std::decay_t<decltype(target)>;
        const bool fits = std::is_same_v<T, bool> ? v.is_boolean()
                          : std::is_integral_v<T> ? v.is_number_integer()
                                                  : v.is_number();
        if (!fits) {
            platform::Log::Error(path + ": /save/" + name + " has the wrong type; keeping " + std::to_string(target));
            return;
        }
        target = v.get<T>();
    };
    field("Debug", save.Debug);
    field("DebugLevel", save.DebugLevel);
    field("DebugCoin", save.DebugCoin);
    field("DebugHighScore", save.DebugHighScore);
    field("DebugStrengthLevel", save.DebugStrengthLevel);
    field("DebugSpeedLevel", save.DebugSpeedLevel);
    field("DebugStaminaLevel", save.DebugStaminaLevel);
    field("DebugOfflineLevel", save.DebugOfflineLevel);
    field("DebugSetSkin", save.DebugSetSkin);
    field("DebugSetAction", save.DebugSetAction);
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
    }
    ApplySaveValues(game.AssetPath("scene/foundation.json"), save);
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
