#include "platform/ui/UiGroupAlpha.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "platform/core/SceneObject.h"

namespace platform {

namespace {

template <typename Fn>
void ForEachGroup(const SceneObject& object, Fn fn) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            // The class is final: its exact type tells it, where a cast would walk every
            // component's class tree on each ancestor, for every press check of every frame.
            static_assert(std::is_final_v<UiGroupAlpha>);
            if (typeid(*c) != typeid(UiGroupAlpha)) continue;
            const auto* group = static_cast<const UiGroupAlpha*>(c.get());
            if (!group->enabled()) continue;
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
