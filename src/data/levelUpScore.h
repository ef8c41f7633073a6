#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DataAssetLoader;
}

// Score needed per player level: row level - 1 ends that level.
class levelUpScore {
public:
    struct Param {
        int32_t level = 0;  // row index + 1; not read
        double score = 0;   // play score that must be exceeded to leave this level
    };
    struct Sheet {
        std::string name;
        std::vector<Param> list;
    };

    // Only the first sheet is read by the game.
    std::vector<Sheet> sheets;

    // Rows of the first sheet; empty when the asset has no sheet.
    const std::vector<Param>& rows() const;

    // The asset at `path` ("Sheets/levelUpScore"), parsed once per loader; nullptr (logged) when unusable.
    static std::shared_ptr<const levelUpScore> Load(platform::DataAssetLoader& loader,
                                                    const std::string& path = "Sheets/levelUpScore");
};
