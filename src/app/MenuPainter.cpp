/*
 * Paints the pause button, the pause menu or its controls help, and the title name into an ImGui
 * draw list. Menu boxes come from PauseMenu in canvas units and pass through ToPixels; from there
 * on positions are drawable pixels, and fixed lengths are multiplied by the letterbox scale.
 * Nothing is kept between calls, so the picture follows the page, selection and values the menu
 * holds at that moment. Later shapes cover earlier ones, which is why backgrounds go in before
 * their text.
 */
#include "app/MenuPainter.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/FontSet.h"
#include "app/HudPainter.h"
#include "presentation/Palette.h"
#include "scene/LocalizationTable.h"
#include "scene/TextKeys.h"
#include "screens/PauseMenu.h"

namespace app {

namespace {

// Colours picked for contrast: white and gold on the navy panel are above 10 : 1, white on the
// selected row's blue above 7 : 1.
constexpr ImU32 Packed(platform::Rgba c) {
    // Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 127.5, then 128. Channels
    // must lie in 0..1, as nothing here clamps them and a larger value would spill into the
    // neighbouring channel's bits.
    return IM_COL32(static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
                    static_cast<int>(c.b * 255.0f + 0.5f), static_cast<int>(c.a * 255.0f + 0.5f));
}

// Alpha 150 of 255 leaves about 41% of the game's picture visible behind the menu.
constexpr ImU32 kShade = IM_COL32(0, 0, 0, 150);
constexpr ImU32 kPanel = Packed(palette::kPanel);
constexpr ImU32 kPanelEdge = IM_COL32(120, 170, 255, 255);
constexpr ImU32 kRow = IM_COL32(30, 42, 80, 255);
constexpr ImU32 kRowSelected = IM_COL32(38, 78, 160, 255);
constexpr ImU32 kWhite = Packed(palette::kWhite);
constexpr ImU32 kGold = IM_COL32(255, 214, 90, 255);
constexpr ImU32 kOutline = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kBarEmpty = IM_COL32(70, 84, 120, 255);

// Drawable pixels with y growing downward: min is the upper-left corner and max the lower-right,
// the order the draw list's rectangle calls take.
struct PixelBox {
    ImVec2 min, max;
};

// The flip makes the canvas top edge, y + h, the smaller pixel y. At scale 1 with no bars, a box
// at y 100 with height 50 runs from pixel row 1770 to 1820.
PixelBox ToPixels(const PauseMenu::Box& b, const Letterbox& box) {
    // Canvas boxes have their origin at the bottom left; pixels count from the top.
    const auto topLeft = box.ToPixels({b.x, b.y + b.h});
    const auto bottomRight = box.ToPixels({b.x + b.w, b.y});
    return {ImVec2(topLeft.x, topLeft.y), ImVec2(bottomRight.x, bottomRight.y)};
}

// Mixed units: size is in canvas units and is scaled here, while at, w and h must already be
// pixels. Passing a size in pixels would scale it twice.
void Text(ImDrawList& l, const FontSet& fonts, const Letterbox& box, float size, ImVec2 at, float w, float h,
          int align, const std::string& text, ImU32 color) {
    fonts.NoteMissing(text.c_str());
    const float s = box.Scale();
    DrawOutlinedText(l, fonts.body(), size * s, {at.x, at.y}, w, h, align, 1, text.c_str(), color, kOutline,
                     3.0f * s);
}

// One size for every row of the controls help, the largest at which the longest legend and the
// longest deed still fit their columns, so no row stands out in a smaller font.
float HelpRowSize(const scene::UiTexts& texts, const FontSet& fonts, float pixels, float keyW, float textW,
                  float outline) {
    ImFont* font = fonts.body();
    // Without a font there is nothing to measure, so the asked size goes back unchanged.
    if (!font) return pixels;
    float fit = 1.0f;
    // Keeps the smallest ratio seen. No width limit and no wrapping are given, so each text is
    // measured as one line, plus the outline on both sides. A legend of 469 pixels with a 3 pixel
    // outline needs 475; in a 380 column that gives 0.8, and a size of 42 becomes 33.6.
    auto shrink = [&](const std::string& text, float width) {
        const float w = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text.c_str()).x + 2.0f * outline;
        if (w > width) fit = std::min(fit, width / w);
    };
    for (const auto& section : scene::textkey::HelpSections()) {
        for (const char* row : section.rows) {
            shrink(texts.Get(scene::textkey::HelpKeys(section, row)), keyW);
            shrink(texts.Get(scene::textkey::HelpDoes(section, row)), textW);
        }
    }
    // As fit starts at 1, short texts never enlarge the rows beyond the asked size.
    return pixels * fit;
}

}  // namespace

