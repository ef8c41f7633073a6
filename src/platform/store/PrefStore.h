#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// Key-value store of ints and strings. Writes are staged until Save commits them; a key holds
// either an int or a string, and writing one kind replaces the other.
class PrefStore {
public:
    using Value = std::variant<int, std::string>;

    virtual ~PrefStore() = default;

    virtual void SetInt(const std::string& key, int value) = 0;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Every key holding a value, staged changes included, in sorted order.
    virtual std::vector<std::string> Keys() const = 0;
    // Commits every staged change at once. False when the commit failed (the staged changes stay).
    virtual bool Save() = 0;
    // Asks that every commit so far reach the disk itself, so that not even a power cut takes it
    // back; returns at once, the disk is waited for elsewhere. A commit alone survives the process
    // being killed, not the machine losing power. Nothing to do for a store that keeps no file.
    virtual void RequestSync() {}
    // False when nothing can be committed this run (already said once, when the store opened).
    virtual bool Writable() const { return true; }
    // Every key with its value as a reader would see it now (staged changes included).
    virtual std::map<std::string, Value> Snapshot() const = 0;
};

}  // namespace platform
