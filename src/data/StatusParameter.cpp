#include "data/StatusParameter.h"

#include "data/JsonFields.h"

std::shared_ptr<const StatusParameter> StatusParameter::Load(platform::DataAssetLoader& loader,
                                                             const std::string& path) {
    return loader.Load<StatusParameter>(path, [](const nlohmann::json& doc) {
        StatusParameter asset;
        asset.StatusList = JsonFields(doc, "").List<DefaultStatus>("StatusList", [](const JsonFields& f) {
            DefaultStatus s;
            s.coin = f.Int("coin");
            s.highScore = f.Int("highScore");
            s.level = f.Int("level");
            s.strengthLevel = f.Int("strengthLevel");
            s.speedLevel = f.Int("speedLevel");
            s.staminaLevel = f.Int("staminaLevel");
            s.offlineLevel = f.Int("offlineLevel");
            s.skin = f.Int("skin");
            s.action = f.Int("action");
            return s;
        });
        return asset;
    });
}
