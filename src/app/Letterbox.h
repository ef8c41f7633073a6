#pragma once

#include "platform/core/Types.h"

namespace app {

// The game is laid out on a fixed 1080 x 1920 portrait canvas. A drawable of any shape shows the
// largest centred rectangle of that aspect; the rest is black bars.
struct Letterbox {
    static constexpr float kCanvasW = 1080.0f;
    static constexpr float kCanvasH = 1920.0f;

    int x = 0, y = 0, w = 1, h = 1;  // viewport in drawable pixels, origin top-left

    static Letterbox Fit(int drawableW, int drawableH) {
        Letterbox b;
        const float want = kCanvasW / kCanvasH;
        if (drawableW <= 0 || drawableH <= 0) return b;
        if (static_cast<float>(drawableW) / static_cast<float>(drawableH) > want) {
            b.h = drawableH;
            b.w = static_cast<int>(static_cast<float>(drawableH) * want + 0.5f);
        } else {
            b.w = drawableW;
            b.h = static_cast<int>(static_cast<float>(drawableW) / want + 0.5f);
        }
        b.w = b.w < 1 ? 1 : b.w;
        b.h = b.h < 1 ? 1 : b.h;
        b.x = (drawableW - b.w) / 2;
        b.y = (drawableH - b.h) / 2;
        return b;
    }

    // Drawable pixels per canvas unit.
    float Scale() const { return static_cast<float>(w) / kCanvasW; }

    // Drawable pixel (top-left origin) to canvas point with the canvas origin at the bottom left and
    // y pointing up, as screen positions are given to the game.
    platform::Vec2 ToCanvas(float px, float py) const {
        const float s = Scale();
        return {(px - static_cast<float>(x)) / s, kCanvasH - (py - static_cast<float>(y)) / s};
    }
    // Canvas point (bottom-left origin) to drawable pixel (top-left origin).
    platform::Vec2 ToPixels(platform::Vec2 c) const {
        const float s = Scale();
        return {static_cast<float>(x) + c.x * s, static_cast<float>(y) + (kCanvasH - c.y) * s};
    }
};

}  // namespace app
