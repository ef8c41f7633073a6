/*
 * Paints a scene's widgets into an ImGui draw list, one full pass per call of Paint. Paint first
 * stores the list, fonts, asset loader and letterbox in members, and the private Draw methods read
 * them from there, so those methods work only from inside Paint. For each visible item it sets a
 * clip rectangle, then draws the image, the stick and the text in that order. Rectangles arrive in
 * canvas units with y growing upwards and are turned into pixels with y growing downwards before
 * anything is drawn. Icon descriptions and render textures stay cached between frames.
 */
#include "app/HudPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/FontSet.h"
#include "app/GameHost.h"
#include "platform/assets/AddressLoader.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiFloatingStick.h"
#include "platform/ui/UiGroupAlpha.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiToggle.h"
#include "scene/GameScene.h"

namespace app {

namespace {

constexpr float kPi = 3.14159265358979f;

// The widget's own alpha is multiplied by the inherited one, then clamped: 0.8 under a group at
// 0.5 gives 0.4, stored as 102 of 255.
ImU32 ToU32(const platform::Rgba& c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

// Multiplies channel by channel, alpha included, so white at full alpha leaves a colour unchanged
// and a tint can fade as well as darken.
platform::Rgba Mul(const platform::Rgba& a, const platform::Rgba& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Matches the word anywhere in the name and minds case. A name can therefore satisfy several
// tests, and the order of the tests in DrawImage decides which shape it gets.
bool Has(const std::string& s, const char* word) {
    return s.find(word) != std::string::npos;
}

// A filled sector from angle a0 sweeping `sweep` radians (clockwise on screen when positive),
// as a triangle fan so sweeps past half a turn stay correct.
void FillSector(ImDrawList& l, ImVec2 c, float rx, float ry, float a0, float sweep, ImU32 col) {
    // A full turn gets 64 triangles and a quarter turn 16; the floor of 3 keeps a tiny sweep from
    // dividing by zero below.
    const int n = std::max(3, static_cast<int>(std::fabs(sweep) / (2.0f * kPi) * 64.0f));
    // Anti-aliased fringes on every fan triangle would draw seams across the sector.
    const ImDrawListFlags flags = l.Flags;
    l.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    // Separate radii stretch the sector with its box, so in a wide box the edge follows an ellipse
    // that touches all four sides.
    ImVec2 prev(c.x + std::cos(a0) * rx, c.y + std::sin(a0) * ry);
    for (int i = 1; i <= n; ++i) {
        const float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(n);
        const ImVec2 p(c.x + std::cos(a) * rx, c.y + std::sin(a) * ry);
        l.AddTriangleFilled(c, prev, p, col);
        prev = p;
    }
    // Later shapes share this list, so its anti-aliasing setting has to come back.
    l.Flags = flags;
}

// Strokes one continuous path of n + 1 points, so the joints between segments leave no gaps. The
// radius runs along the middle of the stroke: half the thickness falls outside it, which callers
// must allow for.
void StrokeArc(ImDrawList& l, ImVec2 c, float r, float a0, float sweep, ImU32 col, float thickness) {
    const int n = std::max(4, static_cast<int>(std::fabs(sweep) / (2.0f * kPi) * 72.0f));
    // Points left on the list's path by earlier code would otherwise be joined to this arc.
    l.PathClear();
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(n);
        l.PathLineTo(ImVec2(c.x + std::cos(a) * r, c.y + std::sin(a) * r));
    }
    l.PathStroke(col, 0, thickness);
}

// Ten points 36 degrees apart, starting at the top, alternate between the full radius and 0.45 of
// it. The outline is concave, so it is filled as triangles around the centre and not with ImGui's
// convex fill.
void Star(ImDrawList& l, ImVec2 c, float r, ImU32 col) {
    ImVec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        const float rr = (i % 2 == 0) ? r : r * 0.45f;
        pts[i] = ImVec2(c.x + std::cos(a) * rr, c.y + std::sin(a) * rr);
    }
    const ImDrawListFlags flags = l.Flags;
    l.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    // The modulo joins the last point back to the first, closing the tenth triangle.
    for (int i = 0; i < 10; ++i) l.AddTriangleFilled(c, pts[i], pts[(i + 1) % 10], col);
    l.Flags = flags;
}

// An arrow filling the box along its first direction (degrees, 0 right, 90 up), with a second head
// at the tail when a second direction is given; outlined so it reads on any background.
void Arrow(ImDrawList& l, ImVec2 c, float rx, float ry, const std::vector<float>& degrees, ImU32 fill,
           ImU32 edge, float edgePx) {
    // A name with no readable number after the colon gives no directions, and then nothing is
    // drawn.
    if (degrees.empty()) return;
    const float a = degrees[0] * kPi / 180.0f;
    const ImVec2 d(std::cos(a), -std::sin(a));  // screen y grows downwards
    // The unit vector across the arrow, at a right angle to its direction; every corner below is
    // placed by a distance along d and one along p.
    const ImVec2 p(-d.y, d.x);
    // Projects the box's half sizes onto the direction: 0 degrees gives rx and 90 gives ry. In a
    // square with half size 10, 45 degrees gives about 14.1, so the tip lands exactly on the
    // corner.
    const float half = std::fabs(d.x) * rx + std::fabs(d.y) * ry;
    const float across = std::fabs(p.x) * rx + std::fabs(p.y) * ry;
    const bool twoHeads = degrees.size() > 1;
    // The head is a share of the half length, but at most 1.4 times the half width, so a long box
    // lengthens the shaft and not the head. A 200 by 40 box pointing right has half 100 and across
    // 20, so the head is min(70, 28) = 28. Two heads take at most 0.45 each, which leaves room for
    // a shaft between them.
    const float head = std::min(half * (twoHeads ? 0.45f : 0.7f), across * 1.4f);
    const float headW = across * 0.95f, shaftW = across * 0.4f;
    auto at = [&](float along, float side) {
        return ImVec2(c.x + d.x * along + p.x * side, c.y + d.y * along + p.y * side);
    };
    // With two heads the shaft starts one head length in from the far end, where the second head's
    // base lies.
    const float tail = twoHeads ? -half + head : -half;
    std::vector<ImVec2> outline = {at(tail, shaftW), at(half - head, shaftW), at(half - head, headW),
                                   at(half, 0.0f),   at(half - head, -headW), at(half - head, -shaftW),
                                   at(tail, -shaftW)};
    // The presence of a second direction is what counts: this head points straight back from the
    // first, whatever the second angle says.
    if (twoHeads) {
        for (const ImVec2 q : {at(tail, -headW), at(-half, 0.0f), at(tail, headW)}) outline.push_back(q);
    }
    // The line is centred on the shape's edge, so it is drawn at twice the wanted width and before
    // the fill. The fill then covers the inner half and leaves edgePx showing outside.
    l.AddPolyline(outline.data(), static_cast<int>(outline.size()), edge, ImDrawFlags_Closed, edgePx * 2.0f);
    // An arrow is concave, so the fill is put together from a convex quad for the shaft and a
    // triangle for each head.
    l.AddQuadFilled(at(tail, shaftW), at(half - head, shaftW), at(half - head, -shaftW), at(tail, -shaftW),
                    fill);
    l.AddTriangleFilled(at(half - head, headW), at(half, 0.0f), at(half - head, -headW), fill);
    if (twoHeads) l.AddTriangleFilled(at(tail, -headW), at(-half, 0.0f), at(tail, headW), fill);
}

// A lightning bolt, the sign of the beam's strength: two slanted blades meeting in the middle.
void Bolt(ImDrawList& l, ImVec2 p0, ImVec2 p1, ImU32 fill) {
    // Maps fractions of the box to pixels, (0, 0) being its top left and (1, 1) its bottom right,
    // so the bolt stretches with the box.
    auto at = [&](float x, float y) { return ImVec2(p0.x + (p1.x - p0.x) * x, p0.y + (p1.y - p0.y) * y); };
    l.AddTriangleFilled(at(0.72f, 0.0f), at(0.12f, 0.6f), at(0.6f, 0.52f), fill);
    l.AddTriangleFilled(at(0.4f, 0.48f), at(0.88f, 0.4f), at(0.28f, 1.0f), fill);
}

// Four rounded cells: the collection of items.
void Grid(ImDrawList& l, ImVec2 p0, ImVec2 p1, ImU32 fill) {
    // Cells of 42 percent leave a 16 percent gap: a box of 100 pixels holds two cells of 42 with
    // 16 between them.
    const float w = (p1.x - p0.x) * 0.42f, h = (p1.y - p0.y) * 0.42f;
    const float gx = (p1.x - p0.x) - 2.0f * w, gy = (p1.y - p0.y) - 2.0f * h;
    // The remainder of i by 2 picks the column and the quotient picks the row.
    for (int i = 0; i < 4; ++i) {
        const float x = p0.x + static_cast<float>(i % 2) * (w + gx),
                    y = p0.y + static_cast<float>(i / 2) * (h + gy);
        l.AddRectFilled(ImVec2(x, y), ImVec2(x + w, y + h), fill, std::min(w, h) * 0.25f);
    }
}

// A speaker with sound waves, or crossed out when the sound is off.
void Speaker(ImDrawList& l, ImVec2 p0, ImVec2 p1, ImU32 fill, bool off) {
    auto at = [&](float x, float y) { return ImVec2(p0.x + (p1.x - p0.x) * x, p0.y + (p1.y - p0.y) * y); };
    const float stroke = std::max(2.0f, (p1.x - p0.x) * 0.07f);
    l.AddRectFilled(at(0.08f, 0.36f), at(0.28f, 0.64f), fill);
    // The cone is a four-sided shape split into two triangles along its diagonal. It starts at
    // 0.22, inside the body that ends at 0.28, so the two parts join without a gap.
    l.AddTriangleFilled(at(0.22f, 0.36f), at(0.52f, 0.1f), at(0.52f, 0.9f), fill);
    l.AddTriangleFilled(at(0.22f, 0.36f), at(0.52f, 0.9f), at(0.22f, 0.64f), fill);
    if (off) {
        l.AddLine(at(0.64f, 0.32f), at(0.92f, 0.68f), fill, stroke);
        l.AddLine(at(0.92f, 0.32f), at(0.64f, 0.68f), fill, stroke);
        // The cross takes the place of the waves, so the muted speaker stops here.
        return;
    }
    const ImVec2 c = at(0.5f, 0.5f);
    const float r = (p1.x - p0.x);
    // Each wave spans 0.8 radians, about 46 degrees, to either side of straight right. PathStroke
    // empties the path, which is why each arc is stroked before the next one is begun.
    l.PathArcTo(c, r * 0.24f, -0.8f, 0.8f, 12);
    l.PathStroke(fill, 0, stroke);
    l.PathArcTo(c, r * 0.4f, -0.8f, 0.8f, 16);
    l.PathStroke(fill, 0, stroke);
}

// A shield: the privacy settings.
void Shield(ImDrawList& l, ImVec2 p0, ImVec2 p1, ImU32 fill) {
    auto at = [&](float x, float y) { return ImVec2(p0.x + (p1.x - p0.x) * x, p0.y + (p1.y - p0.y) * y); };
    // PathFillConvex needs a convex outline, and its anti-aliased edge needs the points in
    // clockwise order on screen. Keep both when moving a corner.
    l.PathLineTo(at(0.5f, 0.08f));
    l.PathLineTo(at(0.86f, 0.22f));
    l.PathLineTo(at(0.8f, 0.62f));
    l.PathLineTo(at(0.5f, 0.92f));
    l.PathLineTo(at(0.2f, 0.62f));
    l.PathLineTo(at(0.14f, 0.22f));
    l.PathFillConvex(fill);
}

// Reads the numbers after the prefix: "arrow:90,270" gives 90 and 270. The name must start with
// "arrow:", because the pointer skips that many characters without looking; DrawImage checks the
// prefix before calling.
std::vector<float> ArrowDirections(const std::string& picture) {
    std::vector<float> out;
    const char* p = picture.c_str() + std::strlen("arrow:");
    while (*p) {
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        // strtof leaves end at p when it finds no number. Stopping there keeps the values read so
        // far and prevents an endless loop.
        if (end == p) break;
        out.push_back(v);
        p = *end == ',' ? end + 1 : end;
    }
    return out;
}

// One witness for the whole program, built on first use, so it exists however early the setter or
// the drawing code runs.
std::function<void(const char*)>& Witness() {
    static std::function<void(const char*)> witness;
    return witness;
}

}  // namespace

void SetDrawnTextWitness(std::function<void(const char*)> witness) {
    Witness() = std::move(witness);
}

float DrawOutlinedText(ImDrawList& list, ImFont* font, float size, platform::Vec2 topLeft, float maxW,
                       float maxH, int align, int valign, const char* text, unsigned color, unsigned outline,
                       float outlinePx) {
    // With nothing to draw the size comes back as given, and the witness is not told.
    if (!font || !text || !*text || size < 1.0f) return size;
    // The witness gets the whole text once per call, line breaks included, before any fitting.
    if (Witness()) Witness()(text);
    // Lines first: alignment is per line, and the block shrinks as a whole so no line is clipped.
    std::vector<std::string> lines;
    // Splits at each line break and keeps empty lines, so a trailing break adds a line that still
    // takes up height.
    for (const char* p = text;;) {
        const char* nl = std::strchr(p, '\n');
        lines.emplace_back(p, nl ? nl : p + std::strlen(p));
        if (!nl) break;
        p = nl + 1;
    }
    // Returns the height of the block and writes its widest line through the reference. Lines are
    // 1.05 sizes apart: two lines at 20 pixels are 42 high.
    auto measure = [&](float s, float& widest) {
        widest = 0.0f;
        for (const auto& line : lines) {
            widest = std::max(widest, font->CalcTextSizeA(s, FLT_MAX, 0.0f, line.c_str()).x);
        }
        return s * static_cast<float>(lines.size()) * 1.05f;
    };
    float widest = 0.0f;
    float height = measure(size, widest);
    // The outline sticks out on both sides, so it counts twice towards the width.
    const float pad = outlinePx * 2.0f;
    float fit = 1.0f;
    if (maxW > 0.0f && widest + pad > maxW) fit = std::min(fit, maxW / (widest + pad));
    if (maxH > 0.0f && height > maxH) fit = std::min(fit, maxH / height);
    if (fit < 1.0f) {
        size *= fit;
        outlinePx *= fit;
        // Vertical alignment below needs the height at the new size.
        height = measure(size, widest);
    }
    float y = topLeft.y;
    // 1 centres the block and 2 puts it at the bottom; other values, or no height limit, leave it
    // at the top.
    if (maxH > 0.0f && valign == 1) y += (maxH - height) * 0.5f;
    if (maxH > 0.0f && valign == 2) y += maxH - height;
    // The shift leaves just the outline's alpha. A transparent or hair-thin outline is skipped,
    // which saves eight extra text draws per line.
    const bool outlined = outlinePx > 0.25f && (outline >> IM_COL32_A_SHIFT) != 0;
    for (const auto& line : lines) {
        const float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.c_str()).x;
        float x = topLeft.x;
        if (maxW > 0.0f && align == 1) x += (maxW - w) * 0.5f;
        if (maxW > 0.0f && align == 2) x += maxW - w;
        // Whole pixels keep glyphs sharp. Only the drawn position is rounded: y itself keeps its
        // fraction, so rounding errors do not add up over many lines.
        x = std::round(x);
        const float ly = std::round(y);
        if (outlined) {
            // Eight offsets round the glyphs give an even outline at any size.
            for (int i = 0; i < 8; ++i) {
                const float a = static_cast<float>(i) * kPi / 4.0f;
                list.AddText(font, size, ImVec2(x + std::cos(a) * outlinePx, ly + std::sin(a) * outlinePx),
                             outline, line.c_str());
            }
        }
        // The fill goes last, over the inner parts of the outline copies.
        list.AddText(font, size, ImVec2(x, ly), color, line.c_str());
        y += size * 1.05f;
    }
    return size;
}

