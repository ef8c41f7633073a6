#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace platform {
class PrefStore;
}

// The save as a JSON file a player can keep or move to another machine, and back. The file holds
// every saved key with its stored type: {"game": "starvane", "saveFormat": 1, "keys": {...}}.
// Reading it back checks everything before anything is written: the file's size and shape, that
// each key is one the game saves, its type and its range. The first fault found is reported naming
// the key, and the store is then left exactly as it was. A backup put back is held to the same
// check.
class SaveTransfer {
public:
    using Value = std::variant<int, std::string>;
    using Keys = std::map<std::string, Value>;

    // Files above this are refused unread; a whole save is a few hundred bytes.
    static constexpr long long kMaxFileBytes = 1 << 20;

    static std::string ToJson(const platform::PrefStore& store);
    // The keys of an export, or nothing with `error` saying what is wrong (naming the key).
    static std::optional<Keys> FromJson(const std::string& text, std::string& error);
    // The first fault of a whole save's keys, naming the key; empty when they may become the save.
    static std::string CheckKeys(const Keys& keys);
    // Replaces the whole store with `keys` and commits once.
    static bool Apply(const Keys& keys, platform::PrefStore& store);

    // The command-line steps on the save in `dataDir`. Each returns false with one line in
    // `message` for the player; on success `message` says what was done.
    //
    // A new or regular file is written whole beside itself, synced and renamed over, so a crash or
    // a power cut leaves either the old export or the new one. "-" is standard output; a terminal,
    // a pipe, a FIFO or a name of an open descriptor (/dev/stdout, /dev/fd/N), or a link to one, is
    // written in place and never replaced.
    static bool ExportFile(const std::string& dataDir, const std::string& file, std::string& message);
    // True when ExportFile(file) writes to standard output, where no other line may go.
    static bool WritesToStandardOutput(const std::string& file);
    // Validates `file` fully, then keeps the current save (in backups/, or moved aside when it is
    // damaged) and replaces it.
    static bool ImportFile(const std::string& dataDir, const std::string& file,
                           std::chrono::system_clock::time_point now, std::string& message);
    // Puts back the backup `name` once its keys pass CheckKeys.
    static bool RestoreBackup(const std::string& dataDir, const std::string& name,
                              std::chrono::system_clock::time_point now, std::string& message);
};
