/*
 * Animates a pooled number from its own age: enabling restarts the age and takes the current local
 * position as the base, so the position must be set before activation.
 */
#include "screens/PopUISet.h"

#include <algorithm>

#include "economy/DoubleExtensions.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UiText.h"

void PopUISet::NumSet(double num) {
    if (NumText) NumText->text = DoubleExtensions::ToReadableString(num);
}

void PopUISet::ThisDisable() {
    gameObject().SetActive(false);
}

void PopUISet::OnEnable() {
    age_ = 0.0f;
    base_ = gameObject().node().localPosition;
}

void PopUISet::Update() {
    if (services().time) age_ += services().time->deltaTime();
    const float t = lifetime > 0.0f ? std::min(age_ / lifetime, 1.0f) : 1.0f;
    // Ease-out: at t = 0.5 the number has already covered 1 - 0.25 = 0.75 of its rise.
    const float rise = 1.0f - (1.0f - t) * (1.0f - t);
    gameObject().node().localPosition = base_ + platform::Vec3{0.0f, riseDistance * rise, 0.0f};
    // A quick swell at the start, then a fade over the last third.
    const float swell = t < 0.15f ? 0.6f + t / 0.15f * 0.6f : std::max(1.0f, 1.2f - (t - 0.15f) * 2.0f);
    gameObject().node().localScale = platform::Vec3{swell, swell, 1.0f};
    if (NumText) NumText->color.a = t < 0.66f ? 1.0f : std::max(0.0f, (1.0f - t) / 0.34f);
    if (t >= 1.0f) ThisDisable();
}
