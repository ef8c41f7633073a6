#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <memory>

#include "app/FontSet.h"
#include "scene/LocalizationTable.h"

namespace {

// The Latin face and the Japanese face the game looks for first; without them the atlas falls
// back to ImGui's own font and there is nothing of ours to check.
bool FacesInstalled(const app::FontSet& fonts) {
    return fonts.body() && fonts.body()->FindGlyphNoFallback(static_cast<ImWchar>(0x8A2D)) != nullptr;
}

// The atlas owns the font data it is handed and frees it at every rebuild; the faces are mapped
// files that must outlive rebuilds and never reach free() (the sanitizer build reports it if they
// do). Rebuilt at another size, the set still has the asset texts' characters, picks up a
// character a text made at run time brings, and asks for no rebuild once it has it.
TEST(FontSetTest, RebuildsKeepTheMappedFacesAndLearnNewCharacters) {
    auto fonts = std::make_unique<app::FontSet>();
    fonts->Start(STARVANE_SOURCE_ASSET_DIR, 0.5f);
    fonts->Finish(STARVANE_SOURCE_ASSET_DIR);
    ASSERT_NE(fonts->body(), nullptr);
    EXPECT_FLOAT_EQ(fonts->builtScale(), 0.5f);
    if (!FacesInstalled(*fonts)) GTEST_SKIP() << "the game's fonts are not installed";
    const int startGlyphs = fonts->body()->Glyphs.Size;
    EXPECT_NE(fonts->large()->FindGlyphNoFallback('7'), nullptr);

    fonts->Build(1.0f);
    EXPECT_FLOAT_EQ(fonts->builtScale(), 1.0f);
    EXPECT_EQ(fonts->body()->Glyphs.Size, startGlyphs);
    EXPECT_NE(fonts->body()->FindGlyphNoFallback(static_cast<ImWchar>(0x8A2D)), nullptr);

    // U+5343 (a thousand) is in no text of the game; U+2026 (the ellipsis) is kept from the start.
    ASSERT_EQ(fonts->body()->FindGlyphNoFallback(static_cast<ImWchar>(0x5343)), nullptr);
    fonts->NoteMissing("\xE2\x80\xA6 3\xE5\x8D\x83");
    ASSERT_TRUE(fonts->needsRebuild());
    fonts->Build(1.0f);
    EXPECT_FALSE(fonts->needsRebuild());
    EXPECT_NE(fonts->body()->FindGlyphNoFallback(static_cast<ImWchar>(0x5343)), nullptr);
    EXPECT_NE(fonts->debug()->FindGlyphNoFallback(static_cast<ImWchar>(0x5343)), nullptr);
    fonts->NoteMissing("\xE2\x80\xA6 3\xE5\x8D\x83");
    EXPECT_FALSE(fonts->needsRebuild());
}

// A Latin-first atlas has the Latin letters but none of the Japanese and Korean ones; a text that
// needs one of them asks for a rebuild, as any missing character does, and once released they all
// join the atlas, which then holds what a full start holds.
TEST(FontSetTest, ALatinFirstAtlasGetsTheHeldLettersBack) {
    auto full = std::make_unique<app::FontSet>();
    full->Start(STARVANE_SOURCE_ASSET_DIR, 0.5f);
    full->Finish(STARVANE_SOURCE_ASSET_DIR);
    if (!FacesInstalled(*full)) GTEST_SKIP() << "the game's fonts are not installed";

    auto fonts = std::make_unique<app::FontSet>();
    fonts->StartLatinFirst(STARVANE_SOURCE_ASSET_DIR, 0.5f);
    fonts->Finish(STARVANE_SOURCE_ASSET_DIR);
    ASSERT_NE(fonts->body(), nullptr);
    EXPECT_NE(fonts->large()->FindGlyphNoFallback('7'), nullptr);
    EXPECT_NE(fonts->body()->FindGlyphNoFallback(static_cast<ImWchar>(0x2026)), nullptr);
    EXPECT_EQ(fonts->body()->FindGlyphNoFallback(static_cast<ImWchar>(0x8A2D)), nullptr);
    EXPECT_FALSE(fonts->needsRebuild());
    fonts->NoteMissing("\xE8\xA8\xAD");  // U+8A2D, held back
    EXPECT_TRUE(fonts->needsRebuild());

    fonts->ReleaseHeld();
    ASSERT_TRUE(fonts->needsRebuild());
    fonts->Build(0.5f);
    EXPECT_FALSE(fonts->needsRebuild());
    EXPECT_NE(fonts->body()->FindGlyphNoFallback(static_cast<ImWchar>(0x8A2D)), nullptr);
    EXPECT_EQ(fonts->body()->Glyphs.Size, full->body()->Glyphs.Size);
    EXPECT_EQ(fonts->large()->Glyphs.Size, full->large()->Glyphs.Size);
}

// Every character of every text in the three languages has its glyph in the faces the game finds
// (the Japanese and Korean packages scripts/deps.sh installs): none shows as a box.
TEST(FontSetTest, TheFacesHoldEveryCharacterOfTheInterfaceTexts) {
    auto fonts = std::make_unique<app::FontSet>();
    fonts->Start(STARVANE_SOURCE_ASSET_DIR, 0.5f);
    fonts->Finish(STARVANE_SOURCE_ASSET_DIR);
    if (!FacesInstalled(*fonts)) GTEST_SKIP() << "the game's fonts are not installed";
    const auto table = scene::LocalizationTable::Load(STARVANE_SOURCE_ASSET_DIR "/scene/localization.json");
    ASSERT_FALSE(table->texts().empty());
    std::string missing;
    for (const auto& [key, variants] : table->texts()) {
        for (const std::string& text : variants) {
            const char* end = text.c_str() + text.size();
            for (const char* p = text.c_str(); p < end;) {
                unsigned int c = 0;
                p += ImTextCharFromUtf8(&c, p, end);
                if (c <= ' ') continue;
                if (!fonts->body()->FindGlyphNoFallback(static_cast<ImWchar>(c)))
                    missing += " U+" + std::to_string(c) + " in " + key;
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << "no glyph for:" << missing;
}

}  // namespace
