/*
 * Builds the skin rows from a sheet document and lends out those of the first sheet. Row numbers
 * must equal their index, so a number can be used directly to find its row.
 */
#include "data/skinList.h"

#include "data/JsonFields.h"

const std::vector<skinList::Param>& skinList::rows() const {
    static const std::vector<Param> empty;
    return sheets.empty() ? empty : sheets.front().list;
}

std::shared_ptr<const skinList> skinList::Load(platform::DataAssetLoader& loader, const std::string& path) {
    return loader.Load<skinList>(path, [](const nlohmann::json& doc) {
        skinList asset;
        // Lives outside the row reader because ReadItemPage needs the previous row's page on the
        // next call.
        int lastPage = 0;
        asset.sheets = ReadSheets<Sheet>(
            doc,
            [&lastPage](const JsonFields& r, int index) {
                Param p;
                p.no = ReadRowNumber(r, "no", index);
                p.page = ReadItemPage(r, index, lastPage);
                p.pageNum = r.IntIn("pageNum", 0);
                p.unlockPattern = ReadUnlockPattern(r);
                // unlockPattern must be read first, since it picks the bound: 0 is refused for
                // "Level" but accepted for "ChestRoom".
                p.unlockLevel = r.IntIn("unlockLevel", p.unlockPattern == "Level" ? 1 : 0);
                p.imageName = r.String("imageName");
                p.prefabName = r.String("prefabName");
                p.skinName = r.String("skinName");
                p.Color = r.String("Color");
                return p;
            },
            1, kMaxItemRows);
        return asset;
    });
}
