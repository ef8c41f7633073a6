#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/PrefStore.h"

namespace platform {

// Copies of the save file in a `backups` folder beside it, taken with SQLite's online backup API so
// a copy is consistent even while the game has the save open. Each copy is a single self-contained
// file named after what made it and when (UTC): "daily-2026-12-23.sqlite" once a day at start,
// "before-import-2026-12-23-174501.sqlite" before the save is replaced. Of each kind the newest
// seven are kept. A save folder or backups folder kept read-only gets no copies and keeps its modes.
class SaveBackups {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr int kKeep = 7;

    explicit SaveBackups(std::string dataDirectory, std::string fileName = "prefs.sqlite");

    const std::string& folder() const { return folder_; }

    // Today's daily copy, unless there is one already or there is no save yet. Returns the name of
    // the copy made, nothing when none was needed or it failed (with an error line).
    std::optional<std::string> MakeDaily(TimePoint now);
    // A copy of the save as it is before something replaces it ("before-import", "before-restore").
    // Nothing when there is no save to keep; `error` says why when the copy failed.
    std::optional<std::string> MakeBefore(const std::string& kind, TimePoint now, std::string& error);
    // The save as it is before something replaces it, as MakeBefore keeps it; a save too damaged to
    // be copied is instead moved aside as the game moves a damaged save at start
    // ("prefs.sqlite.broken-…"), so it can still be replaced and nothing of it is lost. Returns
    // where it went, relative to the data folder ("backups/before-import-….sqlite"); nothing when
    // there is no save, or when it could not be kept (with `error`).
    std::optional<std::string> KeepBefore(const std::string& kind, TimePoint now, std::string& error);
    // Names of the copies, oldest first within each kind.
    std::vector<std::string> List() const;

    using Keys = std::map<std::string, PrefStore::Value>;
    // What is wrong with a save holding `keys`; empty when it may become the save.
    using KeysCheck = std::function<std::string(const Keys& keys)>;
    // Puts the copy `name` (one of List(), nothing else) back as the save, once it has been read
    // whole and `check` finds nothing wrong with its keys, after keeping the current save
    // (KeepBefore "before-restore", which `keptAs` names). False with `error` filled otherwise; the
    // save is then as it was.
    bool Restore(const std::string& name, TimePoint now, const KeysCheck& check, std::string& error,
                 std::string* keptAs = nullptr);
    // Every key of a save file, read without changing the file; nothing with `error` when the file
    // is not an intact save.
    static std::optional<Keys> ReadKeys(const std::string& path, std::string& error);

    // Copies one SQLite database into another file (replaced), page by page through the backup API;
    // the copy leaves journal mode DELETE so it needs no -wal beside it.
    static bool CopyDatabase(const std::string& from, const std::string& to, std::string& error);

private:
    // The save folder, or the backups folder in it, is one the player keeps read-only.
    bool ReadOnly() const;
    std::optional<std::string> MakeCopy(const std::string& name, std::string& error);
    void Rotate(const std::string& kind) const;

    std::string directory_;
    std::string fileName_;
    std::string save_;
    std::string folder_;
};

}  // namespace platform