void HudPainter::Paint(ImDrawList& list, const GameHost& game, const FontSet& fonts, const Letterbox& box) {
    list_ = &list;
    fonts_ = &fonts;
    // Stays null while no game is running; DrawIcon checks for that before loading.
    loader_ = game.game() ? game.game()->services().addressLoader : nullptr;
    box_ = box;
    // Reset before the scene check, so widgetsDrawn reports 0 when there is no scene.
    drawn_ = 0;
    const platform::Scene* scene = game.scene();
    if (!scene) return;
    // The letterbox is the outermost clip, which keeps widgets off the bars around the canvas.
    const ImVec2 all0(static_cast<float>(box.x), static_cast<float>(box.y));
    const ImVec2 all1(static_cast<float>(box.x + box.w), static_cast<float>(box.y + box.h));
    // The same order the hit test walks, so what is drawn on top is what takes the tap.
    platform::UiDrawOrder::ForEach(*scene, [&](const platform::UiDrawItem& item) {
        // 0.002 is about half a step of 8-bit alpha, so what is skipped here would hardly change a
        // pixel.
        if (item.alpha <= 0.002f) return;
        ImVec2 c0 = all0, c1 = all1;
        if (item.clip) {
            // The vertical axis flips between canvas and pixels, so the top left pixel corner
            // comes from the smallest x and the largest y. DrawImage and DrawText pair the corners
            // the same way.
            const auto p0 = box_.ToPixels({item.clip->min.x, item.clip->max.y});
            const auto p1 = box_.ToPixels({item.clip->max.x, item.clip->min.y});
            c0 = ImVec2(std::max(c0.x, p0.x), std::max(c0.y, p0.y));
            c1 = ImVec2(std::min(c1.x, p1.x), std::min(c1.y, p1.y));
            // An item clipped away entirely leaves before PushClipRect, so pushes and pops stay
            // balanced.
            if (c1.x <= c0.x || c1.y <= c0.y) return;
        }
        list.PushClipRect(c0, c1);
        const platform::SceneObject& object = *item.object;
        // The three checks are independent: one object may have an image and a text, and the text
        // then lands on top.
        if (const auto* image = object.GetComponent<platform::UiImage>(); image && image->enabled()) {
            DrawImage(*image, object, item.box, item.alpha);
        }
        if (const auto* stick = object.GetComponent<platform::UiFloatingStick>(); stick && stick->enabled()) {
            DrawStick(*stick, item.alpha);
        }
        if (const auto* text = object.GetComponent<platform::UiText>(); text && text->enabled()) {
            DrawText(*text, item.box, item.alpha);
        }
        list.PopClipRect();
    });
}

