/*
 * Ties each saved key to a kind and a range, and judges stored values against that table. A caller
 * looks a key up with Find, then passes the rule and the value to Check, which returns an empty
 * string when the value may stand or words to put after the key's name. Names of damaged values
 * kept aside have no rule of their own; IsKeptDamage recognises them through the rule of the key
 * they came from. Nothing here keeps state between calls.
 */
#include "save/SaveRules.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <sstream>

#include "platform/bridge/Culture.h"
#include "save/Base64.h"
#include "save/PrefKeys.h"
#include "save/PrefText.h"

namespace {

using Kind = SaveRules::Kind;

// A double holds each 32-bit integer exactly, so comparing an int with this bound loses nothing.
constexpr double kIntMax = INT32_MAX;
// Far beyond anything a play can reach, yet well inside what the coin arithmetic can carry.
constexpr double kMaxAmount = 1e300;
// More flags than any item sheet will ever have rows.
constexpr int kMaxFlags = 4096;

// Every key the game saves, with what it may hold.
constexpr SaveRules::Rule kRules[] = {
    {prefkey::kLevel, Kind::Int, 1, 100000},
    {prefkey::kCoin, Kind::Number, 0, kMaxAmount},
    {prefkey::kHighScore, Kind::Number, 0, kMaxAmount},
    {prefkey::kStrengthLevel, Kind::Int, 1, 100000},
    {prefkey::kSpeedLevel, Kind::Int, 1, 100000},
    {prefkey::kStaminaLevel, Kind::Int, 1, 100000},
    {prefkey::kOfflineLevel, Kind::Int, 1, 100000},
    {prefkey::kSetSkin, Kind::Int, 0, kMaxFlags - 1},
    {prefkey::kSetAction, Kind::Int, 0, kMaxFlags - 1},
    {prefkey::kEndTime, Kind::Time, 0, 0},
    {prefkey::kPlayCount, Kind::Int, 0, kIntMax},
    {prefkey::kHapticEnable, Kind::Int, 0, 1},
    {prefkey::kSoundEnable, Kind::Int, 0, 1},
    {prefkey::kSkinFlg, Kind::Flags, 0, kMaxFlags},
    {prefkey::kActionFlg, Kind::Flags, 0, kMaxFlags},
    {prefkey::kLuckyCurrentPercent, Kind::Int, 0, 100},
    {prefkey::kLuckyBeforePercent, Kind::Int, 0, 100},
    {prefkey::kLuckyBoxCount, Kind::Int, 0, kIntMax},
    {prefkey::kKeyCount, Kind::Int, 0, 3},
    {prefkey::kKeySpawnCount, Kind::Int, 0, kIntMax},
    {prefkey::kIsShowGDPR, Kind::Int, 0, 1},
    {prefkey::kGDPRStatus, Kind::Int, 0, 2},
    {prefkey::kMasterVolume, Kind::Int, 0, 100},
    {prefkey::kOwedCoin, Kind::Number, 0, kMaxAmount},
    {prefkey::kChestRoomKeys, Kind::Int, 0, 3},
    {prefkey::kChestRoomPrizes, Kind::Int, 0, 511},
    {prefkey::kChestRoomOpened, Kind::Int, 0, 511},
    {prefkey::kChestRoomBestType, Kind::Int, 0, 2},
    {prefkey::kChestRoomBestId, Kind::Int, 0, kMaxFlags - 1},
};

// A flag array as the save writes it: kind 2, a little-endian count, the packed bits.
std::string CheckFlags(const std::string& text) {
    const auto bytes = Base64::Decode(text);
    // Five bytes are the kind and the count; the size is tested first so that the indexing here
    // and below stays in bounds.
    if (!bytes || bytes->size() < 5 || (*bytes)[0] != 2) return "is not a flag array";
    // Bytes 2, 10, 0, 0, 0 give n = 10. Each byte is widened before its shift, since a high byte
    // shifted by 24 as an int could overflow.
    const uint32_t n = uint32_t{(*bytes)[1]} | uint32_t{(*bytes)[2]} << 8 | uint32_t{(*bytes)[3]} << 16 |
                       uint32_t{(*bytes)[4]} << 24;
    // This must come before the length test: with n = 4294967295, n + 7 wraps to 6, and a bare
    // five-byte header would pass as complete.
    if (n > static_cast<uint32_t>(kMaxFlags))
        return "holds " + std::to_string(n) + " flags, more than " + std::to_string(kMaxFlags);
    // The bit count is rounded up to whole bytes: 10 flags need (10 + 7) / 8 = 2, so 7 bytes in
    // all.
    if (bytes->size() != 5 + (n + 7) / 8) return "has a flag array of the wrong length";
    return {};
}

}  // namespace

const SaveRules::Rule* SaveRules::Find(const std::string& key) {
    for (const auto& r : kRules) {
        // Compares the characters, not the pointers. The result points into the constant table, so
        // it stays valid and is not the caller's to free.
        if (key == r.key) return &r;
    }
    return nullptr;
}

bool SaveRules::IsKeptDamage(const std::string& key) {
    const std::string mark = prefkey::kDamagedMark;
    const auto at = key.find(mark);
    // What stands before the first mark must itself be a key with a rule.
    if (at == std::string::npos || !Find(key.substr(0, at))) return false;
    const std::string stamp = key.substr(at + mark.size());
    return !stamp.empty() && stamp.size() <= 32 && std::all_of(stamp.begin(), stamp.end(), [](char c) {
        // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can
        // be.
        return std::isalnum(static_cast<unsigned char>(c));
    });
}

std::string SaveRules::WrongKind(const Rule& rule) {
    switch (rule.kind) {
        case Kind::Int:
            return "must be a whole number";
        case Kind::Number:
            return "must be a number written as text";
        case Kind::Time:
            return std::string("must be a time written as \"") + PrefText::kTimePattern + "\"";
        case Kind::Flags:
            return "must be a flag array written as text";
    }
    return "has the wrong kind of value";
}

std::string SaveRules::OutOfRange(const Rule& rule) {
    // Number limits have fixed words because 1e300 does not fit the long long used below.
    if (rule.kind == Kind::Number) return "is out of range (0 to 1E+300)";
    std::ostringstream s;
    s << "is out of range (" << static_cast<long long>(rule.lo) << ".." << static_cast<long long>(rule.hi)
      << ")";
    return s.str();
}

std::string SaveRules::Check(const Rule& rule, const platform::PrefStore::Value& value,
                             const platform::Culture& culture) {
    const int* whole = std::get_if<int>(&value);
    const std::string* text = std::get_if<std::string>(&value);
    // Refuses a mismatch both ways: text under an Int rule, or an int under the others. The
    // dereferences below rely on it.
    if ((rule.kind == Kind::Int) != (whole != nullptr)) return WrongKind(rule);
    switch (rule.kind) {
        case Kind::Int:
            return *whole >= rule.lo && *whole <= rule.hi ? std::string() : OutOfRange(rule);
        case Kind::Number: {
            const auto n = PrefText::ParseNumber(*text, culture);
            if (!n) return "is not a number";
            // A NaN fails both comparisons, so it would be refused too.
            return *n >= rule.lo && *n <= rule.hi ? std::string() : OutOfRange(rule);
        }
        case Kind::Time:
            return PrefText::ParseTime(*text, culture) ? std::string() : WrongKind(rule);
        case Kind::Flags:
            return CheckFlags(*text);
    }
    return WrongKind(rule);
}
