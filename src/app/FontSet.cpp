#include "app/FontSet.h"

#include <fcntl.h>
#include <imgui.h>
#include <imgui_freetype.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/WorkerLaunch.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Preferred files first; the first one present wins.
const char* const kLatin[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
};
const char* const kJapanese[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
};
const char* const kKorean[] = {
    "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf",
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
    "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
};

// Marks a text made at run time may carry beyond what the asset texts hold: dashes, quotes,
// bullets and the ellipsis; the ideographic space, comma, full stop and corner brackets; the
// katakana middle dot and long vowel mark. Anything else shows up once, is noted and joins the
// next atlas.
const ImWchar kTypographic[] = {0x2010, 0x2027, 0x3000, 0x3003, 0x300C, 0x300F, 0x30FB, 0x30FC, 0};

template <size_t N>
std::string FirstExisting(const char* const (&paths)[N]) {
    std::error_code ec;
    for (const char* p : paths) {
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

// Decodes UTF-8 and keeps every code point above Latin-1; malformed bytes are skipped.
void CollectCodePoints(const std::string& text, std::set<unsigned int>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > text.size()) {
            ++i;
            continue;
        }
        unsigned int cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        i += ok ? static_cast<size_t>(len) : 1;
        // ImGui 1.86 is built with 16-bit ImWchar: only the basic plane can be shown.
        if (ok && cp > 0xFF && cp <= 0xFFFF) out.insert(cp);
    }
}

// An atlas copies font data it is lent, and frees data it owns when it is cleared: the mapped files
// are handed over as owned (no copy of several megabytes per face and size), and ImGui's free
// passes them by. The set that mapped them unmaps them.
constexpr int kMaxMapped = 8;
std::atomic<const void*> gMapped[kMaxMapped];

void* ImAlloc(size_t n, void*) {
    return std::malloc(n);
}
void ImFree(void* p, void*) {
    for (const auto& m : gMapped) {
        if (p && m.load(std::memory_order_acquire) == p) return;
    }
    std::free(p);
}
void Register(const void* p) {
    for (auto& m : gMapped) {
        const void* empty = nullptr;
        if (m.compare_exchange_strong(empty, p)) return;
    }
}
void Unregister(const void* p) {
    for (auto& m : gMapped) {
        const void* mine = p;
        if (m.compare_exchange_strong(mine, nullptr)) return;
    }
}

// Maps a whole font file read-only; an unreadable file maps nothing (the face is then skipped).
void MapFile(const std::string& path, const void*& data, size_t& size) {
    data = nullptr;
    size = 0;
    if (path.empty()) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            Register(p);
            data = p;
            size = static_cast<size_t>(st.st_size);
        }
    }
    ::close(fd);
}

}  // namespace

FontSet::FontSet() {
    static std::once_flag allocator;
    std::call_once(allocator, [] { ImGui::SetAllocatorFunctions(&ImAlloc, &ImFree); });
    atlas_ = std::make_unique<ImFontAtlas>();
}

FontSet::~FontSet() {
    if (worker_.joinable()) worker_.join();
    atlas_.reset();  // the atlas may still point into the mappings
    for (const Mapped* m : {&latin_, &japanese_, &korean_}) {
        if (!m->data) continue;
        ::munmap(const_cast<void*>(m->data), m->size);
        Unregister(m->data);
    }
}

void FontSet::Start(const std::string& assetDir, float scale) {
    if (worker_.joinable()) return;
    if constexpr (!platform::kHasWorkerThreads) {
        CollectGlyphs(assetDir);
        BuildAtlas(scale);
        return;
    }
    worker_ = std::thread([this, assetDir, scale] {
        CollectGlyphs(assetDir);
        BuildAtlas(scale);
    });
}

void FontSet::StartLatinFirst(const std::string& assetDir, float scale) {
    if (worker_.joinable()) return;
    CollectGlyphs(assetDir);
    held_.swap(extraGlyphs_);
    BuildAtlas(scale);
}

void FontSet::ReleaseHeld() {
    missing_.insert(missing_.end(), held_.begin(), held_.end());
    held_.clear();
}

void FontSet::Finish(const std::string& assetDir) {
    if (worker_.joinable()) {
        worker_.join();
        // The worker rasterised in an arena of its own; what it freed goes back to the system
        // instead of staying resident beside what the first frame needs.
#ifndef __EMSCRIPTEN__  // no threads there, nor their arenas
        malloc_trim(0);
#endif
    }
    if (!collected_) CollectGlyphs(assetDir);
    for (const auto& [level, text] : notes_) platform::Log::Write(level, text);
    notes_.clear();
}

void FontSet::NoteMissing(const char* text) const {
    if (!body_ || !text) return;
    std::set<unsigned int> points;
    CollectCodePoints(text, points);
    for (unsigned int cp : points) {
        if (body_->FindGlyphNoFallback(static_cast<ImWchar>(cp)) == nullptr &&
            std::find(missing_.begin(), missing_.end(), cp) == missing_.end() &&
            std::find(extraGlyphs_.begin(), extraGlyphs_.end(), cp) == extraGlyphs_.end()) {
            missing_.push_back(cp);
        }
    }
}

