/*
 * Wraps SQLite's default file system in a shim that registers itself as the default while a
 * FaultyVfs lives. Open gives each connection file a wrapper whose methods forward to the real
 * file, and the chosen fault is applied in Open, Read, Access or the recording step. The fault,
 * the shim and the record are globals shared by the open files, so one instance is meant to live
 * at a time. When recording, writes, truncates and syncs land in one ordered list, which
 * DiskAfterCut replays to build the files a power cut would leave.
 */
#include "support/FaultyVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

sqlite3_vfs* real = nullptr;
// Static because SQLite keeps a pointer to the registered structure rather than a copy.
sqlite3_vfs shim;
FaultyVfs::Fault active = FaultyVfs::Fault::ReadsFailPastFirstPage;

// What reached the files, for LosesUnsyncedWrites.
struct Operation {
    enum class Kind { Initial, Write, Truncate, Sync } kind;
    std::string path;
    sqlite3_int64 offset = 0;             // a write's offset, a truncate's new size
    std::optional<std::string> contents;  // Initial: the file as it was (none: not there); Write: the bytes
};
struct Record {
    mutable std::mutex mutex;
    mutable std::condition_variable synced;
    bool on = false;
    std::vector<Operation> operations;
    // Paths whose Initial entry is already stored, so reopening a file does not take a second
    // snapshot.
    std::set<std::string> known;
    std::map<std::string, bool> unsynced;  // by path: a write since the file's last sync
};
Record record;

