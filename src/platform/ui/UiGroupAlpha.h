#pragma once

#include "platform/core/Component.h"

namespace platform {

class SceneObject;

// Fades, disables or makes tap-through a whole branch of the interface at once. Groups multiply
// down the hierarchy until one with ignoreParentGroups.
class UiGroupAlpha final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups on this object and above it add up to. Groups that are disabled count as
    // absent.
    static float EffectiveAlpha(const SceneObject& object);
    static bool EffectiveInteractable(const SceneObject& object);
    static bool EffectiveBlocksRaycasts(const SceneObject& object);
};

}  // namespace platform
