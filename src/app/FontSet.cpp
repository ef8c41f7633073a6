#include "app/FontSet.h"

#include <imgui.h>
#include <imgui_freetype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/Log.h"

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

}  // namespace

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
}

ImFont* FontSet::AddFace(float pixels) {
    ImGuiIO& io = ImGui::GetIO();
    ImFontConfig cfg;
    cfg.OversampleH = 1;
    cfg.PixelSnapH = true;
    ImFont* font = nullptr;
    if (!latin_.empty()) {
        font = io.Fonts->AddFontFromFileTTF(latin_.c_str(), pixels, &cfg, ranges_.data());
    }
    if (!font) {
        ImFontConfig fallback;
        fallback.SizePixels = pixels;
        return io.Fonts->AddFontDefault(&fallback);
    }
    ImFontConfig merge = cfg;
    merge.MergeMode = true;
    if (!japanese_.empty()) io.Fonts->AddFontFromFileTTF(japanese_.c_str(), pixels, &merge, ranges_.data());
    if (!korean_.empty() && korean_ != japanese_) {
        io.Fonts->AddFontFromFileTTF(korean_.c_str(), pixels, &merge, ranges_.data());
    }
    return font;
}

void FontSet::Build(float scale) {
    if (!missing_.empty()) {
        // New characters: the ranges are worked out again with them (a font without them simply
        // keeps showing the fallback mark, and is not asked twice).
        extraGlyphs_.insert(extraGlyphs_.end(), missing_.begin(), missing_.end());
        missing_.clear();
        rangesBuilt_ = false;
    }
    if (!searched_) {
        searched_ = true;
        latin_ = FirstExisting(kLatin);
        japanese_ = FirstExisting(kJapanese);
        korean_ = FirstExisting(kKorean);
        if (latin_.empty()) {
            platform::Log::Warning(
                "No Latin font found (install fonts-dejavu-core): using ImGui's built-in font, English only");
        } else {
            platform::Log::Info("Font: " + latin_);
        }
        if (japanese_.empty())
            platform::Log::Warning("No Japanese font found (install fonts-ipafont-gothic)");
        if (korean_.empty()) platform::Log::Warning("No Korean font found (install fonts-nanum)");
    }
    if (!rangesBuilt_) {
        rangesBuilt_ = true;
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(ImGui::GetIO().Fonts->GetGlyphRangesDefault());
        static const ImWchar kFixed[] = {0x2000, 0x206F, 0x2190, 0x21FF, 0x2500, 0x25FF,
                                         0x3000, 0x30FF, 0xFF00, 0xFFEF, 0};
        builder.AddRanges(kFixed);
        for (unsigned int cp : extraGlyphs_) builder.AddChar(static_cast<ImWchar>(cp));
        ImVector<ImWchar> built;
        builder.BuildRanges(&built);
        ranges_.assign(built.begin(), built.end());
        if (ranges_.empty() || ranges_.back() != 0) ranges_.push_back(0);
    }

    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    io.Fonts->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    // Keep the atlas within what every GL 3.3 driver accepts even at 4K.
    const float s = std::clamp(scale, 0.15f, 2.0f);
    body_ = AddFace(std::max(8.0f, kBodySize * s));
    large_ = AddFace(std::max(12.0f, kLargeSize * s));
    debug_ = AddFace(std::clamp(30.0f * s, 13.0f, 26.0f));
    io.FontDefault = debug_;
    if (!io.Fonts->Build()) {
        platform::Log::Error("Font atlas build failed: falling back to ImGui's built-in font");
        io.Fonts->Clear();
        body_ = large_ = debug_ = io.Fonts->AddFontDefault();
        io.Fonts->Build();
    }
    builtScale_ = scale;
}

}  // namespace app