void FontSet::CollectGlyphs(const std::string& assetDir) {
    std::set<unsigned int> points;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(assetDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CollectCodePoints(text, points);
    }
    extraGlyphs_.assign(points.begin(), points.end());
    collected_ = true;
}

void FontSet::FindFaces() {
    searched_ = true;
    latin_.path = FirstExisting(kLatin);
    japanese_.path = FirstExisting(kJapanese);
    korean_.path = FirstExisting(kKorean);
    MapFile(latin_.path, latin_.data, latin_.size);
    MapFile(japanese_.path, japanese_.data, japanese_.size);
    if (korean_.path != japanese_.path) MapFile(korean_.path, korean_.data, korean_.size);
    if (!latin_.data) {
        notes_.emplace_back(
            platform::Log::Level::Warning,
            "No Latin font found (install fonts-dejavu-core): using ImGui's built-in font, English only");
    } else {
        notes_.emplace_back(platform::Log::Level::Info, "Font: " + latin_.path);
    }
    if (!japanese_.data)
        notes_.emplace_back(platform::Log::Level::Warning,
                            "No Japanese font found (install fonts-ipafont-gothic)");
    // One collection may hold both scripts; it is mapped once, as the Japanese face.
    const bool koreanInJapanese = !korean_.path.empty() && korean_.path == japanese_.path && japanese_.data;
    if (!korean_.data && !koreanInJapanese)
        notes_.emplace_back(platform::Log::Level::Warning, "No Korean font found (install fonts-nanum)");
}

ImFont* FontSet::AddFace(float pixels) {
    ImFontAtlas& atlas = *atlas_;
    ImFontConfig cfg;
    cfg.OversampleH = 1;
    cfg.PixelSnapH = true;
    // Handed over as owned so the atlas keeps no copy; its free passes the mappings by.
    cfg.FontDataOwnedByAtlas = true;
    ImFont* font = nullptr;
    if (latin_.data) {
        font = atlas.AddFontFromMemoryTTF(const_cast<void*>(latin_.data), static_cast<int>(latin_.size),
                                          pixels, &cfg, ranges_.data());
    }
    if (!font) {
        ImFontConfig fallback;
        fallback.SizePixels = pixels;
        return atlas.AddFontDefault(&fallback);
    }
    ImFontConfig merge = cfg;
    merge.MergeMode = true;
    if (japanese_.data) {
        atlas.AddFontFromMemoryTTF(const_cast<void*>(japanese_.data), static_cast<int>(japanese_.size),
                                   pixels, &merge, ranges_.data());
    }
    if (korean_.data) {
        atlas.AddFontFromMemoryTTF(const_cast<void*>(korean_.data), static_cast<int>(korean_.size), pixels,
                                   &merge, ranges_.data());
    }
    return font;
}

void FontSet::Build(float scale) {
    BuildAtlas(scale);
    Finish({});
}

void FontSet::BuildAtlas(float scale) {
    if (!missing_.empty()) {
        // New characters: the ranges are worked out again with them (a font without them simply
        // keeps showing the fallback mark, and is not asked twice).
        extraGlyphs_.insert(extraGlyphs_.end(), missing_.begin(), missing_.end());
        missing_.clear();
        rangesBuilt_ = false;
    }
    if (!searched_) FindFaces();
    ImFontAtlas& atlas = *atlas_;
    if (!rangesBuilt_) {
        rangesBuilt_ = true;
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(atlas.GetGlyphRangesDefault());
        builder.AddRanges(kTypographic);
        for (unsigned int cp : extraGlyphs_) builder.AddChar(static_cast<ImWchar>(cp));
        ImVector<ImWchar> built;
        builder.BuildRanges(&built);
        ranges_.assign(built.begin(), built.end());
        if (ranges_.empty() || ranges_.back() != 0) ranges_.push_back(0);
    }

    atlas.Clear();
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    // As tall as the glyphs need, not the next power of two: up to half of it would be empty rows,
    // held by the GL for the whole run.
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    // Keep the atlas within what every GL 3.3 driver accepts even at 4K.
    const float s = std::clamp(scale, 0.15f, 2.0f);
    body_ = AddFace(std::max(8.0f, kBodySize * s));
    large_ = AddFace(std::max(12.0f, kLargeSize * s));
    debug_ = AddFace(std::clamp(30.0f * s, 13.0f, 26.0f));
    if (!atlas.Build()) {
        notes_.emplace_back(platform::Log::Level::Error,
                            "Font atlas build failed: falling back to ImGui's built-in font");
        atlas.Clear();
        body_ = large_ = debug_ = atlas.AddFontDefault();
        atlas.Build();
    }
    builtScale_ = scale;
    // The glyphs are rasterised: until the next rebuild nothing reads the faces, so their pages
    // leave this process's memory (the mapping stays; a rebuild reads them back from the file).
    for (const Mapped* m : {&latin_, &japanese_, &korean_}) {
        if (m->data) ::madvise(const_cast<void*>(m->data), m->size, MADV_DONTNEED);
    }
}

}  // namespace app
