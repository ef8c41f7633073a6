#include "data/levelUpScore.h"

#include "data/JsonFields.h"

const std::vector<levelUpScore::Param>& levelUpScore::rows() const {
    static const std::vector<Param> empty;
    return sheets.empty() ? empty : sheets.front().list;
}

std::shared_ptr<const levelUpScore> levelUpScore::Load(platform::DataAssetLoader& loader,
                                                       const std::string& path) {
    return loader.Load<levelUpScore>(path, [](const nlohmann::json& doc) {
        levelUpScore asset;
        asset.sheets = ReadSheets<Sheet>(doc, [](const JsonFields& r) {
            Param p;
            p.level = r.Int("level");
            p.score = r.Double("score");
            return p;
        });
        return asset;
    });
}
