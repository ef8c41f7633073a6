#include "screens/PanelPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/motion/AnimatorHandle.h"
#include "platform/ui/UiImage.h"

void PanelPlacement::LateUpdate() {
    if (!animator) return;
    const auto it = places.find(animator->Get(parameter_.In(*animator, parameter)));
    if (it == places.end()) return;
    platform::Placement& at = gameObject().node().localPosition;
    // A panel that has arrived would only be snapped to the place it holds: most frames.
    if (std::memcmp(static_cast<const platform::Vec3*>(&at), &it->second, sizeof(platform::Vec3)) == 0)
        return;
    const float dt = services().time ? services().time->unscaledDeltaTime() : 1.0f / 60.0f;
    // Exponential approach: about 95 % of the way within settleSeconds.
    const float k = settleSeconds > 0.0f ? 1.0f - std::exp(-3.0f * dt / settleSeconds) : 1.0f;
    at += (it->second - at) * k;
    if (glm::length(it->second - at) < 0.5f) at = it->second;
}

void FillFrom::LateUpdate() {
    if (source && image) image->SetFillAmount(source());
}

void UiBurst::Awake() {
    // Room for every image below, shown or not, so the first showing does not grow the list.
    gameObject().GetComponentsInChildren<platform::UiImage>(images_, true);
    images_.clear();
}

void UiBurst::OnEnable() {
    age_ = 0.0f;
    gameObject().node().localScale = platform::Vec3{1.0f};
}

void UiBurst::Update() {
    age_ += services().time ? services().time->unscaledDeltaTime() : 1.0f / 60.0f;
    const float t = lifetime > 0.0f ? std::min(age_ / lifetime, 1.0f) : 1.0f;
    // Halfway through the default lifetime, t is 0.5, giving scale 1.4 and alpha 0.5.
    const float s = 1.0f + growth * t;
    gameObject().node().localScale = platform::Vec3{s, s, 1.0f};
    images_.clear();
    gameObject().GetComponentsInChildren<platform::UiImage>(images_);
    for (platform::UiImage* image : images_) image->color.a = 1.0f - t;
    if (t >= 1.0f) gameObject().SetActive(false);
}
