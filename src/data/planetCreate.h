#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DataAssetLoader;
}

// What each target group of a play holds: row n - 1 for the n-th group filled since the reset.
class planetCreate {
public:
    struct Param {
        int32_t no = 0;
        bool planet = false;     // the group ends in a boss planet
        int32_t cave = -1;       // cave decoration shown in the group; -1 shows none
        int32_t background = 0;  // background note; not read
    };
    struct Sheet {
        std::string name;
        std::vector<Param> list;
    };

    // Only the first sheet is read by the game.
    std::vector<Sheet> sheets;

    // Rows of the first sheet; empty when the asset has no sheet.
    const std::vector<Param>& rows() const;

    // The asset at `path` ("Sheets/planetCreate"), parsed once per loader; nullptr (logged) when unusable.
    static std::shared_ptr<const planetCreate> Load(platform::DataAssetLoader& loader,
                                                    const std::string& path = "Sheets/planetCreate");
};
