#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DataAssetLoader;
}

// The skins; the row index is the skin number everywhere (owned flag, chosen skin).
class skinList {
public:
    struct Param {
        int32_t no = 0;
        int32_t page = 1;           // 1-based page of the collection screen
        int32_t pageNum = 0;        // position on the page; items are placed in row order instead
        std::string unlockPattern;  // "Level", "LuckyBox" or "ChestRoom"
        int32_t unlockLevel = 0;    // for "Level" rows: owned from this player level on
        std::string imageName;      // address of the picture
        std::string prefabName;     // address of the player model
        std::string skinName;       // display name; not read by the game
        std::string Color;          // colour note; not read by the game
    };
    struct Sheet {
        std::string name;
        std::vector<Param> list;
    };

    // Only the first sheet is read by the game.
    std::vector<Sheet> sheets;

    // Rows of the first sheet; empty when the asset has no sheet.
    const std::vector<Param>& rows() const;

    // The asset at `path` ("Sheets/skinList"), parsed once per loader; nullptr (logged) when unusable.
    static std::shared_ptr<const skinList> Load(platform::DataAssetLoader& loader,
                                                const std::string& path = "Sheets/skinList");
};
