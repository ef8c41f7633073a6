#include "save/FlagPrefs.h"

#include <cstdint>

#include "platform/core/Log.h"
#include "platform/store/PrefStore.h"
#include "save/Base64.h"

namespace {

constexpr uint8_t kBoolArrayKind = 2;
constexpr size_t kHeaderSize = 5;
constexpr int32_t kMaxEntries = 1 << 20;  // counts above this are read as corrupt

}  // namespace

std::string FlagPrefs::Encode(const std::vector<bool>& flags) {
    // The count field is 32 bits; a list can never be near that long, but clamp rather than wrap.
    const uint32_t n = flags.size() > INT32_MAX ? uint32_t{INT32_MAX} : static_cast<uint32_t>(flags.size());
    std::vector<uint8_t> bytes(kHeaderSize + (n + 7) / 8, 0);
    bytes[0] = kBoolArrayKind;
    for (int b = 0; b < 4; ++b) bytes[1 + b] = static_cast<uint8_t>((n >> (8 * b)) & 0xFF);
    for (uint32_t i = 0; i < n; ++i) {
        if (flags[i]) bytes[kHeaderSize + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    }
    return Base64::Encode(bytes);
}

bool FlagPrefs::SetFlagArray(platform::PrefStore& prefs, const std::string& key,
                             const std::vector<bool>& flags) {
    prefs.SetString(key, Encode(flags));
    return true;
}

std::vector<bool> FlagPrefs::GetFlagArray(const platform::PrefStore& prefs, const std::string& key,
                                          bool defaultValue, int defaultSize, bool* damaged) {
    if (!prefs.HasKey(key))
        return std::vector<bool>(defaultSize > 0 ? static_cast<size_t>(defaultSize) : 0, defaultValue);
    const auto bytes = Base64::Decode(prefs.GetString(key));
    if (!bytes || bytes->size() < kHeaderSize) {
        platform::Log::Error("Corrupt preference file for " + key);
        if (damaged) *damaged = true;
        return {};
    }
    if ((*bytes)[0] != kBoolArrayKind) {
        platform::Log::Error(key + " is not a boolean array");
        if (damaged) *damaged = true;
        return {};
    }
    const uint32_t raw = uint32_t{(*bytes)[1]} | uint32_t{(*bytes)[2]} << 8 | uint32_t{(*bytes)[3]} << 16 |
                         uint32_t{(*bytes)[4]} << 24;
    const auto n = static_cast<int32_t>(raw);
    // A count far beyond any item sheet can only be damage; honouring it would take hundreds of
    // megabytes at every start (the repaired list is written back).
    if (n < 0 || n > kMaxEntries) {
        platform::Log::Error("Corrupt preference file for " + key);
        if (damaged) *damaged = true;
        return {};
    }
    std::vector<bool> flags(static_cast<size_t>(n), false);
    const size_t unpacked = (bytes->size() - kHeaderSize) * 8;
    for (size_t i = 0; i < flags.size() && i < unpacked; ++i) {
        flags[i] = ((*bytes)[kHeaderSize + i / 8] >> (i % 8)) & 1u;
    }
    return flags;
}

bool FlagPrefs::SetFlag(platform::PrefStore& prefs, const std::string& key, bool value) {
    prefs.SetInt(key, value ? 1 : 0);
    return true;
}
