#include <set>
#include <string>
#include <vector>

#include "bridges/LocalizationManager.h"
#include "bridges/LocalizationUIText.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiText.h"
#include "scene/GameScene.h"
#include "scene/LocalizationTable.h"
#include "scene/SceneParts.h"

namespace scene {

namespace {

// Joins the names from the root down, as in "Interface/TopUI/Coin". Renaming or moving an element
// therefore changes its key.
std::string PathOf(const platform::SceneObject& o) {
    std::string path = o.name();
    for (const platform::SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace

void BuildLocalization(GameScene& game) {
    if (!LocalizationManager::instance) {
        auto& manager = game.Root("Localization").AddComponent<LocalizationManager>();
        const auto& fonts = game.localization()->fonts();
        for (size_t i = 0; i < fonts.size() && i < manager.LanguageFont.size(); ++i)
            manager.LanguageFont[i] = fonts[i];
    }
    const LocalizationTable& table = *game.localization();
    std::vector<platform::UiText*> texts;
    game.Root("Interface").GetComponentsInChildren<platform::UiText>(texts, true);
    std::set<std::string> used;
    for (platform::UiText* text : texts) {
        if (text->gameObject().GetComponent<LocalizationUIText>()) continue;
        const std::string key = PathOf(text->gameObject());
        if (table.Attach(*text, key)) used.insert(key);
    }
    // A text code asks for by key and the table lacks would show in English, or as its key.
    CheckCodeKeys(table);
    // A key for an element that is not there is a text nobody sees, most likely a renamed element.
    for (const auto& [key, variants] : table.texts()) {
        if (key.rfind("Interface/", 0) == 0 && !used.count(key)) {
            platform::Log::Warning("localization: no interface element " + key);
        }
    }
}

}  // namespace scene
