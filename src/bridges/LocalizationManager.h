#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameContext.h"

// Decides once, from the device's system language, which of the three interface languages the game
// shows and which font goes with it.
class LocalizationManager : public platform::Component {
public:
    enum class Language : int { English = 0, Japanese = 1, Korean = 2 };

    static inline platform::InstanceSlot<LocalizationManager> instance;

    void SetLanguage();
    Language GetLanguage() const { return GameLanguage; }
    const std::string& GetFont() const { return LanguageFont[static_cast<size_t>(GameLanguage)]; }

    void Awake() override;
    void OnDestroy() override;

    Language GameLanguage = Language::English;
    // One face name per language, indexed by the language value; set in the scene.
    std::array<std::string, 3> LanguageFont{"Latin", "Japanese", "Korean"};
};

// Names the language's entries in the authoring data (entry i of a text's variants is language i);
// it changes nothing at run time.
struct EnumLabelAttribute {
    static constexpr std::array<const char*, 3> EnumNames{"English", "Japanese", "Korean"};
};
