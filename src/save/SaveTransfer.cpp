#include "save/SaveTransfer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Culture.h"
#include "platform/PrefStore.h"
#include "platform/SaveBackups.h"
#include "platform/SqlitePrefStore.h"
#include "save/Base64.h"
#include "save/PrefKeys.h"
#include "save/PrefText.h"

namespace {

using nlohmann::json;

constexpr const char* kGame = "starvane";
constexpr int kFormat = 1;
constexpr const char* kSaveFile = "prefs.sqlite";

enum class Kind { Int, Number, Time, Flags };

struct KeyRule {
    const char* key;
    Kind kind;
    double lo;
    double hi;
};

constexpr double kIntMax = INT32_MAX;
// Far beyond anything a play can reach, yet well inside what the coin arithmetic can carry.
constexpr double kMaxAmount = 1e300;
// More flags than any item sheet will ever have rows.
constexpr int kMaxFlags = 4096;

// Every key the game saves, with what it may hold.
constexpr KeyRule kRules[] = {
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

// A name from the file, quoted and escaped, so nothing it holds can play tricks on a terminal.
std::string Quote(const std::string& name) {
    return json(name).dump(-1, ' ', true, json::error_handler_t::replace);
}

const KeyRule* FindRule(const std::string& key) {
    for (const auto& r : kRules) {
        if (key == r.key) return &r;
    }
    return nullptr;
}

// "skinFlg.damaged-20261223T204500Z": the text a damaged value held, kept by the game at load.
constexpr size_t kMaxKeptText = 64 * 1024;
bool IsKeptDamage(const std::string& key) {
    const std::string mark = prefkey::kDamagedMark;
    const auto at = key.find(mark);
    if (at == std::string::npos || !FindRule(key.substr(0, at))) return false;
    const std::string stamp = key.substr(at + mark.size());
    return !stamp.empty() && stamp.size() <= 32 && std::all_of(stamp.begin(), stamp.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
    });
}

std::string Range(const KeyRule& r) {
    std::ostringstream s;
    s << static_cast<long long>(r.lo) << ".." << static_cast<long long>(r.hi);
    return s.str();
}

// A flag array as the save writes it: kind 2, a little-endian count, the packed bits.
bool ValidFlags(const std::string& text, std::string& why) {
    const auto bytes = Base64::Decode(text);
    if (!bytes || bytes->size() < 5) {
        why = "is not a flag array";
        return false;
    }
    if ((*bytes)[0] != 2) {
        why = "is not a flag array";
        return false;
    }
    const uint32_t n = uint32_t{(*bytes)[1]} | uint32_t{(*bytes)[2]} << 8 | uint32_t{(*bytes)[3]} << 16 |
                       uint32_t{(*bytes)[4]} << 24;
    if (n > static_cast<uint32_t>(kMaxFlags)) {
        why = "holds " + std::to_string(n) + " flags, more than " + std::to_string(kMaxFlags);
        return false;
    }
    if (bytes->size() != 5 + (n + 7) / 8) {
        why = "has a flag array of the wrong length";
        return false;
    }
    return true;
}

bool CheckValue(const KeyRule& r, const json& v, SaveTransfer::Value& out, std::string& why) {
    const platform::Culture culture = platform::Culture::Invariant();
    switch (r.kind) {
        case Kind::Int: {
            if (!v.is_number_integer()) {
                why = "must be a whole number";
                return false;
            }
            // Read wide first: a huge number must be refused, not wrapped into range.
            long long n = 0;
            if (v.is_number_unsigned()) {
                const auto u = v.get<unsigned long long>();
                n = u > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(u);
            } else {
                n = v.get<long long>();
            }
            if (n < static_cast<long long>(r.lo) || n > static_cast<long long>(r.hi)) {
                why = "is out of range (" + Range(r) + ")";
                return false;
            }
            out = static_cast<int>(n);
            return true;
        }
        case Kind::Number: {
            if (!v.is_string()) {
                why = "must be a number written as text";
                return false;
            }
            const auto n = PrefText::ParseNumber(v.get<std::string>(), culture);
            if (!n) {
                why = "is not a number";
                return false;
            }
            if (!(*n >= r.lo && *n <= r.hi)) {
                why = "is out of range (0 to 1E+300)";
                return false;
            }
            out = v.get<std::string>();
            return true;
        }
        case Kind::Time: {
            if (!v.is_string() || !PrefText::ParseTime(v.get<std::string>(), culture)) {
                why = std::string("must be a time written as \"") + PrefText::kTimePattern + "\"";
                return false;
            }
            out = v.get<std::string>();
            return true;
        }
        case Kind::Flags: {
            if (!v.is_string()) {
                why = "must be a flag array written as text";
                return false;
            }
            if (!ValidFlags(v.get<std::string>(), why)) return false;
            out = v.get<std::string>();
            return true;
        }
    }
    return false;
}

bool ReadSmallFile(const std::string& path, std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::is_regular_file(status)) {
        error = path + " is not a readable file";
        return false;
    }
    const auto size = fs::file_size(path, ec);
    if (ec || size > static_cast<uintmax_t>(SaveTransfer::kMaxFileBytes)) {
        error = path + " is too large to be a save (more than " +
                std::to_string(SaveTransfer::kMaxFileBytes / 1024) + " KiB)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (!in.good() && !in.eof()) {
        error = "cannot read " + path;
        return false;
    }
    text = s.str();
    // The size may have grown since it was looked at.
    if (text.size() > static_cast<size_t>(SaveTransfer::kMaxFileBytes)) {
        error = path + " is too large to be a save";
        return false;
    }
    return true;
}

}  // namespace

