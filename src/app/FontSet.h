#pragma once

#include <string>
#include <vector>

struct ImFont;

namespace app {

// The interface fonts: a Latin face with Japanese and Korean faces merged into it, looked up at run
// time among the usual Debian font packages. Only the characters the game's texts use are rasterised
// (plus ASCII, Latin-1 and the kana), which keeps the atlas small at large sizes.
class FontSet {
public:
    // Scans the asset tree once for the characters its texts contain.
    void CollectGlyphs(const std::string& assetDir);
    // Rebuilds ImGui's atlas for this many drawable pixels per canvas unit. Must run between frames.
    void Build(float pixelsPerCanvasUnit);
    // Notes characters of `text` the atlas lacks (a text the assets did not contain, e.g. one made at
    // run time); the next frame rebuilds the atlas with them.
    void NoteMissing(const char* text) const;
    bool needsRebuild() const { return !missing_.empty(); }
    float builtScale() const { return builtScale_; }

    ImFont* body() const { return body_; }    // rasterised at kBodySize canvas units
    ImFont* large() const { return large_; }  // rasterised at kLargeSize canvas units
    ImFont* debug() const { return debug_; }  // the developer panel's small font, in pixels
    static constexpr float kBodySize = 48.0f;
    static constexpr float kLargeSize = 120.0f;

private:
    ImFont* AddFace(float pixels);

    std::vector<unsigned int> extraGlyphs_;  // code points above the fixed ranges, from the assets
    mutable std::vector<unsigned int> missing_;
    std::vector<unsigned short> ranges_;  // ImWchar ranges, zero-terminated, alive while the atlas is
    std::string latin_, japanese_, korean_;
    bool searched_ = false;
    bool rangesBuilt_ = false;
    float builtScale_ = 0.0f;
    ImFont* body_ = nullptr;
    ImFont* large_ = nullptr;
    ImFont* debug_ = nullptr;
};

}  // namespace app
