#include "platform/SqlitePrefStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/WorkerLaunch.h"

namespace platform {
namespace {

constexpr int kIntKind = 0;
constexpr int kStringKind = 1;
// Pages in the log before it is copied back: SQLite's own default, so the log stays as small.
constexpr int kCheckpointPages = 1000;
// A log can only start over once a checkpoint has caught up with it. Commits back to back, faster
// than the thread's checkpoints finish, would let it grow without end: past this the commit that
// finds it so long checkpoints itself, as SQLite would have.
constexpr int kInlineCheckpointPages = 8 * kCheckpointPages;

}  // namespace

// A second connection to the same file on a thread of its own, asked for a checkpoint when the log
// has grown. A passive checkpoint takes no lock a commit waits for: the game thread keeps appending
// to the log meanwhile, and the pages copied so far stay in the log until a later commit starts it
// over. A process killed during one loses nothing, as with SQLite's own: the log still holds
// every commit the file does not yet.
class SqlitePrefStore::Checkpointer {
public:
    static std::unique_ptr<Checkpointer> Open(const std::string& path) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS log_turn (id INTEGER PRIMARY KEY, n INTEGER)",
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        return std::unique_ptr<Checkpointer>(new Checkpointer(db));
    }

    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
        sqlite3_close_v2(db_);
    }

    void Request() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            due_ = true;
        }
        wake_.notify_one();
    }

    int checkpoints() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return done_;
    }

private:
    explicit Checkpointer(sqlite3* db) : db_(db), thread_([this] { Run(); }) {}

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return due_ || stop_; });
            if (stop_) return;
            due_ = false;
            lock.unlock();
            int logPages = 0, copied = 0;
            // Busy only if another checkpoint runs; the next request tries again.
            if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied) ==
                    SQLITE_OK &&
                logPages > 0 && copied == logPages) {
                StartLogOver();
            }
            lock.lock();
            ++done_;
        }
    }

    // The first commit after a checkpoint has caught up writes the log from its start and syncs its
    // header to disk first. Made here, with a one-row write of our own, that sync is this thread's;
    // if the game is committing just then, it is left to that commit, as before.
    void StartLogOver() {
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
        if (sqlite3_exec(db_,
                         "INSERT INTO log_turn (id, n) VALUES (1, 1) ON CONFLICT(id) DO UPDATE SET n = n + 1",
                         nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            return;
        }
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    sqlite3* db_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stop_ = false;
    int done_ = 0;
    std::thread thread_;  // last: starts once the rest is ready
};

SqlitePrefStore::SqlitePrefStore(std::string dataDirectory, std::string fileName)
    : directory_(std::move(dataDirectory)), path_(directory_ + "/" + fileName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(directory_, ec)) {
        fs::create_directories(directory_, ec);
        if (ec) {
            Log::Error("Preferences: cannot create " + directory_ + ": " + ec.message());
        } else {
            // The save is the player's own business.
            fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::replace, ec);
        }
    }
    // A save is moved aside only when SQLite says it is not a database or is damaged. A file that
    // cannot be read right now (an I/O error, busy, out of memory) is left exactly as it is: the
    // next start may read it fine, and a fresh store in its place would throw the player's
    // progress away.
    OpenResult result = Open();
    if (result == OpenResult::ReadOnly) result = OpenReadOnly();
    if (result == OpenResult::Broken) {
        Close();
        if (MoveAside()) result = Open();
    }
    if (result != OpenResult::Ok) {
        const std::string reason = failure_.empty() ? "out of memory" : failure_;
        Close();
        live_.clear();
        readOnly_ = false;
        Log::Error("Preferences: cannot open " + path_ + " (" + reason +
                   "); the file is left as it is and nothing will be saved this run");
    } else if (readOnly_) {
        Log::Warning(
            "Preferences: " + path_ +
            " is read-only; the saved progress is loaded as it stands and nothing will be saved this run");
    } else {
        StartCheckpoints();
    }
}

void SqlitePrefStore::StartCheckpoints() {
    // Without threads SQLite checkpoints within the commits, as it does without a second connection.
    if constexpr (!kHasWorkerThreads) return;
    checkpointer_ = Checkpointer::Open(path_);
    // Without a second connection SQLite's own checkpoints in the commit stay on.
    if (!checkpointer_) return;
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3* db, const char*, int pages) {
            if (pages >= kInlineCheckpointPages) {
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            } else if (pages >= kCheckpointPages) {
                static_cast<SqlitePrefStore*>(self)->checkpointer_->Request();
            }
            return SQLITE_OK;
        },
        this);
}