std::string SaveTransfer::ToJson(const platform::PrefStore& store) {
    // The store keeps either an int or a text under a key; asking for text with a default no save
    // can hold tells which.
    static const std::string kNotText = "\x01 not text \x01";
    json keys = json::object();
    for (const auto& key : store.Keys()) {
        const std::string text = store.GetString(key, kNotText);
        if (text != kNotText)
            keys[key] = text;
        else
            keys[key] = store.GetInt(key);
    }
    json doc = {{"game", kGame}, {"saveFormat", kFormat}, {"keys", keys}};
    return doc.dump(2) + "\n";
}

std::optional<SaveTransfer::Keys> SaveTransfer::FromJson(const std::string& text, std::string& error) {
    if (text.size() > static_cast<size_t>(kMaxFileBytes)) {
        error = "the file is too large to be a save";
        return std::nullopt;
    }
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the file is not a JSON object";
        return std::nullopt;
    }
    if (!doc.contains("game") || doc["game"] != kGame) {
        error = "the file is not a Starvane save (\"game\" must be \"starvane\")";
        return std::nullopt;
    }
    if (!doc.contains("saveFormat") || !doc["saveFormat"].is_number_integer() ||
        doc["saveFormat"] != kFormat) {
        error = "\"saveFormat\" must be " + std::to_string(kFormat);
        return std::nullopt;
    }
    for (const auto& [name, value] : doc.items()) {
        if (name != "game" && name != "saveFormat" && name != "keys") {
            error = "unknown field " + Quote(name);
            return std::nullopt;
        }
    }
    if (!doc.contains("keys") || !doc["keys"].is_object()) {
        error = "\"keys\" must be an object of saved keys";
        return std::nullopt;
    }
    Keys keys;
    for (const auto& [name, value] : doc["keys"].items()) {
        const KeyRule* rule = FindRule(name);
        if (!rule && IsKeptDamage(name)) {
            // A damaged value the game kept aside: any text, carried over as it is.
            if (!value.is_string() || value.get<std::string>().size() > kMaxKeptText) {
                error = "key " + Quote(name) + ": must be the kept text, at most 64 KiB";
                return std::nullopt;
            }
            keys[name] = value.get<std::string>();
            continue;
        }
        if (!rule) {
            error = "key " + Quote(name) + ": not a key the game saves";
            return std::nullopt;
        }
        std::string why;
        Value v;
        if (!CheckValue(*rule, value, v, why)) {
            error = "key " + Quote(name) + ": " + why;
            return std::nullopt;
        }
        keys[name] = std::move(v);
    }
    return keys;
}

bool SaveTransfer::Apply(const Keys& keys, platform::PrefStore& store) {
    store.DeleteAll();
    for (const auto& [key, value] : keys) {
        if (const int* i = std::get_if<int>(&value))
            store.SetInt(key, *i);
        else
            store.SetString(key, std::get<std::string>(value));
    }
    return store.Save();
}

bool SaveTransfer::ExportFile(const std::string& dataDir, const std::string& file, std::string& message) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(dataDir + "/" + kSaveFile, ec)) {
        message = "no save in " + dataDir + " to export";
        return false;
    }
    platform::SqlitePrefStore store(dataDir, kSaveFile);
    if (!store.IsOpen() || !store.MovedAsidePath().empty()) {
        message = "the save in " + dataDir + " cannot be read";
        return false;
    }
    const std::string text = ToJson(store);
    // Written beside the target and renamed, so an interrupted export never leaves half a file.
    const std::string temp = file + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            message = "cannot write " + file;
            return false;
        }
    }
    ::chmod(temp.c_str(), 0600);
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        message = "cannot write " + file + ": " + ec.message();
        return false;
    }
    message = "exported " + std::to_string(store.Keys().size()) + " keys to " + file;
    return true;
}

bool SaveTransfer::ImportFile(const std::string& dataDir, const std::string& file,
                              std::chrono::system_clock::time_point now, std::string& message) {
    std::string text, error;
    if (!ReadSmallFile(file, text, error)) {
        message = "cannot import: " + error;
        return false;
    }
    const auto keys = FromJson(text, error);
    if (!keys) {
        message = "cannot import " + file + ": " + error;
        return false;
    }
    platform::SaveBackups backups(dataDir, kSaveFile);
    const auto kept = backups.MakeBefore("before-import", now, error);
    if (!kept && !error.empty()) {
        message = "cannot import: the current save could not be backed up first: " + error;
        return false;
    }
    platform::SqlitePrefStore store(dataDir, kSaveFile);
    if (!store.IsOpen() || !Apply(*keys, store)) {
        message = "cannot import: the save in " + dataDir + " could not be written";
        return false;
    }
    message = "imported " + std::to_string(keys->size()) + " keys from " + file;
    if (kept) message += "; the previous save is kept as backups/" + *kept;
    return true;
}