// Chooses how to draw by elimination, and each match returns. Radial fills come first, then
// straight fills cut the rectangle, then a registered texture, an icon, and the shapes picked by
// name; a plain rounded rectangle is what remains.
void HudPainter::DrawImage(const platform::UiImage& image, const platform::SceneObject& object,
                           const platform::UiRect::Box& b, float alpha) {
    const auto p0v = box_.ToPixels({b.min.x, b.max.y});
    const auto p1v = box_.ToPixels({b.max.x, b.min.y});
    ImVec2 p0(p0v.x, p0v.y), p1(p1v.x, p1v.y);
    if (p1.x - p0.x < 0.5f || p1.y - p0.y < 0.5f) return;
    platform::Rgba colour = image.color;
    if (const auto* button = object.GetComponent<platform::UiButton>()) {
        // A disabled button shows its disabled tint even if it is also pressed.
        if (!button->IsInteractable())
            colour = Mul(colour, button->disabledTint);
        else if (button->pressed())
            colour = Mul(colour, button->pressedTint);
    }
    // Tested after the tint, because a tint's alpha can make the image invisible.
    if (colour.a * alpha <= 0.002f) return;
    const ImU32 col = ToU32(colour, alpha);
    const float fill = image.fillAmount();
    const std::string& pic = image.picture;
    const float s = box_.Scale();
    const ImVec2 c((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
    const float rx = (p1.x - p0.x) * 0.5f, ry = (p1.y - p0.y) * 0.5f;
    // Counted before the fill is looked at, so an empty gauge still counts as a drawn widget.
    ++drawn_;

    if (image.fillMethod == platform::UiImage::FillMethod::Radial) {
        if (fill <= 0.0f) return;
        // Origins: 0 top, 1 right, 2 bottom, 3 left; screen angles grow clockwise.
        const float start = -kPi / 2.0f + static_cast<float>(image.fillOrigin % 4) * kPi / 2.0f;
        // A quarter fill sweeps a quarter turn: from the top it ends at the right when clockwise
        // and at the left when the sign is negative.
        const float sweep = 2.0f * kPi * fill * (image.fillClockwise ? 1.0f : -1.0f);
        // Radial images return from this block, so a texture or icon of the same name is not
        // looked up for them.
        if (Has(pic, "ring") || Has(pic, "circle") || Has(pic, "gauge")) {
            const float th = std::max(2.0f, std::min(rx, ry) * 0.22f);
            // Pulling the radius in by half the thickness keeps the stroke inside the box: half
            // size 50 gives thickness 11 and radius 44.5, covering 39 to 50.
            StrokeArc(*list_, c, std::min(rx, ry) - th * 0.5f, start, sweep, col, th);
        } else {
            FillSector(*list_, c, rx, ry, start, sweep, col);
        }
        return;
    }
    if (image.fillMethod == platform::UiImage::FillMethod::Horizontal) {
        // The fill moves one edge and keeps the other: 200 pixels at 0.25 leaves 50, held at the
        // right for origin 1 and at the left for other values.
        const float w = (p1.x - p0.x) * fill;
        if (image.fillOrigin == 1)
            p0.x = p1.x - w;
        else
            p1.x = p0.x + w;
    } else if (image.fillMethod == platform::UiImage::FillMethod::Vertical) {
        const float h = (p1.y - p0.y) * fill;
        if (image.fillOrigin == 1)
            p1.y = p0.y + h;  // from the top
        else
            p0.y = p1.y - h;  // from the bottom
    }
    // Checked again because a low fill may have cut the rectangle to nothing.
    if (p1.x - p0.x < 0.5f || p1.y - p0.y < 0.5f) return;

    // A registered texture wins over every name test below.
    if (const auto tex = textures_.find(pic); tex != textures_.end()) {
        // GL textures start at the bottom row.
        list_->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex->second)), p0, p1,
                        ImVec2(0, 1), ImVec2(1, 0), ToU32(colour, alpha));
        return;
    }
    // If the address has no usable icon, the name goes on to the shape tests.
    if (pic.rfind("Icon/", 0) == 0 && DrawIcon(pic, p0, p1, colour, alpha)) return;
    // These tests run in order of priority: a name with both "key" and "ring" in it draws a key.
    if (Has(pic, "key")) {
        // A key: a ring for the bow, a shaft and two teeth, dimmed while its toggle is off.
        platform::Rgba k = colour;
        if (const auto* toggle = object.GetComponent<platform::UiToggle>();
            toggle && !toggle->IsInteractable()) {
            // A fixed grey replaces the image's colour, keeping 80 percent of its alpha so fades
            // still work.
            k = {0.25f, 0.25f, 0.32f, colour.a * 0.8f};
        }
        const ImU32 kc = ToU32(k, alpha);
        const float r = std::min(rx, ry);
        const ImVec2 bow(c.x - r * 0.45f, c.y);
        list_->AddCircle(bow, r * 0.38f, kc, 24, std::max(2.0f, r * 0.16f));
        // The shaft starts at the inner edge of the ring's stroke (0.38 less half of 0.16 is 0.3
        // of r), so it joins the bow without a gap.
        list_->AddRectFilled(ImVec2(bow.x + r * 0.3f, c.y - r * 0.08f),
                             ImVec2(c.x + r * 0.9f, c.y + r * 0.08f), kc);
        list_->AddRectFilled(ImVec2(c.x + r * 0.45f, c.y), ImVec2(c.x + r * 0.6f, c.y + r * 0.35f), kc);
        list_->AddRectFilled(ImVec2(c.x + r * 0.72f, c.y), ImVec2(c.x + r * 0.87f, c.y + r * 0.28f), kc);
        return;
    }
    if (Has(pic, "coin")) {
        const float r = std::min(rx, ry);
        list_->AddCircleFilled(c, r, ToU32({0.75f, 0.5f, 0.05f, colour.a}, alpha), 32);
        // The tint colours just this face; the rim and inner ring take only the image's alpha.
        list_->AddCircleFilled(c, r * 0.86f, ToU32(Mul({1.0f, 0.82f, 0.2f, 1.0f}, colour), alpha), 32);
        list_->AddCircle(c, r * 0.62f, ToU32({0.85f, 0.6f, 0.08f, colour.a}, alpha), 32,
                         std::max(1.0f, r * 0.1f));
        return;
    }
    if (Has(pic, "star")) {
        Star(*list_, c, std::min(rx, ry), col);
        return;
    }
    if (Has(pic, "ring")) {
        list_->AddCircle(c, std::min(rx, ry) * 0.9f, col, 48, std::max(2.0f, std::min(rx, ry) * 0.16f));
        return;
    }
    if (Has(pic, "circle") || Has(pic, "dot") || Has(pic, "round")) {
        list_->AddCircleFilled(c, std::min(rx, ry), col, 40);
        return;
    }
    // Must come before the general "arrow" test further down, which would match this name too and
    // draw a plain triangle.
    if (pic.rfind("arrow:", 0) == 0) {
        Arrow(*list_, c, rx, ry, ArrowDirections(pic), col,
              ToU32({0.0f, 0.0f, 0.0f, 0.85f * colour.a}, alpha), std::max(1.5f, 4.0f * s));
        return;
    }
    // From here to the shield the whole name has to match.
    if (pic == "bolt") {
        Bolt(*list_, p0, p1, col);
        return;
    }
    if (pic == "grid") {
        Grid(*list_, p0, p1, col);
        return;
    }
    if (pic == "speaker" || pic == "speaker-off") {
        Speaker(*list_, p0, p1, col, pic == "speaker-off");
        return;
    }
    if (pic == "shield") {
        Shield(*list_, p0, p1, col);
        return;
    }
    // An arrow without directions is a triangle pointing right.
    if (Has(pic, "arrow")) {
        list_->AddTriangleFilled(ImVec2(p0.x, p0.y), ImVec2(p1.x, c.y), ImVec2(p0.x, p1.y), col);
        return;
    }
    // The radius is scaled to pixels and capped at half the image's shorter side, so a large value
    // gives a pill shape.
    const float rounding = std::min(image.cornerRadius * s, std::min(rx, ry));
    list_->AddRectFilled(p0, p1, col, rounding);
}

