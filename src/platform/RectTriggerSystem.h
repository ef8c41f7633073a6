#pragma once

#include "platform/Component.h"

namespace platform {

class Scene;

// Works out which rectangle triggers overlap and raises enter and leave. It steps in LateUpdate,
// after the frame's Updates and tweens have moved the widgets. RectTrigger adds one by itself when
// the scene has none; tests may call Step directly.
class RectTriggerSystem : public Component {
public:
    void LateUpdate() override { Step(scene()); }
    static void Step(Scene& scene);
};

}  // namespace platform
