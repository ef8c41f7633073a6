#include "platform/store/SaveBackups.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/FileAccess.h"
#include "platform/store/SqlitePrefStore.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSuffix = ".sqlite";
constexpr const char* kDaily = "daily";

std::string FormatUtc(SaveBackups::TimePoint t, const char* pattern) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char text[64];
    const size_t n = std::strftime(text, sizeof text, pattern, &tm);
    return std::string(text, n);
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Our own names only: a kind of lower-case words, a stamp of digits and dashes.
bool IsBackupName(const std::string& name) {
    if (!EndsWith(name, kSuffix) || name.size() <= std::char_traits<char>::length(kSuffix)) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
                       }) &&
           name.front() != '.' && name.find("..") == std::string::npos;
}

// The kind is everything before the stamp, which starts at the first digit.
std::string KindOf(const std::string& name) {
    const auto digit = name.find_first_of("0123456789");
    if (digit == std::string::npos || digit == 0) return name;
    return name.substr(0, digit - 1);
}

struct Db {
    sqlite3* db = nullptr;
    ~Db() {
        if (db) sqlite3_close_v2(db);
    }
};

bool Intact(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    bool intact = false;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        intact = text && std::string(text) == "ok";
    }
    sqlite3_finalize(check);
    return intact;
}

}  // namespace

SaveBackups::SaveBackups(std::string dataDirectory, std::string fileName)
    : directory_(std::move(dataDirectory)),
      fileName_(std::move(fileName)),
      save_(directory_ + "/" + fileName_),
      folder_(directory_ + "/backups") {}

