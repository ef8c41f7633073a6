#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundClipDef.h"

namespace platform {
class DataAssetLoader;
}

// The sound clips, one per AudioManager::SE value and in its order.
class AudioList {
public:
    std::vector<platform::SoundClipDef> clip;

    static std::shared_ptr<const AudioList> Load(platform::DataAssetLoader& loader,
                                                 const std::string& path = "params/AudioList");
};