int SqlitePrefStore::BackgroundCheckpoints() const {
    return checkpointer_ ? checkpointer_->checkpoints() : -1;
}

SqlitePrefStore::~SqlitePrefStore() {
    Close();
}

bool SqlitePrefStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqlitePrefStore::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

SqlitePrefStore::OpenResult SqlitePrefStore::Fail() {
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    failure_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
    switch (code & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return OpenResult::Broken;
        case SQLITE_READONLY:
            return OpenResult::ReadOnly;
        default:
            return OpenResult::Failed;
    }
}

SqlitePrefStore::OpenResult SqlitePrefStore::Check() {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return Fail();
    std::vector<std::string> rows;
    int rc;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        rows.emplace_back(t ? t : "");
    }
    sqlite3_finalize(check);
    // No rows is no verdict: the check itself could not read the file.
    if (rc != SQLITE_DONE || rows.empty()) return Fail();
    if (rows.size() == 1 && rows[0] == "ok") return OpenResult::Ok;
    std::string text;
    for (const std::string& row : rows) text += (text.empty() ? "" : "; ") + row;
    // A page the check could not fetch is reported as a row with the reason's code. Unless that
    // reason is damage, the disk failed to read, which says nothing about the file itself.
    for (const std::string& row : rows) {
        const size_t at = row.find("error code=");
        if (at == std::string::npos) continue;
        const int code = std::atoi(row.c_str() + at + 11);
        if ((code & 0xFF) != SQLITE_CORRUPT && (code & 0xFF) != SQLITE_NOTADB) {
            failure_ = "the check could not read it: " + std::string(sqlite3_errstr(code));
            return OpenResult::Failed;
        }
    }
    failure_ = "damaged: " + text;
    return OpenResult::Broken;
}

SqlitePrefStore::OpenResult SqlitePrefStore::Open() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // WAL needs to write beside the file even to read it; a save we may not write is read as it is.
    if (fs::exists(path_, ec) &&
        (::access(path_.c_str(), W_OK) != 0 || ::access(directory_.c_str(), W_OK) != 0)) {
        return OpenResult::ReadOnly;
    }
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return Fail();
    }
    if (sqlite3_db_readonly(db_, "main") == 1) return OpenResult::ReadOnly;
    sqlite3_busy_timeout(db_, 2000);
    // Checked before anything is written to it, so a file moved aside keeps the bytes it had.
    if (const OpenResult checked = Check(); checked != OpenResult::Ok) return checked;
    // WAL with NORMAL sync: a commit is one append to the log, and a killed process never loses
    // one; only a power cut may drop the newest commits, and the file stays consistent even then.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL")) return Fail();
    if (!Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
              "ivalue INTEGER, svalue TEXT) WITHOUT ROWID")) {
        return Fail();
    }
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs (key, kind, ivalue, svalue) VALUES (?1, ?2, ?3, ?4) "
                           "ON CONFLICT(key) DO UPDATE SET kind = ?2, ivalue = ?3, svalue = ?4",
                           -1, &upsert_, nullptr) != SQLITE_OK) {
        // A prefs table without our columns: a database, but plainly not our store.
        if ((sqlite3_errcode(db_) & 0xFF) == SQLITE_ERROR) {
            failure_ = std::string("not a preference store: ") + sqlite3_errmsg(db_);
            return OpenResult::Broken;
        }
        return Fail();
    }
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr) != SQLITE_OK)
        return Fail();
    if (!LoadAll()) return Fail();
    return OpenResult::Ok;
}

namespace {

// A path as the path part of an SQLite file: URI.
std::string UriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

SqlitePrefStore::OpenResult SqlitePrefStore::OpenReadOnly() {
    Close();
    // Read-only first, which sees the newest commits in a log beside the file; when even that
    // cannot start (WAL wants its shared-memory file), as an immutable file.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        const std::string uri = "file:" + UriPath(path_) + "?" + mode;
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                SQLITE_OK &&
            Check() == OpenResult::Ok && LoadAll()) {
            readOnly_ = true;
            return OpenResult::Ok;
        }
        if (db_) failure_ = sqlite3_errmsg(db_);
        Close();
    }
    // A damaged save we may not move stays where it is.
    return OpenResult::Failed;
}

