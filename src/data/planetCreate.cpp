/*
 * Builds the target group rows from a sheet document and lends out those of the first sheet, which
 * must hold at least one.
 */
#include "data/planetCreate.h"

#include "data/JsonFields.h"

const std::vector<planetCreate::Param>& planetCreate::rows() const {
    static const std::vector<Param> empty;
    return sheets.empty() ? empty : sheets.front().list;
}

std::shared_ptr<const planetCreate> planetCreate::Load(platform::DataAssetLoader& loader,
                                                       const std::string& path) {
    return loader.Load<planetCreate>(path, [](const nlohmann::json& doc) {
        planetCreate asset;
        asset.sheets = ReadSheets<Sheet>(doc, [](const JsonFields& r, int index) {
            Param p;
            // Numbers run one ahead of the index: the row at index 0 must say 1, or the document
            // is refused.
            p.no = ReadRowNumber(r, "no", index + 1);
            p.planet = r.Bool("planet");
            p.cave = r.IntIn("cave", 0);
            p.background = r.IntIn("background", 0);
            return p;
        });
        return asset;
    });
}