bool SaveBackups::CopyDatabase(const std::string& from, const std::string& to, std::string& error) {
    Db src, dst;
    if (sqlite3_open_v2(from.c_str(), &src.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = "cannot open " + from + (src.db ? std::string(": ") + sqlite3_errmsg(src.db) : "");
        return false;
    }
    sqlite3_busy_timeout(src.db, 2000);
    // A damaged source would be copied faithfully; better to refuse it here.
    if (!Intact(src.db)) {
        error = from + " is not an intact save file";
        return false;
    }
    if (sqlite3_open_v2(to.c_str(), &dst.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = "cannot open " + to + (dst.db ? std::string(": ") + sqlite3_errmsg(dst.db) : "");
        return false;
    }
    sqlite3_busy_timeout(dst.db, 2000);
    sqlite3_backup* backup = sqlite3_backup_init(dst.db, "main", src.db, "main");
    if (!backup) {
        error = std::string("cannot copy into ") + to + ": " + sqlite3_errmsg(dst.db);
        return false;
    }
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        error = std::string("copying ") + from + " failed: " + sqlite3_errstr(rc);
        return false;
    }
    return true;
}

bool SaveBackups::ReadOnly() const {
    std::error_code ec;
    return !MayWrite(directory_) || (fs::exists(folder_, ec) && !MayWrite(folder_));
}

std::optional<std::string> SaveBackups::MakeCopy(const std::string& name, std::string& error) {
    std::error_code ec;
    if (!fs::exists(save_, ec)) return std::nullopt;
    if (ReadOnly()) {
        error = "the save folder or " + folder_ + " is read-only";
        return std::nullopt;
    }
    // Made owner-only, as the save folder is; one that is there already keeps its modes.
    if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create " + folder_ + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Written under a temporary name and renamed, so a copy cut short never passes for a backup.
    const std::string final = folder_ + "/" + name;
    const std::string temp = final + ".part";
    fs::remove(temp, ec);
    if (!CopyDatabase(save_, temp, error)) {
        fs::remove(temp, ec);
        return std::nullopt;
    }
    {
        // A single file: the copy must not depend on a log beside it.
        Db db;
        if (sqlite3_open_v2(temp.c_str(), &db.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_exec(db.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        }
    }
    fs::rename(temp, final, ec);
    if (ec) {
        error = "cannot name the copy " + final + ": " + ec.message();
        fs::remove(temp, ec);
        return std::nullopt;
    }
    Rotate(KindOf(name));
    return name;
}

std::optional<std::string> SaveBackups::MakeDaily(TimePoint now) {
    const std::string name = std::string(kDaily) + "-" + FormatUtc(now, "%Y-%m-%d") + kSuffix;
    std::error_code ec;
    // A folder kept read-only is the player's choice, not a fault: no copy, no error.
    if (fs::exists(folder_ + "/" + name, ec) || ReadOnly()) return std::nullopt;
    std::string error;
    auto made = MakeCopy(name, error);
    if (!made && !error.empty()) Log::Error("Save backup: " + error);
    return made;
}

std::optional<std::string> SaveBackups::MakeBefore(const std::string& kind, TimePoint now,
                                                   std::string& error) {
    return MakeCopy(kind + "-" + FormatUtc(now, "%Y-%m-%d-%H%M%S") + kSuffix, error);
}

std::vector<std::string> SaveBackups::List() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && IsBackupName(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void SaveBackups::Rotate(const std::string& kind) const {
    std::vector<std::string> same;
    for (const auto& name : List()) {
        if (KindOf(name) == kind) same.push_back(name);
    }
    std::error_code ec;
    // Stamps sort as text in time order, so the oldest come first.
    for (size_t i = 0; i + kKeep < same.size(); ++i) fs::remove(folder_ + "/" + same[i], ec);
}

std::optional<std::string> SaveBackups::KeepBefore(const std::string& kind, TimePoint now,
                                                   std::string& error) {
    if (const auto made = MakeBefore(kind, now, error)) return "backups/" + *made;
    if (error.empty()) return std::nullopt;
    // The store's own open tells damage from a disk that failed to read, and moves only damage.
    const std::string movedAside = SqlitePrefStore(directory_, fileName_).MovedAsidePath();
    if (movedAside.empty()) return std::nullopt;
    error.clear();
    return fs::path(movedAside).filename().string();
}

std::optional<SaveBackups::Keys> SaveBackups::ReadKeys(const std::string& path, std::string& error) {
    Db db;
    const std::string name = fs::path(path).filename().string();
    if (sqlite3_open_v2(path.c_str(), &db.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = "cannot open " + name + (db.db ? std::string(": ") + sqlite3_errmsg(db.db) : "");
        return std::nullopt;
    }
    if (!Intact(db.db)) {
        error = name + " is not an intact save file";
        return std::nullopt;
    }
    // An empty file opens as an empty database: no table of ours, no save.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.db, "SELECT key, kind, ivalue, svalue FROM prefs", -1, &statement, nullptr) !=
        SQLITE_OK) {
        error = name + " holds no saved keys";
        return std::nullopt;
    }
    Keys keys;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (!key) continue;
        // Kind 0 is a number, anything else text, as the store writes them.
        if (sqlite3_column_int(statement, 1) == 0) {
            // Read wide: the store would cut a number beyond 32 bits down into range.
            const sqlite3_int64 n = sqlite3_column_int64(statement, 2);
            if (n < INT32_MIN || n > INT32_MAX) {
                error = name + ": key \"" + key + "\" holds " + std::to_string(n) + ", beyond a saved number";
                sqlite3_finalize(statement);
                return std::nullopt;
            }
            keys[key] = static_cast<int>(n);
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
            keys[key] = std::string(text ? text : "");
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        error = "cannot read " + name + ": " + sqlite3_errmsg(db.db);
        return std::nullopt;
    }
    return keys;
}

bool SaveBackups::Restore(const std::string& name, TimePoint now, const KeysCheck& check, std::string& error,
                          std::string* keptAs) {
    // Only a name the folder listing gives: nothing typed can reach outside the folder.
    const auto names = List();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        error = "no backup named \"" + name + "\" (see --list-backups)";
        return false;
    }
    if (ReadOnly()) {
        error = "the save folder or " + folder_ + " is read-only: nothing was restored";
        return false;
    }
    const std::string source = folder_ + "/" + name;
    // The copy is read whole and checked as an imported file is, before the current save is touched.
    const auto keys = ReadKeys(source, error);
    if (!keys) return false;
    if (const std::string fault = check(*keys); !fault.empty()) {
        error = name + " cannot be restored: " + fault;
        return false;
    }
    const auto kept = KeepBefore("before-restore", now, error);
    if (!kept && !error.empty()) return false;
    if (keptAs) *keptAs = kept.value_or("");
    if (!CopyDatabase(source, save_, error)) return false;
    {
        // The save runs with a write-ahead log, as the game opens it.
        Db db;
        if (sqlite3_open_v2(save_.c_str(), &db.db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_exec(db.db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        }
    }
    return true;
}

}  // namespace platform
