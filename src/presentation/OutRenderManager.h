#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameContext.h"

namespace platform {
class SceneObject;
}

// Shows one of the two off-screen 3D stages that the reward windows display.
class OutRenderManager : public platform::Component {
public:
    enum class RenderObject : int { LuckyBox = 0, ChestRoom = 1 };

    static inline platform::InstanceSlot<OutRenderManager> instance;

    void SetRenderObject(RenderObject render);
    void DisableAllObject();

    void Awake() override;
    void OnDestroy() override;

    platform::SceneObject* LuckyBox = nullptr;
    platform::SceneObject* ChestRoom = nullptr;
};
