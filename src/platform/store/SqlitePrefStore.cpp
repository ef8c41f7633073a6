#include "platform/store/SqlitePrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/WorkerLaunch.h"
#include "platform/store/FileAccess.h"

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
// Opening a save the disk failed to read is tried this many times, the pauses growing by this.
constexpr int kOpenAttempts = 3;
constexpr std::chrono::milliseconds kOpenRetryPause{150};

// How long a statement waits for a lock another connection holds, and how often it looks again.
// SQLite's own wait sleeps 1 ms, then 2, then 5: a commit that meets the store's thread starting the
// log over slept 8 ms for a disk sync that is often done in a fraction of one.
constexpr auto kBusyTimeout = std::chrono::milliseconds(2000);
constexpr auto kBusyPoll = std::chrono::microseconds(50);

int WaitWhileBusy(void* waits, int attempt) {
    if (attempt == 0) ++*static_cast<int*>(waits);
    if (attempt * kBusyPoll >= kBusyTimeout) return 0;
    std::this_thread::sleep_for(kBusyPoll);
    return 1;
}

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

    void RequestSync() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            syncDue_ = true;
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
            wake_.wait(lock, [this] { return due_ || syncDue_ || stop_; });
            // Requests that came while a sync ran are served by one more: it covers them all.
            if (syncDue_) {
                syncDue_ = false;
                lock.unlock();
                SyncLog(db_);
                lock.lock();
                continue;
            }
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
    bool syncDue_ = false;
    bool stop_ = false;
    int done_ = 0;
    std::thread thread_;  // last: starts once the rest is ready
};

// Syncs the log file of `db`'s database to the disk. With synchronous=NORMAL a commit only writes
// the log, and SQLite syncs it at checkpoints alone; this is the sync a FULL commit would make, made
// when asked. Any connection's handle will do: a sync covers the file, whoever wrote it. On a
// connection no other thread is using, since the handle is used without SQLite's own lock.
bool SqlitePrefStore::SyncLog(sqlite3* db) {
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log ||
        !log->pMethods) {
        return false;
    }
    return log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK;
}

void SqlitePrefStore::RequestSync() {
    if (!db_ || readOnly_) return;
    if (checkpointer_) {
        checkpointer_->RequestSync();
    } else if (!SyncLog(db_)) {
        // Without the store's thread the game's own does it: rarely so, and better late than lost.
        Log::Warning("Preferences: syncing " + path_ + "-wal failed");
    }
}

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
    // Two runs writing one save would each overwrite the other's progress: the second to come finds
    // the first's lock and plays the save as it stands, writing nothing.
    folderWritable_ = MayWrite(directory_);
    std::string holder;
    const bool inUse = !TakeLock(holder);
    auto open = [this, inUse] {
        const OpenResult first = inUse ? OpenResult::ReadOnly : Open();
        return first == OpenResult::ReadOnly ? OpenReadOnly() : first;
    };
    OpenResult result = open();
    // A disk that failed a read once may well read it the next time: a failing sector read again,
    // a drive waking up. A few tries, a moment apart, before the run goes on without the save.
    for (int attempt = 1; result == OpenResult::Failed && mayRecover_ && attempt < kOpenAttempts; ++attempt) {
        Log::Warning("Preferences: cannot read " + path_ + " (" + failure_ + "); trying again");
        Close();
        mayRecover_ = false;
        std::this_thread::sleep_for(kOpenRetryPause * attempt);
        result = open();
    }
    if (result == OpenResult::Broken) {
        Close();
        if (MoveAside()) result = Open();
    }
    if (inUse) {
        if (result != OpenResult::Ok) {
            Close();
            live_.clear();
        }
        readOnly_ = db_ != nullptr;
        Log::Warning("Preferences: " + path_ + " is in use by another run of the game" +
                     (holder.empty() ? "" : " (process " + holder + ")") +
                     (db_ ? "; this run loads the saved progress as it stands" : "") + " and saves nothing");
    } else if (result != OpenResult::Ok && !folderWritable_ && fs::is_directory(directory_, ec) &&
               !fs::exists(path_, ec)) {
        Close();
        live_.clear();
        Log::Warning("Preferences: " + directory_ +
                     " is read-only and holds no save; nothing will be saved this run");
    } else if (result != OpenResult::Ok) {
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
    // Only once the last commit is folded in: the next run may take the save from here on.
    if (lock_ >= 0) ::close(lock_);
}

