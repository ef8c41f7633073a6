#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DataAssetLoader;
}

// Starting values that the developer reset restores.
class StatusParameter {
public:
    struct DefaultStatus {
        int32_t coin = 100;
        int32_t highScore = 0;  // not effective: a reset always ends with high score 0
        int32_t level = 1;
        int32_t strengthLevel = 1;
        int32_t speedLevel = 1;
        int32_t staminaLevel = 1;
        int32_t offlineLevel = 1;
        int32_t skin = 0;    // not read
        int32_t action = 0;  // not read
    };
    // Only entry 0 is read.
    std::vector<DefaultStatus> StatusList;

    static std::shared_ptr<const StatusParameter> Load(platform::DataAssetLoader& loader,
                                                       const std::string& path = "params/StatusParameter");
};
