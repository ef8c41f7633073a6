/*
 * Builds the action rows from a sheet document and lends out those of the first sheet. Rows are
 * checked in file order, because the page rule compares each row with the one before.
 */
#include "data/actionList.h"

#include "data/JsonFields.h"

const std::vector<actionList::Param>& actionList::rows() const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<Param> empty;
    return sheets.empty() ? empty : sheets.front().list;
}

std::shared_ptr<const actionList> actionList::Load(platform::DataAssetLoader& loader,
                                                   const std::string& path) {
    return loader.Load<actionList>(path, [](const nlohmann::json& doc) {
        actionList asset;
        int lastPage = 0;
        asset.sheets = ReadSheets<Sheet>(
            doc,
            [&lastPage](const JsonFields& r, int index) {
                Param p;
                p.no = ReadRowNumber(r, "no", index);
                p.page = ReadItemPage(r, index, lastPage);
                p.pageNum = r.IntIn("pageNum", 0);
                p.unlockPattern = ReadUnlockPattern(r);
                // The bound depends on the pattern read just above: a "Level" row needs at least
                // 1, while a "LuckyBox" row may hold 0.
                p.unlockLevel = r.IntIn("unlockLevel", p.unlockPattern == "Level" ? 1 : 0);
                p.imageName = r.String("imageName");
                p.playerAnimatorNo = r.IntIn("playerAnimatorNo", 1);
                p.fxPrefab = r.String("fxPrefab");
                p.content = r.String("content");
                return p;
            },
            1, kMaxItemRows);
        return asset;
    });
}
