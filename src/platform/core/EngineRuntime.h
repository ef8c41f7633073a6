#pragma once

#include <string>

#include "platform/assets/AddressLoader.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/graphics/MaterialHandle.h"
#include "platform/motion/TriggerWorld.h"
#include "platform/motion/TweenService.h"

namespace platform {

// The engine services every run needs, owned together: clocks, tweens, triggers, the address
// loader and the shared materials. Whoever builds a scene (the app, the headless runner, a test)
// keeps one alive for longer than the scene and installs it into the scene's Services.
struct EngineRuntime {
    explicit EngineRuntime(std::string assetRoot = STARVANE_SOURCE_ASSET_DIR)
        : addressLoader(std::move(assetRoot)) {}

    Time time;
    TweenService tweens;
    TriggerWorld triggers;
    AddressLoader addressLoader;
    MaterialLibrary materials;

    void Install(Services& services) {
        services.time = &time;
        services.tweens = &tweens;
        services.triggers = &triggers;
        services.addressLoader = &addressLoader;
        services.materials = &materials;
    }
    Services MakeServices() {
        Services s;
        Install(s);
        return s;
    }
};

}  // namespace platform
