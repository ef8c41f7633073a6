#include "scene/LocalizationTable.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "bridges/LocalizationUIText.h"
#include "data/JsonFields.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/UiText.h"

namespace scene {

std::shared_ptr<const LocalizationTable> LocalizationTable::Load(const std::string& path) {
    auto table = std::make_shared<LocalizationTable>();
    std::ifstream in(path);
    if (!in) {
        platform::Log::Error("localization: cannot read " + path + "; every text shows in English");
        return table;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        platform::Log::Error("localization: " + path + " is not valid JSON (" + e.what() +
                             "); every text shows in English");
        return table;
    }
    if (doc.contains("fonts") && doc["fonts"].is_array()) {
        for (const auto& f : doc["fonts"]) {
            if (f.is_string()) table->fonts_.push_back(f.get<std::string>());
        }
    }
    if (!doc.contains("texts") || !doc["texts"].is_object()) {
        platform::Log::Error("localization: " + path +
                             " has no \"texts\" object; every text shows in English");
        return table;
    }
    for (const auto& [key, value] : doc["texts"].items()) {
        std::vector<std::string> variants;
        if (value.is_array()) {
            for (const auto& v : value) {
                if (!v.is_string()) break;
                variants.push_back(v.get<std::string>());
            }
        }
        if (variants.size() < 3) {
            platform::Log::Error("localization: \"" + key + "\" has " + std::to_string(variants.size()) +
                                 " of 3 variants; it shows in English");
        }
        table->texts_[key] = std::move(variants);
    }
    return table;
}

LocalizationTable LocalizationTable::Parse(const nlohmann::json& doc) {
    constexpr size_t kLanguages = 3;
    LocalizationTable table;
    const JsonFields root(doc, "");
    auto three = [](const JsonFields& list, const char* what) {
        if (list.Size() != kLanguages)
            list.Fail("expected " + std::to_string(kLanguages) + " " + what +
                      " (English, Japanese, Korean), found " + std::to_string(list.Size()));
        std::vector<std::string> out;
        for (size_t i = 0; i < kLanguages; ++i) out.push_back(list.At(i).AsString());
        return out;
    };
    table.fonts_ = three(root.Field("fonts"), "font names");
    const JsonFields texts = root.Field("texts");
    if (!texts.json().is_object()) texts.Fail("expected an object of texts by key");
    if (texts.json().size() > JsonFields::kMaxListEntries)
        texts.Fail("more than " + std::to_string(JsonFields::kMaxListEntries) + " texts");
    for (const auto& item : texts.json().items()) {
        const std::string& key = item.key();
        const JsonFields variants = texts.Field(key.c_str());
        if (key.empty()) variants.Fail("an empty key");
        table.texts_[key] = three(variants, "texts");
    }
    return table;
}

const std::vector<std::string>* LocalizationTable::Find(const std::string& key) const {
    const auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : &it->second;
}

std::string LocalizationTable::Text(const std::string& key, int language, const std::string& fallback) const {
    const auto* v = Find(key);
    if (!v || v->empty()) return fallback;
    if (language >= 0 && static_cast<size_t>(language) < v->size())
        return (*v)[static_cast<size_t>(language)];
    return v->front();
}

bool LocalizationTable::Attach(platform::UiText& text, const std::string& key) const {
    const auto* v = Find(key);
    if (!v) return false;
    platform::SceneObject& o = text.gameObject();
    // Filled while off, so the first enable already shows the right variant.
    const bool wasActive = o.activeSelf();
    if (wasActive) o.SetActive(false);
    auto& localized = o.AddComponent<LocalizationUIText>();
    for (const std::string& s : *v) localized.localizationText.emplace_back(s);
    for (size_t i = 0; i < localized.localizationText.size() && i < 3; ++i) {
        localized.localizationText[i].lang = static_cast<LocalizationManager::Language>(i);
    }
    if (wasActive) o.SetActive(true);
    return true;
}

}  // namespace scene
