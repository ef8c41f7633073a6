#include <gtest/gtest.h>

#include "app/Letterbox.h"

namespace {

// The window can take any shape; the canvas must keep 9:16, sit centred, and touches must land on
// the canvas point under them (y up from the bottom, as the shot input measures drags).
TEST(Letterbox, FitsCentredAndMapsBothWays) {
    struct Case {
        int w, h;
        int bx, by, bw, bh;
    };
    const Case cases[] = {
        {540, 960, 0, 0, 540, 960},      // exact portrait
        {1080, 960, 270, 0, 540, 960},   // too wide: bars left and right
        {540, 1200, 0, 120, 540, 960},   // too tall: bars above and below
        {2160, 3840, 0, 0, 2160, 3840},  // HiDPI drawable
    };
    for (const Case& c : cases) {
        const auto b = app::Letterbox::Fit(c.w, c.h);
        EXPECT_EQ(b.x, c.bx) << c.w << "x" << c.h;
        EXPECT_EQ(b.y, c.by) << c.w << "x" << c.h;
        EXPECT_EQ(b.w, c.bw) << c.w << "x" << c.h;
        EXPECT_EQ(b.h, c.bh) << c.w << "x" << c.h;
        const auto bottomLeft = b.ToCanvas(static_cast<float>(b.x), static_cast<float>(b.y + b.h));
        EXPECT_NEAR(bottomLeft.x, 0.0f, 1e-3f);
        EXPECT_NEAR(bottomLeft.y, 0.0f, 1e-3f);
        const auto topRight = b.ToCanvas(static_cast<float>(b.x + b.w), static_cast<float>(b.y));
        EXPECT_NEAR(topRight.x, 1080.0f, 1e-3f);
        EXPECT_NEAR(topRight.y, 1920.0f, 1e-3f);
        const auto back = b.ToPixels(b.ToCanvas(123.0f + b.x, 77.0f + b.y));
        EXPECT_NEAR(back.x, 123.0f + b.x, 1e-3f);
        EXPECT_NEAR(back.y, 77.0f + b.y, 1e-3f);
    }
}

TEST(Letterbox, DragDownLowersCanvasY) {
    const auto b = app::Letterbox::Fit(540, 960);
    // 150 window pixels down at 540 wide is 300 canvas pixels: a full pull gauge.
    EXPECT_NEAR(b.ToCanvas(270, 400).y - b.ToCanvas(270, 550).y, 300.0f, 1e-3f);
}

TEST(Letterbox, DegenerateDrawableStaysUsable) {
    const auto b = app::Letterbox::Fit(0, 0);
    EXPECT_GE(b.w, 1);
    EXPECT_GE(b.h, 1);
}

}  // namespace
