#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bridges/LocalizationManager.h"
#include "bridges/LocalizationUIText.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiText.h"
#include "scene/GameScene.h"
#include "scene/LocalizationTable.h"
#include "scene/TextKeys.h"
#include "screens/PageStatus.h"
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

// Written by code: arrows, the policy address, item captions ("LEVEL12"), the upgrade buttons'
// levels ("Lv3") and the page under-texts, each from the table in the player's language (the
// under-texts are checked below, every drawn text by the app suite's audit of the screens).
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

// The collection pages' under-texts are written by the screen from values the scene hands it; each
// must be the table's variant of the page's kind in the player's language.
TEST(Localization, EveryPageUnderTextIsTheTablesVariantInThePlayersLanguage) {
    const auto table = scene::LocalizationTable::Load(STARVANE_SOURCE_ASSET_DIR "/scene/localization.json");
    const std::map<std::string, std::string> keyOf = {{"Level", scene::textkey::kLevelPageText},
                                                      {"LuckyBox", scene::textkey::kLuckyBoxPageText},
                                                      {"ChestRoom", scene::textkey::kChestRoomPageText}};
    for (const Lang language : {Lang::English, Lang::Japanese, Lang::Korean}) {
        auto game = Game(language);
        const int index = static_cast<int>(LocalizationManager::instance->GetLanguage());
        std::vector<PageStatus*> pages;
        game->Root("Interface").GetComponentsInChildren<PageStatus>(pages, true);
        std::set<std::string> seen;
        for (const PageStatus* page : pages) {
            const auto key = keyOf.find(page->pagePattern);
            if (key == keyOf.end()) continue;
            seen.insert(page->pagePattern);
            ASSERT_NE(page->underText, nullptr);
            const auto* variants = table->Find(key->second);
            ASSERT_NE(variants, nullptr) << key->second;
            EXPECT_EQ(page->underText->text, variants->at(static_cast<size_t>(index)))
                << page->pagePattern << " page, language " << index;
        }
        EXPECT_EQ(seen.size(), keyOf.size()) << "pages of every kind";
    }
}

// Every key code asks for is in the shipped table with its three variants: a missing one would show
// in English, or as the key.
TEST(Localization, TheShippedTableHoldsEveryTextCodeAsksFor) {
    const auto table = scene::LocalizationTable::Load(STARVANE_SOURCE_ASSET_DIR "/scene/localization.json");
    for (const std::string& key : scene::textkey::All()) {
        const auto* v = table->Find(key);
        ASSERT_NE(v, nullptr) << key;
        ASSERT_EQ(v->size(), 3u) << key;
        for (const std::string& text : *v) EXPECT_FALSE(text.empty()) << key;
    }
}

// What the audit of drawn texts takes as coming from the table.
TEST(Localization, ATextIsCoveredWhenItIsAVariantOrANumberMadeFromOne) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "starvane-covers-localization.json").string();
    {
        std::ofstream out(path);
        out << R"({"texts": {"a": ["Lv", "Lv", "Lv"], "b": ["Reward in {0} s", "あと{0}秒で報酬", "{0}초 후 보상"],
            "c": ["x3", "x3", "x3"], "d": ["F11 / Alt+Enter", "F11 / Alt+Enter", "F11 / Alt+Enter"],
            "e": ["RESUME", "ゲームに戻る", "계속하기"]}})";
    }
    const auto loaded = scene::LocalizationTable::Load(path);
    std::filesystem::remove(path);
    const struct {
        const char* text;
        int language;
        bool covered;
    } cases[] = {
        {"RESUME", 0, true},
        {"ゲームに戻る", 1, true},
        {"RESUME", 1, false},  // another language's
        {"계속하기", 1, false},
        {"Lv12", 0, true},
        {"Lv", 2, true},
        {"Reward in 3 s", 0, true},
        {"あと12秒で報酬", 1, true},
        {"5초 후 보상", 2, true},
        {"Reward in 3 s", 1, false},
        {"Reward in s", 0, false},
        {"x3", 1, true},
        {"x", 0, false},
        {"F11 / Alt+Enter", 2, true},
        {"1.54m", 1, true},
        {"30AB", 2, true},
        {"70%", 1, true},
        {"-", 1, true},
        {" ", 2, true},
        {"PAUSED", 0, false},
        {"3 MORE", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loaded->Covers(c.text, c.language), c.covered) << c.text << " in " << c.language;
}

TEST(Localization, ABadTableStartsTheGameInEnglishNamingEachBadElementAndEachMissingText) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "starvane-bad-localization.json").string();
    {
        std::ofstream out(path);
        out << R"({"fonts": ["Latin", "Japanese", "Korean"], "texts": {
            "Interface/ActionButton/Button/Caption": ["ACTION", "アクション"],
            "Interface/TopUI/NextCaption": ["NEXT", "次", "다음"]}})";
    }
    testsupport::LogCapture log;
    auto game = Game(Lang::Korean, path);
    EXPECT_TRUE(
        log.Contains(platform::Log::Level::Error, "\"Interface/ActionButton/Button/Caption\" has 2 of 3"));
    // The table holds none of the texts code asks for: each is named, the page under-texts among them.
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "has no \"Values/SkinUI/LevelPageText\""));
    EXPECT_TRUE(log.Contains(platform::Log::Level::Error, "has no \"Desktop/Pause/Resume\""));
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 1u + scene::textkey::All().size());
    platform::UiText* caption = TextAt(*game, "Interface/ActionButton/Button/Caption");
    ASSERT_NE(caption, nullptr);
    caption->gameObject().parent()->parent()->SetActive(true);
    EXPECT_EQ(caption->text, "ACTION");
    EXPECT_EQ(TextAt(*game, "Interface/TopUI/NextCaption")->text, "다음");
    std::filesystem::remove(path);
}

}  // namespace
