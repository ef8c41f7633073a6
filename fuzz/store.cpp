// The save file replaced by arbitrary bytes. Oracle: opening never crashes; a store that says it
// can write keeps what it commits across a reopen; a file it moves aside keeps its bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/SqlitePrefStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::LogSilencer quiet;
    static const fs::path dir =
        fs::temp_directory_path() / ("starvane-fuzz-store-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(dir / "prefs.sqlite", std::ios::binary) << bytes;
    {
        platform::SqlitePrefStore store(dir.string());
        for (const std::string& key : store.Keys()) (void)store.GetString(key, store.GetString(key));
        if (!store.MovedAsidePath().empty()) {
            std::ifstream in(store.MovedAsidePath(), std::ios::binary);
            if (std::string(std::istreambuf_iterator<char>(in), {}) != bytes) std::abort();
        }
        if (!store.Writable()) return 0;
        store.SetInt("fuzz", 7);
        if (!store.Save()) return 0;
    }
    platform::SqlitePrefStore again(dir.string());
    if (again.GetInt("fuzz", -1) != 7) std::abort();
    return 0;
}
