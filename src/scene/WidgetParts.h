#pragma once

#include <string>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/core/Types.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace scene {

// The pieces every screen builder lays its widgets out with, so they all make them the same way.

// A child at `at` (canvas units, relative to the parent) with a rectangle of `size`.
inline platform::SceneObject& Node(platform::SceneObject& parent, const std::string& name, platform::Vec2 at,
                                   platform::Vec2 size) {
    platform::SceneObject& o = parent.CreateChild(name);
    o.node().localPosition = platform::Vec3{at.x, at.y, 0.0f};
    o.AddComponent<platform::UiRect>(size);
    return o;
}

inline platform::UiImage& Image(platform::SceneObject& o, platform::Rgba color, float cornerRadius = 0.0f,
                                bool takesTaps = false, std::string picture = {}) {
    auto& image = o.AddComponent<platform::UiImage>(std::move(picture));
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.raycastTarget = takesTaps;
    return image;
}

// Bold text with a dark outline, legible over the field whatever lies behind it.
inline platform::UiText& Label(platform::SceneObject& parent, const std::string& name, platform::Vec2 at,
                               platform::Vec2 size, const std::string& text, float fontSize,
                               platform::Rgba color = {1.0f, 1.0f, 1.0f, 1.0f},
                               platform::UiText::Alignment align = platform::UiText::Alignment::Center) {
    auto& t = Node(parent, name, at, size).AddComponent<platform::UiText>(text);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = align;
    t.bold = true;
    t.outline = true;
    t.outlineColor = {0.0f, 0.0f, 0.0f, 0.85f};
    return t;
}

}  // namespace scene
