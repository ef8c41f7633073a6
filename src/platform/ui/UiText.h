#pragma once

#include <string>

#include "platform/core/Types.h"
#include "platform/ui/UiElement.h"

namespace platform {

// A line or block of text laid out inside the object's UiRect. Captions let taps through by
// default, so a label on a button never steals the button's press.
class UiText : public UiElement {
public:
    enum class Alignment : int { Left = 0, Center = 1, Right = 2 };
    enum class VerticalAlignment : int { Top = 0, Middle = 1, Bottom = 2 };

    UiText() { raycastTarget = false; }
    explicit UiText(std::string text) : UiText() { this->text = std::move(text); }

    std::string text;  // UTF-8
    // The face to draw with, by name (the localisation picks one per language); empty: the
    // renderer's default face.
    std::string font;
    float fontSize = 48.0f;  // canvas pixels
    Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
    Alignment alignment = Alignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool bold = false;
    bool outline = false;
    Rgba outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 3.0f;  // canvas pixels
};

}  // namespace platform
