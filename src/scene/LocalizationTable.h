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
    const std::string& path() const { return path_; }

    // Whether `text`, shown in `language`, comes from this table: one of that language's variants,
    // such a variant with numbers in its "{0}" places or after it ("Lv" gives "Lv12"), or no words
    // at all (numbers, "1.5k", "70%", signs). Numbers are compared as a whole, so "F11" matches
    // "F11" and "x3" matches "x3", never "x" and a number the table does not hold.
    bool Covers(const std::string& text, int language) const;

private:
    std::map<std::string, std::vector<std::string>> texts_;
    std::vector<std::string> fonts_;
    std::string path_;
};

// The texts of the language in use, as code asks for them by key (scene/TextKeys.h).
class UiTexts {
public:
    UiTexts() = default;
    UiTexts(std::shared_ptr<const LocalizationTable> table, int language)
        : table_(std::move(table)), language_(language) {}

    // The variant of `key`; for a key the table lacks, the key itself (the start has named it).
    std::string Get(const std::string& key) const;
    // Get with every "{0}" replaced by `value`.
    std::string Format(const std::string& key, const std::string& value) const;
    int language() const { return language_; }
    const LocalizationTable* table() const { return table_.get(); }

private:
    std::shared_ptr<const LocalizationTable> table_;
    int language_ = 0;
};

// Logs an error naming the file and the key for every key of scene/TextKeys.h the table lacks or
// holds with fewer than three variants; true when there is none.
bool CheckCodeKeys(const LocalizationTable& table);

}  // namespace scene