// Loads an icon's description the first time its address is seen and draws from the cached copy
// afterwards.
bool HudPainter::DrawIcon(const std::string& address, ImVec2 p0, ImVec2 p1, const platform::Rgba& tint,
                          float alpha) {
    auto it = icons_.find(address);
    if (it == icons_.end()) {
        nlohmann::json descriptor;
        if (loader_) {
            const platform::LoadedAsset asset = loader_->LoadNow(address);
            if (asset.ok) descriptor = asset.descriptor;
        }
        // A failed load is stored as null, so a missing icon is not loaded again on every frame.
        it = icons_.emplace(address, std::move(descriptor)).first;
    }
    const nlohmann::json& icon = it->second;
    if (!icon.is_object()) return false;
    auto colourOf = [&](const nlohmann::json& c) {
        // A missing or short colour falls back to the tint alone; a full one is multiplied by it,
        // with alpha 1 when the fourth number is absent.
        if (!c.is_array() || c.size() < 3) return ToU32(tint, alpha);
        const float a = c.size() > 3 && c[3].is_number() ? c[3].get<float>() : 1.0f;
        return ToU32(Mul({c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), a}, tint), alpha);
    };
    // Unit square, origin bottom left, onto the image's rectangle.
    auto at = [&](const nlohmann::json& p) {
        const float x = p.is_array() && p.size() > 1 ? p[0].get<float>() : 0.0f;
        const float y = p.is_array() && p.size() > 1 ? p[1].get<float>() : 0.0f;
        // Flips y, so (0.5, 1) is the middle of the top edge. A malformed point counts as (0, 0),
        // the bottom left.
        return ImVec2(p0.x + (p1.x - p0.x) * x, p1.y - (p1.y - p0.y) * y);
    };
    // Radii and widths use the shorter side, so circles stay round while positions stretch with
    // the box.
    const float unit = std::min(p1.x - p0.x, p1.y - p0.y);
    const float rounding = unit * 0.12f;
    if (icon.contains("background")) list_->AddRectFilled(p0, p1, colourOf(icon["background"]), rounding);
    // A background on its own is a complete icon.
    if (!icon.contains("shapes") || !icon["shapes"].is_array()) return true;
    for (const auto& shape : icon["shapes"]) {
        const std::string type = shape.value("type", "");
        const ImU32 col = colourOf(shape.value("color", nlohmann::json()));
        if (type == "circle") {
            list_->AddCircleFilled(at(shape.value("center", nlohmann::json())),
                                   shape.value("radius", 0.1f) * unit, col, 32);
        } else if (type == "ring") {
            list_->AddCircle(at(shape.value("center", nlohmann::json())), shape.value("radius", 0.1f) * unit,
                             col, 40, std::max(1.0f, shape.value("width", 0.05f) * unit));
        } else if (type == "rect") {
            const ImVec2 a = at(shape.value("min", nlohmann::json()));
            const ImVec2 b = at(shape.value("max", nlohmann::json()));
            // The flip puts the description's lower corner at the larger pixel y, so the corners
            // are sorted before drawing.
            list_->AddRectFilled(ImVec2(std::min(a.x, b.x), std::min(a.y, b.y)),
                                 ImVec2(std::max(a.x, b.x), std::max(a.y, b.y)), col);
        } else if (type == "polygon" && shape.contains("points") && shape["points"].is_array()) {
            std::vector<ImVec2> pts;
            for (const auto& q : shape["points"]) pts.push_back(at(q));
            // The polygon must be convex for this fill; fewer than three points enclose nothing
            // and are skipped.
            if (pts.size() >= 3) list_->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), col);
        }
    }
    return true;
}