void MenuPainter::PaintPauseButton(ImDrawList& l, const Letterbox& box, bool hovered) {
    const PixelBox b = ToPixels(PauseMenu::PauseButton(), box);
    const float s = box.Scale();
    l.AddRectFilled(b.min, b.max, hovered ? IM_COL32(38, 78, 160, 230) : IM_COL32(14, 20, 44, 200),
                    18.0f * s);
    // The floor keeps the edge visible in a small window: at scale 0.25 the width would be 1
    // pixel, and 1.5 is used instead.
    l.AddRect(b.min, b.max, IM_COL32(200, 220, 255, 255), 18.0f * s, 0, std::max(1.5f, 4.0f * s));
    // Two bars: the sign everybody reads as "pause".
    const float w = b.max.x - b.min.x, h = b.max.y - b.min.y;
    // With centres at 36% and 64% and a width of 16%, the bars cover 28-44% and 56-72% of the
    // button, symmetric about its middle with a 12% gap.
    const float barW = w * 0.16f, barH = h * 0.46f;
    const float top = b.min.y + (h - barH) * 0.5f;
    for (const float cx : {b.min.x + w * 0.36f, b.min.x + w * 0.64f}) {
        l.AddRectFilled(ImVec2(cx - barW * 0.5f, top), ImVec2(cx + barW * 0.5f, top + barH), kWhite,
                        3.0f * s);
    }
}

