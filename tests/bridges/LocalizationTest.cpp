/*
 * Checks that the interface appears in the device's language with the matching font. Most tests
 * start the real game scene for a chosen language, let it run briefly and look up texts by their
 * path from the root. A text's variant is picked by its position in a list and applied when its
 * object is enabled, so tests switch objects on before reading them. One test sweeps the whole
 * scene for texts lacking variants, and the last feeds in a faulty table.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bridges/LocalizationManager.h"
#include "bridges/LocalizationUIText.h"
#include "platform/SceneObject.h"
#include "platform/UiText.h"
#include "scene/GameScene.h"
#include "support/LogCapture.h"

namespace {

using Lang = platform::DeviceServices::SystemLanguage;

// Climbs from the object to its root and puts each parent's name in front, giving paths such as
// Interface/TopUI/NextCaption.
std::string PathOf(const platform::SceneObject& o) {
    std::string path = o.name();
    for (const platform::SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    // The length test has to come first: the sizes are unsigned, so with a longer tail the
    // subtraction would wrap round.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Written by code as it stands: arrows, the policy address, item captions ("LEVEL12"), the upgrade
// buttons' levels ("Lv3") and the page under-texts, which the scene sets in the player's language
// (checked below).
bool WrittenByCode(const std::string& path) {
    // "Item/Level" has no leading slash, so it fits any parent whose name ends in Item, while
    // "/Button/Level" needs a parent named exactly Button.
    for (const char* tail : {"/Mark", "/Address", "Item/Level", "/UnderText", "/Button/Level"}) {
        if (EndsWith(path, tail)) return true;
    }
    return false;
}

bool HasLetters(const std::string& s) {
    // Bytes from 0x80 up belong to non-ASCII characters in UTF-8, so Japanese and Korean count as
    // letters while a text like 12345 does not. The unsigned type matters because isalpha is
    // undefined for negative values.
    for (unsigned char c : s) {
        if (std::isalpha(c) || c >= 0x80) return true;
    }
    return false;
}

std::unique_ptr<scene::GameScene> Game(Lang language, const std::string& localizationFile = {}) {
    scene::GameSceneOptions options;
    options.systemLanguage = language;
    options.localizationFile = localizationFile;
    auto game = std::make_unique<scene::GameScene>(options);
    // Runs a moment of game time so that start-up is over before a test looks at the scene.
    game->Run(0.1f);
    return game;
}

platform::UiText* TextAt(scene::GameScene& game, const std::string& path) {
    std::vector<platform::UiText*> texts;
    // The true includes inactive objects; without it, elements that are off until a play would not
    // be found.
    game.Root("Interface").GetComponentsInChildren<platform::UiText>(texts, true);
    for (platform::UiText* t : texts) {
        if (PathOf(t->gameObject()) == path) return t;
    }
    return nullptr;
}

TEST(Localization, TheDeviceLanguageChoosesTheVariantAndItsFont) {
    const struct {
        Lang device;
        // French and an unknown language fall back to English here.
        LocalizationManager::Language game;
        const char* caption;
        const char* font;
    } cases[] = {
        {Lang::English, LocalizationManager::Language::English, "ACTION", "Latin"},
        {Lang::French, LocalizationManager::Language::English, "ACTION", "Latin"},
        {Lang::Unknown, LocalizationManager::Language::English, "ACTION", "Latin"},
        {Lang::Japanese, LocalizationManager::Language::Japanese, "アクション", "Japanese"},
        {Lang::Korean, LocalizationManager::Language::Korean, "액션", "Korean"},
    };
    for (const auto& c : cases) {
        auto game = Game(c.device);
        ASSERT_NE(LocalizationManager::instance, nullptr);
        EXPECT_EQ(LocalizationManager::instance->GetLanguage(), c.game) << static_cast<int>(c.device);
        platform::UiText* caption = TextAt(*game, "Interface/ActionButton/Button/Caption");
        ASSERT_NE(caption, nullptr);
        // The element is off until a play; its variant is applied when it is next enabled.
        caption->gameObject().parent()->parent()->SetActive(true);
        EXPECT_EQ(caption->text, c.caption);
        EXPECT_EQ(caption->font, c.font);
    }
}

TEST(Localization, TheVariantIsChosenByPositionAndComesBackOnEveryEnable) {
    auto game = Game(Lang::Korean);
    platform::SceneObject& o = game->Root("Interface").CreateChild("Probe");
    // Switched off while it is put together, so that the first enable finds all three variants in
    // place.
    o.SetActive(false);
    auto& text = o.AddComponent<platform::UiText>("template");
    auto& localized = o.AddComponent<LocalizationUIText>();
    // The lang labels say nothing: entry 2 is Korean wherever it stands.
    for (const char* s : {"en", "ja", "ko"}) localized.localizationText.emplace_back(s);
    // A wrong label on purpose: if the choice went by label, Korean would no longer find this
    // entry.
    localized.localizationText[2].lang = LocalizationManager::Language::English;
    o.SetActive(true);
    EXPECT_EQ(text.text, "ko");
    EXPECT_EQ(text.font, LocalizationManager::instance->LanguageFont[2]);
    text.text = "12345";  // what other code may write meanwhile
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(text.text, "ko");
}

// Every text a player can read carries its three variants; numbers and blanks written by code do
// not need any. A new text without them fails here, naming it.
TEST(Localization, EveryFixedInterfaceTextHasThreeVariants) {
    for (Lang language : {Lang::English, Lang::Japanese, Lang::Korean}) {
        auto game = Game(language);
        std::vector<platform::UiText*> texts;
        for (const auto& root : game->scene().roots())
            root->GetComponentsInChildren<platform::UiText>(texts, true);
        std::string missing;
        for (platform::UiText* t : texts) {
            auto* localized = t->gameObject().GetComponent<LocalizationUIText>();
            // Exactly three are asked for; a text with two variants goes on to the checks below
            // and can be reported.
            if (localized && localized->localizationText.size() == 3) continue;
            if (!HasLetters(t->text) || WrittenByCode(PathOf(t->gameObject()))) continue;
            // Gathers all offenders before failing, so one run lists each of them with its path
            // and text.
            missing += "\n  " + PathOf(t->gameObject()) + " \"" + t->text + "\"";
        }
        EXPECT_TRUE(missing.empty()) << "texts without three variants:" << missing;
    }
}

TEST(Localization, ABadTableStartsTheGameInEnglishWithOneLineForEachBadElement) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "starvane-bad-localization.json").string();
    {
        std::ofstream out(path);
        // The first entry lacks its Korean variant, while the second is complete and shows that
        // one bad element does not spoil the others.
        out << R"({"fonts": ["Latin", "Japanese", "Korean"], "texts": {
            "Interface/ActionButton/Button/Caption": ["ACTION", "アクション"],
            "Interface/TopUI/NextCaption": ["NEXT", "次", "다음"]}})";
    }
    testsupport::LogCapture log;
    auto game = Game(Lang::Korean, path);
    EXPECT_TRUE(
        log.Contains(platform::Log::Level::Error, "\"Interface/ActionButton/Button/Caption\" has 2 of 3"));
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 1u);
    platform::UiText* caption = TextAt(*game, "Interface/ActionButton/Button/Caption");
    ASSERT_NE(caption, nullptr);
    // Two parents up from Caption is ActionButton; enabling it would apply a variant if the
    // caption had one.
    caption->gameObject().parent()->parent()->SetActive(true);
    // The rejected element keeps its English text, even though the device is Korean.
    EXPECT_EQ(caption->text, "ACTION");
    EXPECT_EQ(TextAt(*game, "Interface/TopUI/NextCaption")->text, "다음");
    std::filesystem::remove(path);
}

}  // namespace
