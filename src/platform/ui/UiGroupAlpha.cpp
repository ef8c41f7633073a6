#include "platform/ui/UiGroupAlpha.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace platform {

namespace {

template <typename Fn>
void ForEachGroup(const SceneObject& object, Fn fn) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            const auto* group = c->As<UiGroupAlpha>();
            if (!group || !group->enabled()) continue;
            fn(*group);
            if (group->ignoreParentGroups) return;
        }
    }
}

}  // namespace

float UiGroupAlpha::EffectiveAlpha(const SceneObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const UiGroupAlpha& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool UiGroupAlpha::EffectiveInteractable(const SceneObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const UiGroupAlpha& g) { result = result && g.interactable; });
    return result;
}

bool UiGroupAlpha::EffectiveBlocksRaycasts(const SceneObject& object) {
    bool result = true;
    ForEachGroup(object, [&](const UiGroupAlpha& g) { result = result && g.blocksRaycasts; });
    return result;
}

}  // namespace platform
