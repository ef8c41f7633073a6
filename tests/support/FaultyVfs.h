#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Makes SQLite's default file system misbehave while it lives, for every connection opened
// meanwhile: the way a failing disk or a read-only save looks from inside SQLite.
class FaultyVfs {
public:
    enum class Fault {
        ReadsFailPastFirstPage,  // every read beyond the first 4096 bytes fails as EIO does
        ReadOnly,                // files open as if their permissions allowed reading only
        // Every write, truncate and sync of the database files and their logs is recorded, in
        // order, so the disk a power cut would leave at any moment can be built afterwards.
        LosesUnsyncedWrites,
    };
    explicit FaultyVfs(Fault fault);
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // For LosesUnsyncedWrites. The files go on being used as they are; the record is kept aside.
    size_t Operations() const;
    void StopRecording();
    // Waits until every write to the files whose paths end with `suffix` has been synced; false
    // when that did not happen within `limit`.
    bool WaitUntilSynced(const std::string& suffix, std::chrono::milliseconds limit) const;
    // The writes recorded to the files whose paths end with `suffix`, in order: each one's
    // operation number (as DiskAfterCut counts them) and the offset it wrote at.
    std::vector<std::pair<size_t, long long>> Writes(const std::string& suffix) const;
    // The files, by path, as a power cut after the first `n` operations leaves them on the disk:
    // each as it was last synced, with those of its later writes that `reached` (given the
    // operation's number) says made it anyway. No value: the file is not there at all.
    std::map<std::string, std::optional<std::string>> DiskAfterCut(
        size_t n, const std::function<bool(size_t)>& reached) const;
};

}  // namespace testsupport
