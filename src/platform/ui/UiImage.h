#pragma once

#include <string>

#include "platform/core/Types.h"
#include "platform/ui/UiElement.h"

namespace platform {

// A picture (by asset address; empty draws a plain rectangle in the colour) filling the object's
// UiRect, optionally only partly: a filled image shows fillAmount of itself, swept by fillMethod.
class UiImage final : public UiElement {
public:
    enum class FillMethod : int { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };

    UiImage() = default;
    explicit UiImage(std::string picture) : picture(std::move(picture)) {}

    std::string picture;
    Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
    FillMethod fillMethod = FillMethod::None;
    // Where the sweep starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial: 0 top, 1 right, 2 bottom, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial only
    // A rounded-corner radius for plain rectangles, in canvas pixels; 0 for square corners.
    float cornerRadius = 0.0f;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; not-a-number reads as 0.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform
