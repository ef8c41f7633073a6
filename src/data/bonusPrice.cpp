/*
 * Builds a price table from a sheet document and lends out the first sheet's rows, which are
 * numbered from 0 so that a status level is its own index.
 */
#include "data/bonusPrice.h"

#include "data/JsonFields.h"

namespace {
constexpr size_t kTableRows = 100;
}

const std::vector<bonusPrice::Param>& bonusPrice::rows() const {
    static const std::vector<Param> empty;
    return sheets.empty() ? empty : sheets.front().list;
}

std::shared_ptr<const bonusPrice> bonusPrice::Load(platform::DataAssetLoader& loader,
                                                   const std::string& path) {
    return loader.Load<bonusPrice>(path, [](const nlohmann::json& doc) {
        bonusPrice asset;
        // Status levels 0 to 99 read their row.
        asset.sheets = ReadSheets<Sheet>(
            doc,
            [](const JsonFields& r, int index) {
                Param p;
                p.level = ReadRowNumber(r, "level", index);
                p.bonusPrice = r.IntIn("bonusPrice", 0);
                return p;
            },
            kTableRows);
        return asset;
    });
}
