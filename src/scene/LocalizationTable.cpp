/*
 * Reads the interface texts and answers lookups by key and language. Load is forgiving: it logs
 * problems and keeps what it can, while Parse stops at the first entry that breaks the format.
 * Both fill a map from key to variants, where a variant's position is its language, and Text,
 * Attach and UiTexts rely on that order. Covers works the other way round, from a shown text back
 * to the table, by comparing texts with their numbers reduced to marks.
 */
#include "scene/LocalizationTable.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "bridges/LocalizationUIText.h"
#include "data/JsonFields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiText.h"
#include "scene/TextKeys.h"

namespace scene {

std::shared_ptr<const LocalizationTable> LocalizationTable::Load(const std::string& path) {
    auto table = std::make_shared<LocalizationTable>();
    table->path_ = path;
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
            // An entry that is not a string is dropped and later names move up: "A", 5, "B" leaves
            // "A" and "B".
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
                // Stopping here, not skipping, keeps positions tied to languages. With "Play", 5
                // and a Korean text, only "Play" is kept; skipping the 5 would put the Korean text
                // in the Japanese place.
                if (!v.is_string()) break;
                variants.push_back(v.get<std::string>());
            }
        }
        if (variants.size() < 3) {
            platform::Log::Error("localization: \"" + key + "\" has " + std::to_string(variants.size()) +
                                 " of 3 variants; it shows in English");
        }
        // A short list is stored too, so Find tells a known key with few or no variants from an
        // unknown one, which gives null.
        table->texts_[key] = std::move(variants);
    }
    return table;
}

LocalizationTable LocalizationTable::Parse(const nlohmann::json& doc) {
    constexpr size_t kLanguages = 3;
    LocalizationTable table;
    const JsonFields root(doc, "");
    // The length is checked before any entry is read, so the At calls below stay in range.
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
    // A language outside the list, negative ones included, falls to the first variant: with two
    // variants, language 2 gives the English one.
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
    // The position becomes the language tag, so index 1 is tagged Japanese. Entries past the third
    // keep the tag they were constructed with.
    for (size_t i = 0; i < localized.localizationText.size() && i < 3; ++i) {
        localized.localizationText[i].lang = static_cast<LocalizationManager::Language>(i);
    }
    if (wasActive) o.SetActive(true);
    return true;
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Every number in `s` as one '#': digits with their separators, the big-number letters right after
// them ("1.5k", "30AB") and a percent sign; every "{0}" place as one too.
std::string NumbersAsMarks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        // Only a single digit between braces counts as a place. "{10}" takes the number path below
        // and becomes "{#}".
        if (s[i] == '{' && i + 2 < s.size() && IsDigit(s[i + 1]) && s[i + 2] == '}') {
            out += '#';
            i += 3;
            continue;
        }
        if (!IsDigit(s[i])) {
            out += s[i++];
            continue;
        }
        // A separator belongs to the number only when a digit follows it: "1,234.5" is one mark,
        // while "5." becomes "#." with its full stop kept.
        while (i < s.size() &&
               (IsDigit(s[i]) || ((s[i] == '.' || s[i] == ',') && i + 1 < s.size() && IsDigit(s[i + 1]))))
            ++i;
        size_t letters = 0;
        while (i + letters < s.size() && IsLetter(s[i + letters])) ++letters;
        // The letters must touch the number: "30AB" becomes "#", "10min" becomes "#min" and "5
        // sets" becomes "# sets".
        if (letters > 0 && letters <= 2) i += letters;  // a longer word is a word, not a suffix
        if (i < s.size() && s[i] == '%') ++i;
        out += '#';
    }
    return out;
}

bool HasWords(const std::string& s) {
    for (const char c : s) {
        // Bytes from 0x80 up are parts of multi-byte UTF-8 characters, so Japanese and Korean
        // count as words. The cast is needed because char may be signed, and such bytes would then
        // compare as negative.
        if (IsLetter(c) || static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

}  // namespace

bool LocalizationTable::Covers(const std::string& text, int language) const {
    const std::string marked = NumbersAsMarks(text);
    if (!HasWords(marked)) return true;
    if (language < 0) return false;
    for (const auto& [key, variants] : texts_) {
        // There is no fall back to English here, unlike in Text: a key without a variant for this
        // language cannot cover the text.
        if (static_cast<size_t>(language) >= variants.size()) continue;
        const std::string v = NumbersAsMarks(variants[static_cast<size_t>(language)]);
        // "Lv12" is marked as "Lv#", which equals the variant "Lv" with a mark added. A variant
        // "Lv {0}" becomes "Lv #" and matches "Lv 12" directly.
        if (marked == v || marked == v + "#") return true;
    }
    return false;
}

std::string UiTexts::Get(const std::string& key) const {
    const auto* v = table_ ? table_->Find(key) : nullptr;
    if (!v || v->empty()) return key;
    if (language_ >= 0 && static_cast<size_t>(language_) < v->size())
        return (*v)[static_cast<size_t>(language_)];
    return v->front();
}

std::string UiTexts::Format(const std::string& key, const std::string& value) const {
    std::string s = Get(key);
    // The search resumes behind the inserted value, so a value that itself contains "{0}" is not
    // expanded again and the loop ends.
    for (size_t at = s.find("{0}"); at != std::string::npos; at = s.find("{0}", at + value.size()))
        s.replace(at, 3, value);
    return s;
}

bool CheckCodeKeys(const LocalizationTable& table) {
    bool ok = true;
    // The loop goes on after a failure, so one run names all the missing keys.
    for (const std::string& key : textkey::All()) {
        const auto* v = table.Find(key);
        if (v && v->size() >= 3) continue;
        // A key with too few variants was named when the table was read.
        if (!v) platform::Log::Error("localization: " + table.path() + " has no \"" + key + "\"");
        ok = false;
    }
    return ok;
}

}  // namespace scene
