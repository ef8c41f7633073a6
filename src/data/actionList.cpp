#include "data/actionList.h"

#include "data/JsonFields.h"

const std::vector<actionList::Param>& actionList::rows() const {
    static const std::vector<Param> empty;
    return sheets.empty() ? empty : sheets.front().list;
}

std::shared_ptr<const actionList> actionList::Load(platform::DataAssetLoader& loader,
                                                   const std::string& path) {
    return loader.Load<actionList>(path, [](const nlohmann::json& doc) {
        actionList asset;
        asset.sheets = ReadSheets<Sheet>(doc, [](const JsonFields& r) {
            Param p;
            p.no = r.Int("no");
            p.page = r.Int("page");
            p.pageNum = r.Int("pageNum");
            p.unlockPattern = r.String("unlockPattern");
            p.unlockLevel = r.Int("unlockLevel");
            p.imageName = r.String("imageName");
            p.playerAnimatorNo = r.Int("playerAnimatorNo");
            p.fxPrefab = r.String("fxPrefab");
            p.content = r.String("content");
            return p;
        });
        return asset;
    });
}