void MenuPainter::PaintMenu(ImDrawList& l, const PauseMenu& menu, const scene::UiTexts& texts,
                            const FontSet& fonts, const Letterbox& box) {
    namespace key = scene::textkey;
    const float s = box.Scale();
    // Covers the letterboxed viewport, not the whole drawable, so the bars around it are left as
    // they are.
    l.AddRectFilled(ImVec2(static_cast<float>(box.x), static_cast<float>(box.y)),
                    ImVec2(static_cast<float>(box.x + box.w), static_cast<float>(box.y + box.h)), kShade);
    const bool help = menu.page() == PauseMenu::Page::Controls;
    const PixelBox panel = ToPixels(PauseMenu::PanelBox(menu.page()), box);
    l.AddRectFilled(panel.min, panel.max, kPanel, 36.0f * s);
    l.AddRect(panel.min, panel.max, kPanelEdge, 36.0f * s, 0, std::max(2.0f, 5.0f * s));
    const float panelW = panel.max.x - panel.min.x;
    Text(l, fonts, box, 84.0f, ImVec2(panel.min.x, panel.min.y + 30.0f * s), panelW, 100.0f * s, 1,
         texts.Get(help ? key::kControlsTitle : key::kPaused), kWhite);

    if (help) {
        // A pixel cursor that moves down the page. It starts 20 canvas units below the title's
        // box, which ends at 30 + 100.
        float y = panel.min.y + 150.0f * s;
        // The 100 is a margin of 50 on either side. A panel 980 wide at scale 1 would leave 980 -
        // 100 - 380 - 20 = 480 for the second column.
        const float left = panel.min.x + 50.0f * s, keyW = 380.0f * s, gap = 20.0f * s,
                    textW = panelW - 100.0f * s - keyW - gap;
        // The measuring is done in pixels, and Text multiplies by the scale again, hence the
        // division. The outline passed must match the 3 units Text draws with.
        const float rowSize = HelpRowSize(texts, fonts, 42.0f * s, keyW, textW, 3.0f * s) / s;
        for (const auto& section : key::HelpSections()) {
            Text(l, fonts, box, 50.0f, ImVec2(left, y), panelW - 100.0f * s, 62.0f * s, 0,
                 texts.Get(section.key), kGold);
            y += 64.0f * s;
            // A section takes 64 for its heading, 60 a row and 20 after it, so four rows use 324
            // canvas units. The panel's height comes from PauseMenu, so added rows need room
            // there.
            for (const char* row : section.rows) {
                Text(l, fonts, box, rowSize, ImVec2(left, y), keyW, 58.0f * s, 0,
                     texts.Get(key::HelpKeys(section, row)), kGold);
                Text(l, fonts, box, rowSize, ImVec2(left + keyW + gap, y), textW, 58.0f * s, 0,
                     texts.Get(key::HelpDoes(section, row)), kWhite);
                y += 60.0f * s;
            }
            y += 20.0f * s;
        }
        // Drawn in the selected row's colour without asking the menu for its selection.
        const PixelBox back = ToPixels(PauseMenu::BackBox(), box);
        l.AddRectFilled(back.min, back.max, kRowSelected, 22.0f * s);
        Text(l, fonts, box, 56.0f, back.min, back.max.x - back.min.x, back.max.y - back.min.y, 1,
             texts.Get(key::kControlsBack), kWhite);
        // Leaving here keeps the item rows from being painted over the help page.
        return;
    }

    // The index serves both as the Item value and as the place in kPauseItems, so the enum, the
    // count and the key table must keep the same order.
    for (int i = 0; i < PauseMenu::kItemCount; ++i) {
        const auto item = static_cast<PauseMenu::Item>(i);
        const PixelBox row = ToPixels(PauseMenu::ItemBox(item), box);
        const bool selected = menu.selected() == item;
        l.AddRectFilled(row.min, row.max, selected ? kRowSelected : kRow, 22.0f * s);
        if (selected) l.AddRect(row.min, row.max, kWhite, 22.0f * s, 0, std::max(2.0f, 5.0f * s));
        const float w = row.max.x - row.min.x, h = row.max.y - row.min.y;
        const float pad = 40.0f * s;
        // The label stays in the left half; values are placed in the right half.
        Text(l, fonts, box, 56.0f, ImVec2(row.min.x + pad, row.min.y), w * 0.5f, h, 0,
             texts.Get(key::kPauseItems[i]), kWhite);
        if (item == PauseMenu::Item::Volume) {
            // "-" and "+" at the ends of the row, a bar of ten steps between them.
            const float barL = row.min.x + w * 0.56f, barR = row.max.x - 100.0f * s;
            // Both signs sit in boxes 60 wide, 15 away from the bar. The bar stops 100 short of
            // the row's end, so "+" still has 25 to spare.
            Text(l, fonts, box, 64.0f, ImVec2(barL - 75.0f * s, row.min.y), 60.0f * s, h, 1, "-", kGold);
            Text(l, fonts, box, 64.0f, ImVec2(barR + 15.0f * s, row.min.y), 60.0f * s, h, 1, "+", kGold);
            const float cy = (row.min.y + row.max.y) * 0.5f, bh = 26.0f * s;
            l.AddRectFilled(ImVec2(barL, cy - bh * 0.5f), ImVec2(barR, cy + bh * 0.5f), kBarEmpty, bh * 0.5f);
            // Volume is a percentage: 30 on a bar 300 pixels wide fills 90. It is not clamped
            // here, so a value above 100 would run past the bar. At 0 the fill is skipped rather
            // than drawn as a rounded box without width.
            const float filled = barL + (barR - barL) * static_cast<float>(menu.volume()) / 100.0f;
            if (menu.volume() > 0)
                l.AddRectFilled(ImVec2(barL, cy - bh * 0.5f), ImVec2(filled, cy + bh * 0.5f), kGold,
                                bh * 0.5f);
            Text(l, fonts, box, 40.0f, ImVec2(barL, row.min.y + h * 0.55f), barR - barL, h * 0.45f, 1,
                 std::to_string(menu.volume()) + "%", kWhite);
        } else if (const auto on = menu.SwitchValue(item)) {
            // Reached when the item has a switch value; other items show just their label. The box
            // ends one pad before the row's right edge, mirroring the label's indent.
            Text(l, fonts, box, 56.0f, ImVec2(row.min.x + w * 0.5f, row.min.y), w * 0.5f - pad, h, 2,
                 texts.Get(*on ? key::kOn : key::kOff), kGold);
        }
    }
}

void MenuPainter::PaintTitleName(ImDrawList& l, const scene::UiTexts& texts, const FontSet& fonts,
                                 const Letterbox& box) {
    const float s = box.Scale();
    // Canvas y 800 counts from the bottom, so the text box starts 1120 units below the viewport's
    // top and extends 190 further down. Its width is the viewport's, which centres the name on the
    // game rather than on the window.
    const auto at = box.ToPixels({0.0f, 800.0f});
    const std::string name = texts.Get(scene::textkey::kTitleName);
    fonts.NoteMissing(name.c_str());
    // The name's characters are noted first, so that happens even when the large font is absent.
    if (!fonts.large()) return;
    DrawOutlinedText(l, fonts.large(), 150.0f * s, {at.x, at.y}, static_cast<float>(box.w), 190.0f * s, 1, 1,
                     name.c_str(), kGold, kOutline, 7.0f * s);
}

}  // namespace app
