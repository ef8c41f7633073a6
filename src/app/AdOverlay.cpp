/*
 * Draws the simulated advertisement and decides whether a press hits its close button. Both jobs
 * start from a fresh read of the plug-in's overlay state, so the class holds none of its own and
 * stops drawing as soon as the kind is None. The layout is written in 1080 x 1920 canvas units and
 * turned into pixels through the Letterbox at the moment of drawing. Paint order matters: the
 * backdrop goes first and the close button last, on top of the rest.
 */
#include "app/AdOverlay.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "app/FontSet.h"
#include "app/HudPainter.h"
#include "bridges/DesktopCommonPlugin.h"
#include "scene/LocalizationTable.h"
#include "scene/TextKeys.h"

namespace app {

namespace {

using Kind = DesktopCommonPlugin::Overlay::Kind;

// Canvas y grows upward and pixel y downward, so a rectangle's top left corner takes the larger
// canvas y: (0, 1920) to (1080, 0) covers the canvas.
ImVec2 Px(const Letterbox& b, float x, float y) {
    const auto p = b.ToPixels({x, y});
    return ImVec2(p.x, p.y);
}

}  // namespace

// A null plug-in counts as no advertisement, so callers may pass the game's pointer unchecked.
bool AdOverlay::Showing(const DesktopCommonPlugin* plugin) {
    return plugin && plugin->overlay().kind != Kind::None;
}

bool AdOverlay::PressClose(DesktopCommonPlugin& plugin, platform::Vec2 p) {
    const auto o = plugin.overlay();
    if (o.kind == Kind::None) return false;
    const float dx = p.x - kClose.x, dy = p.y - kClose.y;
    // The 1.6 scales the squared radius, so the touch circle reaches 58 * sqrt(1.6), about 73
    // units: a press 70 away hits, one 75 away misses.
    if (dx * dx + dy * dy > kCloseRadius * kCloseRadius * 1.6f) return false;
    if (o.kind == Kind::RewardedVideo)
        plugin.CancelVideo();
    else
        plugin.CloseInterstitial();
    return true;
}

void AdOverlay::Paint(ImDrawList& l, const DesktopCommonPlugin& plugin, const scene::UiTexts& texts,
                      const FontSet& fonts, const Letterbox& b, float time) const {
    namespace key = scene::textkey;
    const auto o = plugin.overlay();
    if (o.kind == Kind::None) return;
    // Px converts positions only; lengths, radii and text sizes need this factor.
    const float s = b.Scale();
    const bool video = o.kind == Kind::RewardedVideo;
    // Opaque: the game's brightest texts would show through any translucency.
    l.AddRectFilled(Px(b, 0, 1920), Px(b, 1080, 0), IM_COL32(4, 6, 14, 255));

    // The "advertisement": a moving colour field with a play mark, so a running one is plain to see.
    const ImVec2 v0 = Px(b, 60, 1420), v1 = Px(b, 1020, 700);
    // One colour cycle lasts 2 pi / 0.6, about 10.5 seconds. The offsets of 2 and 4 radians keep
    // the corners out of step, and each swing stays within 0 to 1.
    const float t = time * 0.6f;
    const ImU32 c0 = ImGui::ColorConvertFloat4ToU32(ImVec4(0.3f + 0.3f * std::sin(t), 0.2f, 0.6f, 1.0f));
    const ImU32 c1 =
        ImGui::ColorConvertFloat4ToU32(ImVec4(0.1f, 0.5f + 0.3f * std::sin(t + 2.0f), 0.8f, 1.0f));
    const ImU32 c2 =
        ImGui::ColorConvertFloat4ToU32(ImVec4(0.9f, 0.4f + 0.3f * std::sin(t + 4.0f), 0.2f, 1.0f));
    l.AddRectFilledMultiColor(v0, v1, c0, c1, c2, c1);
    const ImVec2 mid((v0.x + v1.x) * 0.5f, (v0.y + v1.y) * 0.5f);
    const float r = 90.0f * s;
    l.AddCircleFilled(mid, r, IM_COL32(0, 0, 0, 110), 48);
    // The corners run clockwise on screen, the winding ImGui's anti-aliased fill expects.
    l.AddTriangleFilled(ImVec2(mid.x - r * 0.35f, mid.y - r * 0.5f), ImVec2(mid.x + r * 0.55f, mid.y),
                        ImVec2(mid.x - r * 0.35f, mid.y + r * 0.5f), IM_COL32(255, 255, 255, 230));

    const ImU32 white = IM_COL32(255, 255, 255, 255), black = IM_COL32(0, 0, 0, 255);
    const auto title = Px(b, 60, 1640);
    const std::string heading = texts.Get(video ? key::kAdVideo : key::kAdInterstitial);
    fonts.NoteMissing(heading.c_str());
    DrawOutlinedText(l, fonts.large(), 96.0f * s, {title.x, title.y}, 960.0f * s, 150.0f * s, 1, 1,
                     heading.c_str(), white, black, 5.0f * s);

    // Progress bar and countdown.
    const float done = o.totalSeconds > 0.0f ? 1.0f - o.secondsLeft / o.totalSeconds : 1.0f;
    const ImVec2 bar0 = Px(b, 60, 660), bar1 = Px(b, 1020, 630);
    l.AddRectFilled(bar0, bar1, IM_COL32(255, 255, 255, 50), 8.0f * s);
    // The clamp keeps the fill inside its track. With 12 of 30 seconds left, done is 0.6 and 576
    // of the 960 units are filled.
    l.AddRectFilled(bar0, ImVec2(bar0.x + (bar1.x - bar0.x) * std::fmin(1.0f, std::fmax(0.0f, done)), bar1.y),
                    IM_COL32(255, 210, 60, 255), 8.0f * s);
    // Rounded up, so 4.2 seconds reads 5 and 0 appears only once the time is up.
    const int left = static_cast<int>(std::ceil(std::fmax(0.0f, o.secondsLeft)));
    // The rewarded flag counts only for a video; an interstitial ignores it.
    const std::string line = texts.Format(!video       ? key::kAdBackIn
                                          : o.rewarded ? key::kAdRewardIn
                                                       : key::kAdEndsIn,
                                          std::to_string(left));
    fonts.NoteMissing(line.c_str());
    const auto info = Px(b, 60, 590);
    DrawOutlinedText(l, fonts.body(), 60.0f * s, {info.x, info.y}, 960.0f * s, 90.0f * s, 1, 1, line.c_str(),
                     white, black, 4.0f * s);
    if (video) {
        const std::string warning = texts.Get(key::kAdForfeit);
        fonts.NoteMissing(warning.c_str());
        const auto warn = Px(b, 60, 470);
        DrawOutlinedText(l, fonts.body(), 44.0f * s, {warn.x, warn.y}, 960.0f * s, 80.0f * s, 1, 1,
                         warning.c_str(), IM_COL32(255, 180, 160, 255), black, 3.0f * s);
    }

    // Uses the same constants as PressClose, so the drawn button and its touch area move together.
    const ImVec2 c = Px(b, kClose.x, kClose.y);
    const float cr = kCloseRadius * s;
    l.AddCircleFilled(c, cr, IM_COL32(20, 20, 28, 235), 40);
    l.AddCircle(c, cr, IM_COL32(255, 255, 255, 220), 40, 4.0f * s);
    const float k = cr * 0.42f;
    l.AddLine(ImVec2(c.x - k, c.y - k), ImVec2(c.x + k, c.y + k), white, 7.0f * s);
    l.AddLine(ImVec2(c.x - k, c.y + k), ImVec2(c.x + k, c.y - k), white, 7.0f * s);
}

}  // namespace app