bool SqlitePrefStore::LoadAll() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, svalue FROM prefs", -1, &select, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    live_.clear();
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (!key) continue;
        if (sqlite3_column_int(select, 1) == kIntKind) {
            live_[key] = static_cast<int>(sqlite3_column_int(select, 2));
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 3));
            live_[key] = std::string(text ? text : "");
        }
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

void SqlitePrefStore::Close() {
    // Its connection closes first, so ours is the last and folds the log into the file on close.
    checkpointer_.reset();
    if (db_) sqlite3_wal_hook(db_, nullptr, nullptr);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePrefStore::MoveAside() {
    namespace fs = std::filesystem;
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::string target = path_ + ".broken-" + std::to_string(stamp);
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n)
        target = path_ + ".broken-" + std::to_string(stamp) + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        Log::Error("Preferences: " + path_ +
                   " is not a usable store and could not be moved aside: " + ec.message());
        return false;
    }
    // A log left beside the old file belongs to it; replayed into a fresh file it would do harm.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, target + suffix, ec);
    }
    movedAside_ = target;
    live_.clear();
    Log::Error("Preferences: " + path_ + " is not a usable store (" + failure_ + "); moved it to " + target +
               " and started afresh");
    return true;
}

void SqlitePrefStore::Stage(const std::string& key, const Value* value) {
    auto it = staged_.find(key);
    if (it == staged_.end()) it = staged_.emplace(key, Staged{}).first;
    Staged& s = it->second;
    if (!s.pending) ++pending_;
    s.pending = true;
    if (!value) {
        s.value.reset();
    } else if (s.value && s.value->index() == value->index()) {
        // Assigned in place: a string keeps its buffer.
        if (auto* text = std::get_if<std::string>(&*s.value))
            *text = std::get<std::string>(*value);
        else
            *s.value = *value;
    } else {
        s.value = *value;
    }
}

void SqlitePrefStore::SetInt(const std::string& key, int value) {
    Value& v = live_[key];
    v = value;
    Stage(key, &v);
}

int SqlitePrefStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = live_.find(key);
    if (it == live_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

void SqlitePrefStore::SetString(const std::string& key, const std::string& value) {
    Value& v = live_[key];
    if (auto* text = std::get_if<std::string>(&v))
        *text = value;
    else
        v = value;
    Stage(key, &v);
}

std::string SqlitePrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = live_.find(key);
    if (it == live_.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

bool SqlitePrefStore::HasKey(const std::string& key) const {
    return live_.count(key) != 0;
}

void SqlitePrefStore::DeleteKey(const std::string& key) {
    live_.erase(key);
    Stage(key, nullptr);
}

void SqlitePrefStore::DeleteAll() {
    live_.clear();
    staged_.clear();
    pending_ = 0;
    stagedDeleteAll_ = true;
}

std::vector<std::string> SqlitePrefStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : live_) keys.push_back(key);
    return keys;
}

bool SqlitePrefStore::Save() {
    if (pending_ == 0 && !stagedDeleteAll_) return true;
    if (!db_ || readOnly_) return false;
    bool ok = Exec("BEGIN IMMEDIATE");
    if (ok && stagedDeleteAll_) ok = Exec("DELETE FROM prefs");
    for (auto it = staged_.begin(); ok && it != staged_.end(); ++it) {
        if (!it->second.pending) continue;
        const std::string& key = it->first;
        const std::optional<Value>& staged = it->second.value;
        if (!staged) {
            sqlite3_bind_text(erase_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            ok = Step(erase_);
            continue;
        }
        sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (const int* v = std::get_if<int>(&*staged)) {
            sqlite3_bind_int(upsert_, 2, kIntKind);
            sqlite3_bind_int(upsert_, 3, *v);
            sqlite3_bind_null(upsert_, 4);
        } else {
            const std::string& s = std::get<std::string>(*staged);
            sqlite3_bind_int(upsert_, 2, kStringKind);
            sqlite3_bind_null(upsert_, 3);
            sqlite3_bind_text(upsert_, 4, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        ok = Step(upsert_);
    }
    if (ok && Exec("COMMIT")) {
        for (auto& [key, entry] : staged_) entry.pending = false;
        pending_ = 0;
        stagedDeleteAll_ = false;
        return true;
    }
    Log::Error(std::string("Preferences: commit failed: ") + sqlite3_errmsg(db_));
    Exec("ROLLBACK");
    return false;
}

}  // namespace platform
