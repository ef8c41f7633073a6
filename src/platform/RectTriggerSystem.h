#pragma once

#include "platform/Component.h"

namespace platform {

class Scene;

// Works out which rectangle triggers overlap and raises enter and leave. It steps in LateUpdate,
// after the frame's Updates and tweens have moved the widgets; add one to the scene, or call Step
// from a test.
class RectTriggerSystem : public Component {
public:
    void LateUpdate() override { Step(scene()); }
    static void Step(Scene& scene);
};

}  // namespace platform
