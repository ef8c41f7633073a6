#include "bridges/LocalizationUIText.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiText.h"

void LocalizationUIText::OnEnable() {
    textField = gameObject().GetComponent<platform::UiText>();
    if (!textField) return;
    const LocalizationManager* manager = LocalizationManager::instance;
    const auto lang = manager ? manager->GetLanguage() : LocalizationManager::Language::English;
    size_t index = static_cast<size_t>(lang);
    // An incomplete list (reported where the texts were read) shows English, entry 0; an empty
    // one leaves the element's own text.
    if (localizationText.empty()) return;
    if (localizationText.size() < EnumLabelAttribute::EnumNames.size()) index = 0;
    if (manager)
        textField->font = index == static_cast<size_t>(lang) ? manager->GetFont() : manager->LanguageFont[0];
    textField->text = localizationText[index].SetText;
}

void LocalizationUIText::SetText() {
    if (textField) textField->text.clear();
}
