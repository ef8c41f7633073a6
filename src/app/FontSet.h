#pragma once

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

struct ImFont;
struct ImFontAtlas;

namespace app {

// The interface fonts: a Latin face with Japanese and Korean faces merged into it, looked up at run
// time among the usual Debian font packages. Only the characters the game's texts use are rasterised
// (plus ASCII, Latin-1 and a few typographic marks), which keeps the atlas small at large sizes.
//
// The first atlas is built on a thread of its own while the window and the GL context come up:
// rasterising is the longest step before the first frame. The atlas lives outside any ImGui
// context, so nothing the thread touches is shared until Finish() hands it over.
class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Scans the asset tree for the characters its texts contain, then builds the atlas for this
    // many drawable pixels per canvas unit, all on a thread of its own.
    void Start(const std::string& assetDir, float pixelsPerCanvasUnit);
    // As Start, with the characters above Latin-1 held back from the first atlas: a Latin atlas is
    // a fraction of the work. They join the atlas at the rebuild after ReleaseHeld(), or as soon as
    // a text needs them, as any missing character does.
    void StartLatinFirst(const std::string& assetDir, float pixelsPerCanvasUnit);
    void ReleaseHeld();
    // Waits for Start's work and writes what it found to the log. Call before anything uses the
    // atlas; without Start it only scans (the atlas is built by the first Build).
    void Finish(const std::string& assetDir);
    // Rebuilds the atlas for this many drawable pixels per canvas unit. Must run between frames.
    void Build(float pixelsPerCanvasUnit);
    // Notes characters of `text` the atlas lacks (a text the assets did not contain, e.g. one made at
    // run time); the next frame rebuilds the atlas with them.
    void NoteMissing(const char* text) const;
    bool needsRebuild() const { return !missing_.empty(); }
    float builtScale() const { return builtScale_; }
    // The atlas the interface draws with; it outlives the ImGui context that borrows it.
    ImFontAtlas* atlas() const { return atlas_.get(); }

    ImFont* body() const { return body_; }    // rasterised at kBodySize canvas units
    ImFont* large() const { return large_; }  // rasterised at kLargeSize canvas units
    ImFont* debug() const { return debug_; }  // the developer panel's small font, in pixels
    static constexpr float kBodySize = 48.0f;
    static constexpr float kLargeSize = 120.0f;

private:
    // A font file mapped read-only: FreeType reads the tables and the outlines it needs, so only
    // those pages are ever loaded, and every face of every size shares them.
    struct Mapped {
        std::string path;
        const void* data = nullptr;
        size_t size = 0;
    };
    void CollectGlyphs(const std::string& assetDir);
    void FindFaces();
    void BuildAtlas(float pixelsPerCanvasUnit);
    ImFont* AddFace(float pixels);

    std::unique_ptr<ImFontAtlas> atlas_;
    std::thread worker_;
    std::vector<std::pair<platform::Log::Level, std::string>> notes_;  // from the worker, logged by Finish
    std::vector<unsigned int> extraGlyphs_;  // code points above Latin-1, from the assets
    mutable std::vector<unsigned int> missing_;
    std::vector<unsigned int> held_;      // code points from the assets kept out of the atlas for now
    std::vector<unsigned short> ranges_;  // ImWchar ranges, zero-terminated, alive while the atlas is
    Mapped latin_, japanese_, korean_;
    bool collected_ = false;
    bool searched_ = false;
    bool rangesBuilt_ = false;
    bool buildFailed_ = false;
    float builtScale_ = 0.0f;
    ImFont* body_ = nullptr;
    ImFont* large_ = nullptr;
    ImFont* debug_ = nullptr;
};

}  // namespace app