bool EndsWith(const std::string& path, const std::string& suffix) {
    return path.size() >= suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Our file wraps the real one, which lives right behind it in the same allocation.
struct File {
    // Must stay the first member: SQLite hands back a sqlite3_file*, which the functions below
    // cast to File*.
    sqlite3_file base;
    sqlite3_file* inner;
    int lastErrno;
    const char* recordedPath;  // a database file or log whose writes are recorded; null otherwise
};
// Null under the other faults, which is what makes Recording forward without locking or storing
// anything.
const char* Recorded(sqlite3_file* f) {
    return active == FaultyVfs::Fault::LosesUnsyncedWrites ? reinterpret_cast<File*>(f)->recordedPath
                                                           : nullptr;
}
sqlite3_file* Inner(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->inner;
}

int Close(sqlite3_file* f) {
    const int rc = Inner(f)->pMethods ? Inner(f)->pMethods->xClose(Inner(f)) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    if (active == FaultyVfs::Fault::ReadsFailPastFirstPage && offset >= 4096) {
        // What the unix file layer makes of a pread that fails with EIO: the file system's
        // corruption code (which the API hands out as SQLITE_CORRUPT), with EIO kept as the
        // file's last errno.
        reinterpret_cast<File*>(f)->lastErrno = EIO;
        return SQLITE_IOERR_CORRUPTFS;
    }
    return Inner(f)->pMethods->xRead(Inner(f), out, amount, offset);
}
// Done and recorded under one lock, so the record's order is the order the file saw.
int Recording(sqlite3_file* f, Operation::Kind kind, sqlite3_int64 offset, std::optional<std::string> bytes,
              const std::function<int()>& forward) {
    const char* path = Recorded(f);
    if (!path) return forward();
    std::lock_guard<std::mutex> lock(record.mutex);
    const int rc = forward();
    // A failed operation leaves no entry, since replaying it would put bytes on the disk that the
    // file never accepted.
    if (rc == SQLITE_OK && record.on) {
        record.operations.push_back({kind, path, offset, std::move(bytes)});
        // A truncate marks the file as unsynced just as a write does; a successful sync clears the
        // mark and wakes WaitUntilSynced.
        record.unsynced[path] = kind != Operation::Kind::Sync;
        if (kind == Operation::Kind::Sync) record.synced.notify_all();
    }
    return rc;
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // The bytes are copied because SQLite's buffer is only good for the length of this call, while
    // the record is replayed later.
    return Recording(f, Operation::Kind::Write, offset,
                     Recorded(f) ? std::optional<std::string>(std::string(static_cast<const char*>(data),
                                                                          static_cast<size_t>(amount)))
                                 : std::nullopt,
                     [&] { return Inner(f)->pMethods->xWrite(Inner(f), data, amount, offset); });
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Recording(f, Operation::Kind::Truncate, size, std::nullopt,
                     [&] { return Inner(f)->pMethods->xTruncate(Inner(f), size); });
}
int Sync(sqlite3_file* f, int flags) {
    return Recording(f, Operation::Kind::Sync, 0, std::nullopt,
                     [&] { return Inner(f)->pMethods->xSync(Inner(f), flags); });
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Inner(f)->pMethods->xFileSize(Inner(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Inner(f)->pMethods->xLock(Inner(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Inner(f)->pMethods->xUnlock(Inner(f), level);
}
int CheckReserved(sqlite3_file* f, int* out) {
    return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    // Hands out the EIO that Read kept. Until a read has failed, lastErrno is 0 and the question
    // goes to the real file like any other.
    if (op == SQLITE_FCNTL_LAST_ERRNO && reinterpret_cast<File*>(f)->lastErrno != 0) {
        *static_cast<int*>(arg) = reinterpret_cast<File*>(f)->lastErrno;
        return SQLITE_OK;
    }
    return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Inner(f)->pMethods->xSectorSize(Inner(f));
}
int Device(sqlite3_file* f) {
    return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
}
// The shared memory calls go straight through, so write-ahead logging works as usual and its index
// is neither recorded nor made to fail.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Inner(f)->pMethods->xShmBarrier(Inner(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag);
}

// Version 2: no memory-mapped reads, so every read passes through Read above.
const sqlite3_io_methods kMethods = {
    2,           Close,      Read,   Write,  Truncate, Sync,       FileSize, Lock,    Unlock, CheckReserved,
    FileControl, SectorSize, Device, ShmMap, ShmLock,  ShmBarrier, ShmUnmap, nullptr, nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // The real file's structure begins right after this one, in the extra room that the
    // constructor asks for through szOsFile.
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    file->lastErrno = 0;
    file->recordedPath = nullptr;
    if (active == FaultyVfs::Fault::LosesUnsyncedWrites && name &&
        (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL))) {
        // SQLite keeps the name alive until the file closes.
        file->recordedPath = name;
        std::lock_guard<std::mutex> lock(record.mutex);
        // The snapshot is taken on a path's first open and before the real open below, which may
        // create the file. An empty optional therefore means that the file was not there
        // beforehand.
        if (record.on && record.known.insert(name).second) {
            std::optional<std::string> was;
            if (std::ifstream in{name, std::ios::binary})
                was.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            record.operations.push_back({Operation::Kind::Initial, name, 0, std::move(was)});
        }
    }
    // SQLite calls xClose after a failed open only if pMethods is set, so it stays null until
    // there is a real file to close.
    file->base.pMethods = nullptr;
    if (active == FaultyVfs::Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
        // What the file system does for a file without write permission: a new file cannot be
        // made, an existing one opens for reading.
        if (flags & SQLITE_OPEN_CREATE) {
            sqlite3_int64 size = 0;
            int exists = 0;
            real->xAccess(real, name, SQLITE_ACCESS_EXISTS, &exists);
            (void)size;
            if (!exists) return SQLITE_CANTOPEN;
        }
        // The real layer gets a plain read-only open, and the flags it reports are passed on
        // through outFlags, so SQLite learns that the file is not writable.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int innerOut = 0;
    const int rc = real->xOpen(real, name, file->inner, flags, &innerOut);
    if (outFlags) *outFlags = innerOut;
    // Decided by the real file's methods rather than by rc: if the real layer set them even on
    // failure, Close still has to reach it.
    if (file->inner->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

int Access(sqlite3_vfs*, const char* name, int what, int* out) {
    const int rc = real->xAccess(real, name, what, out);
    // Overrides a yes from the real file system, so asking about write permission agrees with what
    // Open does.
    if (active == FaultyVfs::Fault::ReadOnly && what == SQLITE_ACCESS_READWRITE) *out = 0;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return real->xDelete(real, name, syncDir);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return real->xFullPathname(real, name, n, out);
}

}  // namespace

FaultyVfs::FaultyVfs(Fault fault) {
    if (!real) real = sqlite3_vfs_find(nullptr);
    if (!real) throw std::runtime_error("no SQLite file system to wrap");
    // Copying the whole structure keeps the real limits and the methods not replaced below; the
    // four replaced ones pass `real` on in place of the shim.
    std::memcpy(&shim, real, sizeof shim);
    shim.zName = "starvane-faulty";
    // SQLite allocates this many bytes per file: the wrapper first, then the real layer's own
    // structure.
    shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    shim.pNext = nullptr;
    shim.xOpen = Open;
    shim.xAccess = Access;
    shim.xDelete = Delete;
    shim.xFullPathname = FullPathname;
    active = fault;
    {
        // Each instance starts with an empty record, so operation numbers count from 0 again.
        std::lock_guard<std::mutex> lock(record.mutex);
        record.operations.clear();
        record.known.clear();
        record.unsynced.clear();
        record.on = fault == Fault::LosesUnsyncedWrites;
    }
    sqlite3_vfs_register(&shim, 1);
}

size_t FaultyVfs::Operations() const {
    std::lock_guard<std::mutex> lock(record.mutex);
    return record.operations.size();
}

// Later operations still reach the files but are not stored, so the record can be examined while
// the connections carry on.
void FaultyVfs::StopRecording() {
    std::lock_guard<std::mutex> lock(record.mutex);
    record.on = false;
}

bool FaultyVfs::WaitUntilSynced(const std::string& suffix, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(record.mutex);
    // Checks at once and again after each recorded sync. With no matching path in the record there
    // is nothing to wait for and the result is true.
    return record.synced.wait_for(lock, limit, [&] {
        for (const auto& [path, dirty] : record.unsynced) {
            if (dirty && EndsWith(path, suffix)) return false;
        }
        return true;
    });
}

std::vector<std::pair<size_t, long long>> FaultyVfs::Writes(const std::string& suffix) const {
    std::lock_guard<std::mutex> lock(record.mutex);
    std::vector<std::pair<size_t, long long>> writes;
    for (size_t i = 0; i < record.operations.size(); ++i) {
        const Operation& op = record.operations[i];
        if (op.kind == Operation::Kind::Write && EndsWith(op.path, suffix)) writes.emplace_back(i, op.offset);
    }
    return writes;
}

std::map<std::string, std::optional<std::string>> FaultyVfs::DiskAfterCut(
    size_t n, const std::function<bool(size_t)>& reached) const {
    // The lock is held while `reached` runs, so that callback must not call Operations, Writes or
    // the other methods that take it.
    std::lock_guard<std::mutex> lock(record.mutex);
    n = std::min(n, record.operations.size());
    std::map<std::string, size_t> lastSync;
    // Only syncs before the cut count. With a write as 1 and its sync as 2, n = 3 makes the write
    // certain, while n = 2 leaves it to `reached`.
    for (size_t i = 0; i < n; ++i) {
        if (record.operations[i].kind == Operation::Kind::Sync) lastSync[record.operations[i].path] = i;
    }
    std::map<std::string, std::optional<std::string>> disk;
    for (size_t i = 0; i < n; ++i) {
        const Operation& op = record.operations[i];
        std::optional<std::string>& file = disk[op.path];
        const auto synced = lastSync.find(op.path);
        // A sync covers the earlier operations on its own path only; syncing the log says nothing
        // about the database file.
        const bool onDisk = synced != lastSync.end() && i < synced->second;
        if (op.kind == Operation::Kind::Initial) {
            file = op.contents;
        } else if (op.kind != Operation::Kind::Sync && (onDisk || reached(i))) {
            // A surviving write or truncate brings a missing file into being, empty at first.
            if (!file) file.emplace();
            const auto offset = static_cast<size_t>(op.offset);
            if (op.kind == Operation::Kind::Truncate) {
                file->resize(offset);
            } else {
                // A gap is filled with zero bytes: 4 bytes at offset 16 of a 10-byte file make it
                // 20 long, with 10 to 15 zero. This happens when an earlier write was lost and a
                // later one survived.
                if (file->size() < offset + op.contents->size()) file->resize(offset + op.contents->size());
                file->replace(offset, op.contents->size(), *op.contents);
            }
        }
    }
    return disk;
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&shim);
    // Registering the real file system again with 1 makes it the default for connections opened
    // from here on.
    sqlite3_vfs_register(real, 1);
}

}  // namespace testsupport
