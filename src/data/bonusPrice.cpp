#include "data/bonusPrice.h"

#include "data/JsonFields.h"

const std::vector<bonusPrice::Param>& bonusPrice::rows() const {
    static const std::vector<Param> empty;
    return sheets.empty() ? empty : sheets.front().list;
}

std::shared_ptr<const bonusPrice> bonusPrice::Load(platform::DataAssetLoader& loader,
                                                   const std::string& path) {
    return loader.Load<bonusPrice>(path, [](const nlohmann::json& doc) {
        bonusPrice asset;
        asset.sheets = ReadSheets<Sheet>(doc, [](const JsonFields& r) {
            Param p;
            p.level = r.Int("level");
            p.bonusPrice = r.Int("bonusPrice");
            return p;
        });
        return asset;
    });
}
