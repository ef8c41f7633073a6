#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace platform {
class UiText;
}

namespace scene {

// The interface texts in their three languages, as the scene holds them (assets/scene/
// localization.json): each fixed text's key (its object path under the Interface root, or a
// template's own key) with its English, Japanese and Korean variants, in that order.
class LocalizationTable {
public:
    // A missing or broken file logs one line and gives an empty table (the English templates show).
    static std::shared_ptr<const LocalizationTable> Load(const std::string& path);
    // The file as the start checks it, before anything is written: three font names and, for each
    // key, exactly three texts. Anything else throws platform::DataAssetError naming the field.
    static LocalizationTable Parse(const nlohmann::json& doc);

    const std::vector<std::string>* Find(const std::string& key) const;
    // The variant of `language` (0 English, 1 Japanese, 2 Korean); English when it has none, and
    // `fallback` for an unknown key.
    std::string Text(const std::string& key, int language, const std::string& fallback) const;
    // Gives a text element its variants (a LocalizationUIText); false for an unknown key. A key
    // with fewer than three variants was reported once when the table was read.
    bool Attach(platform::UiText& text, const std::string& key) const;

    const std::map<std::string, std::vector<std::string>>& texts() const { return texts_; }
    const std::vector<std::string>& fonts() const { return fonts_; }

private:
    std::map<std::string, std::vector<std::string>> texts_;
    std::vector<std::string> fonts_;
};

}  // namespace scene
