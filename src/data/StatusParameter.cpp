/*
 * Reads a list of starting values, checking each number against its lower bound, and refuses a
 * document whose list is empty.
 */
#include "data/StatusParameter.h"

#include "data/JsonFields.h"

std::shared_ptr<const StatusParameter> StatusParameter::Load(platform::DataAssetLoader& loader,
                                                             const std::string& path) {
    return loader.Load<StatusParameter>(path, [](const nlohmann::json& doc) {
        StatusParameter asset;
        const JsonFields root(doc, "");
        asset.StatusList = root.List<DefaultStatus>("StatusList", [](const JsonFields& f) {
            DefaultStatus s;
            // IntIn throws when the member is missing, so the defaults in the struct, such as coin
            // = 100, never fill a gap in the file. Levels start at 1, while coins, scores and item
            // numbers may be 0.
            s.coin = f.IntIn("coin", 0);
            s.highScore = f.IntIn("highScore", 0);
            s.level = f.IntIn("level", 1);
            s.strengthLevel = f.IntIn("strengthLevel", 1);
            s.speedLevel = f.IntIn("speedLevel", 1);
            s.staminaLevel = f.IntIn("staminaLevel", 1);
            s.offlineLevel = f.IntIn("offlineLevel", 1);
            s.skin = f.IntIn("skin", 0);
            s.action = f.IntIn("action", 0);
            return s;
        });
        // The reset reads the first entry.
        if (asset.StatusList.empty()) root.Field("StatusList").Fail("expected at least one entry");
        return asset;
    });
}
