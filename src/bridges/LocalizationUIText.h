#pragma once

#include <string>
#include <vector>

#include "bridges/LocalizationManager.h"
#include "platform/core/Component.h"

namespace platform {
class UiText;
}

// On a fixed interface text: its English, Japanese and Korean variants, by position in the list.
// Every enable shows the game language's variant in the language's font, so a text other code
// changed meanwhile is put back.
class LocalizationUIText : public platform::Component {
public:
    struct Data {
        explicit Data(std::string text) : SetText(std::move(text)) {}
        LocalizationManager::Language lang = LocalizationManager::Language::English;  // descriptive only
        std::string SetText;
    };

    void OnEnable() override;
    void SetText();

    platform::UiText* textField = nullptr;
    std::vector<Data> localizationText;
};
