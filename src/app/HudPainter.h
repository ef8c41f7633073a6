#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Letterbox.h"
#include "platform/core/Types.h"
#include "platform/ui/UiRect.h"

struct ImDrawList;
struct ImVec2;
struct ImFont;

namespace platform {
class AddressLoader;
class SceneObject;
class UiImage;
class UiFloatingStick;
class UiText;
}  // namespace platform

namespace app {

class FontSet;
class GameHost;

// Draws the interface from the widgets' state with ImGui's draw lists, in hierarchy order (later
// siblings on top), as the canvas lays it out: images with their fills, texts with outlines, the
// floating stick, fades of groups and clipping parents. Reads the widgets only.
class HudPainter {
public:
    void Paint(ImDrawList& list, const GameHost& game, const FontSet& fonts, const Letterbox& box);
    int widgetsDrawn() const { return drawn_; }
    // A texture drawn in place of images whose picture is `name` (an off-screen render's view).
    void SetRenderTexture(const std::string& name, unsigned texture) { textures_[name] = texture; }

private:
    void DrawImage(const platform::UiImage& image, const platform::SceneObject& object,
                   const platform::UiRect::Box& box, float alpha);
    // A picture of the game's icons (content/icons), drawn from its shapes; false if there is none.
    bool DrawIcon(const std::string& address, ImVec2 p0, ImVec2 p1, const platform::Rgba& tint, float alpha);
    void DrawText(const platform::UiText& text, const platform::UiRect::Box& box, float alpha);
    void DrawStick(const platform::UiFloatingStick& stick, float alpha);

    ImDrawList* list_ = nullptr;
    const FontSet* fonts_ = nullptr;
    Letterbox box_;
    int drawn_ = 0;
    std::map<std::string, unsigned> textures_;
    std::map<std::string, nlohmann::json> icons_;  // null when the address has no icon
    platform::AddressLoader* loader_ = nullptr;
};

// The outlined text used across the interface, shrunk to fit `maxWidth` x `maxHeight` pixels when
// it would not fit (0: no limit), aligned per line. Returns the pixel size used.
float DrawOutlinedText(ImDrawList& list, ImFont* font, float pixelSize, platform::Vec2 topLeft,
                       float maxWidth, float maxHeight, int align, int valign, const char* text,
                       unsigned color, unsigned outlineColor, float outlinePixels);

}  // namespace app

namespace app {

// Sees every text DrawOutlinedText draws, whichever layer draws it (a test's audit of what a player
// reads); none in the game. Empty: no one.
void SetDrawnTextWitness(std::function<void(const char* text)> witness);

}  // namespace app
