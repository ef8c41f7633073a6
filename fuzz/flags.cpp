// The Base64 text of a stored flag list, as read back from the save.
// Oracle: text that decodes is canonical (encoding the bytes gives the text back), and a flag list
// read from it encodes to text that reads back to the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/MemoryPrefStore.h"
#include "save/Base64.h"
#include "save/FlagPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::LogSilencer quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto bytes = Base64::Decode(text)) {
        if (Base64::Encode(*bytes) != text) std::abort();
    }
    platform::MemoryPrefStore prefs;
    prefs.SetString("skinFlg", text);
    const std::vector<bool> flags = FlagPrefs::GetFlagArray(prefs, "skinFlg", false, 3);
    prefs.SetString("again", FlagPrefs::Encode(flags));
    if (FlagPrefs::GetFlagArray(prefs, "again", true, 0) != flags) std::abort();
    return 0;
}
