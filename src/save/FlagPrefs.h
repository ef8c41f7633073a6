#pragma once

#include <string>
#include <vector>

namespace platform {
class PrefStore;
}

// The saved forms of booleans: a list as Base64 text of a tagged byte layout (kind 2, a
// little-endian 32-bit count, then eight entries per byte, lowest bit first), a single flag as the
// int 1 or 0. None of these commits the store; the caller does.
class FlagPrefs {
public:
    static bool SetFlagArray(platform::PrefStore& prefs, const std::string& key,
                             const std::vector<bool>& flags);
    // The absent key gives defaultSize entries of defaultValue; a value that is not a flag array
    // (bad Base64, too short, another kind, a negative count) gives no entries and an error line,
    // and sets *damaged when given.
    static std::vector<bool> GetFlagArray(const platform::PrefStore& prefs, const std::string& key,
                                          bool defaultValue, int defaultSize, bool* damaged = nullptr);
    static bool SetFlag(platform::PrefStore& prefs, const std::string& key, bool value);

    // The text that SetFlagArray stores.
    static std::string Encode(const std::vector<bool>& flags);
};