void HudPainter::DrawText(const platform::UiText& text, const platform::UiRect::Box& b, float alpha) {
    if (text.text.empty() || text.color.a * alpha <= 0.002f) return;
    const auto p0 = box_.ToPixels({b.min.x, b.max.y});
    const auto p1 = box_.ToPixels({b.max.x, b.min.y});
    const float s = box_.Scale();
    const float px = text.fontSize * s;
    // Chosen by the size in canvas units, so resizing the window does not switch a text between
    // fonts.
    ImFont* font = text.fontSize > 80.0f ? fonts_->large() : fonts_->body();
    fonts_->NoteMissing(text.text.c_str());
    const platform::Rgba oc = text.outline ? text.outlineColor : platform::Rgba{0.0f, 0.0f, 0.0f, 0.0f};
    // The alignments are passed as plain numbers, so their enums must keep 0 for left or top, 1
    // for centre and 2 for right or bottom.
    DrawOutlinedText(*list_, font, px, p0, p1.x - p0.x, p1.y - p0.y, static_cast<int>(text.alignment),
                     static_cast<int>(text.verticalAlignment), text.text.c_str(), ToU32(text.color, alpha),
                     ToU32(oc, alpha), text.outline ? text.outlineWidth * s : 0.0f);
    ++drawn_;
}

// Drawn only while held, from the stick's own origin and handle, so the item's box plays no part.
// The plate, its rim and the knob are layered in that order.
void HudPainter::DrawStick(const platform::UiFloatingStick& stick, float alpha) {
    if (!stick.held()) return;
    const float s = box_.Scale();
    const auto o = box_.ToPixels(stick.origin());
    const auto h = box_.ToPixels(stick.handlePosition());
    const float r = stick.radius * s;
    list_->AddCircleFilled(ImVec2(o.x, o.y), r, ToU32({0.05f, 0.1f, 0.2f, 0.35f}, alpha), 48);
    list_->AddCircle(ImVec2(o.x, o.y), r, ToU32({0.7f, 0.9f, 1.0f, 0.7f}, alpha), 48,
                     std::max(2.0f, 5.0f * s));
    list_->AddCircleFilled(ImVec2(h.x, h.y), r * 0.42f, ToU32({0.85f, 0.95f, 1.0f, 0.9f}, alpha), 32);
    ++drawn_;
}

}  // namespace app
