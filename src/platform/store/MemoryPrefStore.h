#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/store/PrefStore.h"

namespace platform {

// In-memory store for tests. Keeps the committed and the staged state apart so a test can tell
// whether a change was committed.
class MemoryPrefStore : public PrefStore {
public:
    void SetInt(const std::string& key, int value) override;
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetString(const std::string& key, const std::string& value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    bool Save() override;
    std::map<std::string, Value> Snapshot() const override { return live_; }

    const std::map<std::string, Value>& Committed() const { return committed_; }
    int SaveCount() const { return saveCount_; }
    bool HasUncommittedChanges() const { return live_ != committed_; }

private:
    std::map<std::string, Value> live_;
    std::map<std::string, Value> committed_;
    int saveCount_ = 0;
};

}  // namespace platform