bool SqlitePrefStore::TakeLock(std::string& holder) {
    const std::string path = path_ + ".lock";
    // A lock file we may only read (a folder kept read-only) can still be locked; with none at all
    // the save cannot be written here anyway.
    if (folderWritable_) lock_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    const bool writable = lock_ >= 0;
    if (!writable) lock_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lock_ < 0) return true;
    // flock, not fcntl: it belongs to this open file, so the kernel lets go of it when the process
    // ends, however it ends, and a second store in this very process is told apart too.
    if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) {
        // For a second run's message to name us; the lock holds just as well when this fails.
        const std::string pid = std::to_string(::getpid()) + "\n";
        const bool named = writable && ::ftruncate(lock_, 0) == 0 &&
                           ::pwrite(lock_, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
        (void)named;
        return true;
    }
    const int error = errno;
    if (error != EWOULDBLOCK) {
        Log::Warning("Preferences: cannot lock " + path + " (" + std::strerror(error) +
                     "); another run on the same save would not be noticed");
        ::close(lock_);
        lock_ = -1;
        return true;
    }
    char text[32] = {};
    const ssize_t n = ::pread(lock_, text, sizeof text - 1, 0);
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) holder += text[i];
    ::close(lock_);
    lock_ = -1;
    return false;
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

int SqlitePrefStore::LastReadErrno() const {
    if (!db_) return 0;
    int error = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK && error != 0)
        return error;
    // The log's own file keeps its own.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
        log->pMethods && log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK) {
        return error;
    }
    return 0;
}

SqlitePrefStore::OpenResult SqlitePrefStore::Fail() {
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    failure_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
    switch (code & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            // A sector the disk cannot read (EIO) reaches us as "malformed" too: SQLite's own
            // SQLITE_IOERR_CORRUPTFS, turned into SQLITE_CORRUPT on its way out. The file's last
            // failed system call tells the two apart; the bytes on disk may be perfectly fine.
            if (const int error = LastReadErrno(); error != 0) {
                failure_ = std::string("the disk could not read it: ") + std::strerror(error);
                mayRecover_ = true;
                return OpenResult::Failed;
            }
            return OpenResult::Broken;
        case SQLITE_READONLY:
            return OpenResult::ReadOnly;
        case SQLITE_IOERR:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            mayRecover_ = true;
            return OpenResult::Failed;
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
    // A page the check could not fetch is reported as a row with the reason's code, and the check
    // may then stop with an error of its own: the rows come first either way. Unless that reason is
    // damage, the disk failed to read, which says nothing about the file itself.
    for (const std::string& row : rows) {
        const size_t at = row.find("error code=");
        if (at == std::string::npos) continue;
        const int code = std::atoi(row.c_str() + at + 11);
        if ((code & 0xFF) != SQLITE_CORRUPT && (code & 0xFF) != SQLITE_NOTADB) {
            sqlite3_finalize(check);
            failure_ = "the check could not read it: " + std::string(sqlite3_errstr(code));
            mayRecover_ = true;
            return OpenResult::Failed;
        }
    }
    // No rows is no verdict: the check itself could not read the file.
    if (rc != SQLITE_DONE || rows.empty()) {
        const OpenResult failed = Fail();
        sqlite3_finalize(check);
        return failed;
    }
    sqlite3_finalize(check);
    if (rows.size() == 1 && rows[0] == "ok") return OpenResult::Ok;
    std::string text;
    for (const std::string& row : rows) text += (text.empty() ? "" : "; ") + row;
    failure_ = "damaged: " + text;
    return OpenResult::Broken;
}

SqlitePrefStore::OpenResult SqlitePrefStore::Open() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // WAL needs to write beside the file even to read it; a save we may not write is read as it is.
    if (fs::exists(path_, ec)) {
        if (!MayWrite(path_) || !folderWritable_) return OpenResult::ReadOnly;
    } else if (!folderWritable_ && fs::is_directory(directory_, ec)) {
        failure_ = "its folder is read-only";
        return OpenResult::Failed;
    }
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return Fail();
    }
    if (sqlite3_db_readonly(db_, "main") == 1) return OpenResult::ReadOnly;
    sqlite3_busy_handler(db_, WaitWhileBusy, &lockWaits_);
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
    // cannot start (WAL wants its shared-memory file), as an immutable file. In a folder kept
    // read-only the first is tried only when the log's files are there already: SQLite would make
    // them, and root, whom no mode stops, would put them in the player's read-only folder.
    namespace fs = std::filesystem;
    std::error_code ec;
    const bool logFiles = fs::exists(path_ + "-wal", ec) && fs::exists(path_ + "-shm", ec);
    std::vector<const char*> modes;
    if (folderWritable_ || logFiles) modes.push_back("mode=ro");
    modes.push_back("immutable=1");
    for (const char* mode : modes) {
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
