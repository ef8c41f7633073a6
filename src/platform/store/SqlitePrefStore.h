#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/store/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The preference store on disk: one SQLite file in the data directory, WAL journal. Writes are
// staged in memory and Save commits them in one transaction, so a process killed at any moment
// leaves the last committed state. A file SQLite calls not a database or damaged is renamed aside
// (never deleted) with an error line, and a fresh store starts in its place; a file that cannot be
// read now (a disk error, even one SQLite calls damage) is tried again a few times, then left alone
// and the run saves nothing; a read-only file is loaded and never written, and so is a save another
// run of the game has open (a lock file beside it says so; the kernel drops it when that run ends).
// The log is copied back into the file (a checkpoint, with its two disk syncs) on a thread of the
// store's own, so a commit on the game thread never waits for it. A commit survives the process
// being killed; the same thread syncs the log to the disk when RequestSync asks, so that what the
// game keeps then survives a power cut too.
class SqlitePrefStore : public PrefStore {
public:
    explicit SqlitePrefStore(std::string dataDirectory, std::string fileName = "prefs.sqlite");
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    void SetInt(const std::string& key, int value) override;
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetString(const std::string& key, const std::string& value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    bool Save() override;
    // Syncs the log on the store's own thread (the game's, if that thread could not start).
    void RequestSync() override;
    std::map<std::string, Value> Snapshot() const override { return live_; }

    // False when no file could be opened at all; the store then works in memory and Save fails.
    bool IsOpen() const { return db_ != nullptr; }
    // A save we may read but not write: loaded as it is; Save fails and changes nothing.
    bool IsReadOnly() const { return readOnly_; }
    bool Writable() const override { return db_ != nullptr && !readOnly_; }
    const std::string& FilePath() const { return path_; }
    // Where a broken file was moved, if it was; empty otherwise.
    const std::string& MovedAsidePath() const { return movedAside_; }
    // Checkpoints the store's own thread has run; -1 when SQLite runs them within the commits.
    int BackgroundCheckpoints() const;
    // Statements of this store's that found the file locked by another connection (the store's own
    // thread starting the log over, or another process) and had to wait for it.
    int LockWaits() const { return lockWaits_; }

private:
    using Value = std::variant<int, std::string>;

    enum class OpenResult { Ok, Broken, Failed, ReadOnly };
    OpenResult Open();
    OpenResult OpenReadOnly();
    OpenResult Check();
    // What the last SQLite error means for the file (and failure_ says it in words).
    OpenResult Fail();
    // The errno of the last system call on the save or its log that failed; 0 when none did.
    int LastReadErrno() const;
    void Close();
    bool LoadAll();
    bool MoveAside();
    bool Exec(const char* sql);
    bool Step(sqlite3_stmt* statement);
    void StartCheckpoints();
    static bool SyncLog(sqlite3* db);
    // Takes the lock beside the save that says a run is writing it. False when another run holds
    // it (`holder` then names its process, when it said); true when taken, or when no lock can be
    // had here at all.
    bool TakeLock(std::string& holder);

    class Checkpointer;

    std::string directory_;
    std::string path_;
    std::string movedAside_;
    std::string failure_;
    int lock_ = -1;                // the open lock file, held while the store lives
    bool folderWritable_ = false;  // the folder's modes let this run make files in it
    bool mayRecover_ = false;      // the last failure was the disk's or a lock's: trying again may help
    bool readOnly_ = false;
    int lockWaits_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::unique_ptr<Checkpointer> checkpointer_;  // null: SQLite checkpoints within the commit

    // A key's change waiting for the next commit. Entries stay after a commit, only marked done, so
    // setting a key that was set before (the coin count, every coin) reuses their memory.
    struct Staged {
        std::optional<Value> value;  // nullopt: the key is deleted
        bool pending = false;
    };
    void Stage(const std::string& key, const Value* value);

    std::map<std::string, Value> live_;  // committed state with the staged changes laid over
    std::map<std::string, Staged> staged_;
    size_t pending_ = 0;  // entries of staged_ marked pending
    bool stagedDeleteAll_ = false;
};

}  // namespace platform
