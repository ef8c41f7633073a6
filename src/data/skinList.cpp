#include "data/skinList.h"

#include "data/JsonFields.h"

const std::vector<skinList::Param>& skinList::rows() const {
    static const std::vector<Param> empty;
    return sheets.empty() ? empty : sheets.front().list;
}

std::shared_ptr<const skinList> skinList::Load(platform::DataAssetLoader& loader, const std::string& path) {
    return loader.Load<skinList>(path, [](const nlohmann::json& doc) {
        skinList asset;
        asset.sheets = ReadSheets<Sheet>(doc, [](const JsonFields& r) {
            Param p;
            p.no = r.Int("no");
            p.page = r.Int("page");
            p.pageNum = r.Int("pageNum");
            p.unlockPattern = r.String("unlockPattern");
            p.unlockLevel = r.Int("unlockLevel");
            p.imageName = r.String("imageName");
            p.prefabName = r.String("prefabName");
            p.skinName = r.String("skinName");
            p.Color = r.String("Color");
            return p;
        });
        return asset;
    });
}
