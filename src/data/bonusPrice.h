#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DataAssetLoader;
}

// Extra coins on the upgrade price per status level (row L for status level L below 100).
class bonusPrice {
public:
    struct Param {
        int32_t level = 0;       // status level of the row; not read
        int32_t bonusPrice = 0;  // coins added to an upgrade price at this status level
    };
    struct Sheet {
        std::string name;
        std::vector<Param> list;
    };

    // Only the first sheet is read by the game.
    std::vector<Sheet> sheets;

    // Rows of the first sheet; empty when the asset has no sheet.
    const std::vector<Param>& rows() const;

    // The asset at `path` ("Sheets/bonusPrice"), parsed once per loader; nullptr (logged) when unusable.
    static std::shared_ptr<const bonusPrice> Load(platform::DataAssetLoader& loader,
                                                  const std::string& path = "Sheets/bonusPrice");
};
