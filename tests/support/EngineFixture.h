#pragma once

#include "platform/core/EngineRuntime.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Scene.h"

namespace testsupport {

// A fresh scene on its own engine services, driven frame by frame with fixed frame times.
// The runtime is declared first so it outlives the scene, as in the game.
struct EngineFixture {
    platform::EngineRuntime runtime;
    platform::Scene scene{runtime.MakeServices()};
    platform::FrameLoop loop{scene};

    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) loop.RunFrame(dt);
    }
};

}  // namespace testsupport
