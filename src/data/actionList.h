#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DataAssetLoader;
}

// The beam actions; the row index is the action number everywhere.
class actionList {
public:
    struct Param {
        int32_t no = 0;
        int32_t page = 1;
        int32_t pageNum = 0;
        std::string unlockPattern;
        int32_t unlockLevel = 0;
        std::string imageName;
        int32_t playerAnimatorNo = 1;  // 1-based entry of PlayerAnimator.CharacterAnimator
        std::string fxPrefab;          // address of the beam effect
        std::string content;           // description; not read by the game
    };
    struct Sheet {
        std::string name;
        std::vector<Param> list;
    };

    // Only the first sheet is read by the game.
    std::vector<Sheet> sheets;

    // Rows of the first sheet; empty when the asset has no sheet.
    const std::vector<Param>& rows() const;

    // The asset at `path` ("Sheets/actionList"), parsed once per loader; nullptr (logged) when unusable.
    static std::shared_ptr<const actionList> Load(platform::DataAssetLoader& loader,
                                                  const std::string& path = "Sheets/actionList");
};
