/*
 * Stores the fill fraction, testing for not-a-number first because std::clamp would pass it
 * through.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace platform {

void UiImage::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace platform
