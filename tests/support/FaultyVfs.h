#pragma once

namespace testsupport {

// Makes SQLite's default file system misbehave while it lives, for every connection opened
// meanwhile: the way a failing disk or a read-only save looks from inside SQLite.
class FaultyVfs {
public:
    enum class Fault {
        ReadsFailPastFirstPage,  // every read beyond the first 4096 bytes fails as EIO does
        ReadOnly,                // files open as if their permissions allowed reading only
    };
    explicit FaultyVfs(Fault fault);
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;
};

}  // namespace testsupport
