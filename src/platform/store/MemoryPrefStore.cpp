/*
 * Setters and deletes change only the live map. The readers use that same map, so staged values
 * show at once. Save brings the committed map level with it and leaves the live one alone.
 */
#include "platform/store/MemoryPrefStore.h"

namespace platform {

void MemoryPrefStore::SetInt(const std::string& key, int value) {
    live_[key] = value;
}

int MemoryPrefStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = live_.find(key);
    if (it == live_.end()) return defaultValue;
    // A key holding the other kind reads as if absent: after SetString("a", "5"), GetInt("a", 1)
    // gives 1.
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

void MemoryPrefStore::SetString(const std::string& key, const std::string& value) {
    live_[key] = value;
}

std::string MemoryPrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = live_.find(key);
    if (it == live_.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

bool MemoryPrefStore::HasKey(const std::string& key) const {
    return live_.count(key) != 0;
}
void MemoryPrefStore::DeleteKey(const std::string& key) {
    live_.erase(key);
}
void MemoryPrefStore::DeleteAll() {
    live_.clear();
}

std::vector<std::string> MemoryPrefStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : live_) keys.push_back(key);
    return keys;
}

bool MemoryPrefStore::Save() {
    // Value by value while the keys are the same ones (the usual commit), so the committed strings
    // keep their memory.
    bool sameKeys = committed_.size() == live_.size();
    // Both maps are sorted, so equal key sets line up pair by pair; the size comparison above
    // keeps c from running past its end.
    for (auto c = committed_.begin(), l = live_.begin(); sameKeys && l != live_.end(); ++c, ++l) {
        sameKeys = c->first == l->first;
    }
    if (sameKeys) {
        for (auto c = committed_.begin(), l = live_.begin(); l != live_.end(); ++c, ++l)
            c->second = l->second;
    } else {
        committed_ = live_;
    }
    // Counts every call, even one that had nothing new to commit.
    ++saveCount_;
    return true;
}

}  // namespace platform
