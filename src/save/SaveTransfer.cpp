#include "save/SaveTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/bridge/Culture.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveBackups.h"
#include "platform/store/SqlitePrefStore.h"
#include "save/SaveRules.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kGame = "starvane";
// Written by ToJson and compared for equality in FromJson, so raising it makes files exported with
// the earlier number unimportable.
constexpr int kFormat = 1;
constexpr const char* kSaveFile = "prefs.sqlite";

// A name from the file, quoted and escaped, so nothing it holds can play tricks on a terminal.
std::string Quote(const std::string& name) {
    // The true asks for pure ASCII output, and the replace handler substitutes invalid UTF-8,
    // where the default handler would throw while an error message is being built.
    return json(name).dump(-1, ' ', true, json::error_handler_t::replace);
}

// What is wrong with `value` under `key` in a save; empty when it may stand.
std::string KeyFault(const std::string& key, const SaveTransfer::Value& value) {
    if (const SaveRules::Rule* rule = SaveRules::Find(key))
        return SaveRules::Check(*rule, value, platform::Culture::Invariant());
    if (SaveRules::IsKeptDamage(key)) {
        // A damaged value the game kept aside: any text, carried over as it is.
        const auto* text = std::get_if<std::string>(&value);
        return text && text->size() <= SaveRules::kMaxKeptText ? std::string()
                                                               : "must be the kept text, at most 64 KiB";
    }
    return "not a key the game saves";
}

// A value of the file as the store would hold it, or what is wrong with it.
std::optional<SaveTransfer::Value> StoredForm(const std::string& key, const json& v, std::string& fault) {
    const SaveRules::Rule* rule = SaveRules::Find(key);
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) {
        // Read wide first: a huge number must be refused, not wrapped into range.
        long long n = 0;
        if (v.is_number_unsigned()) {
            const auto u = v.get<unsigned long long>();
            n = u > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(u);
        } else {
            n = v.get<long long>();
        }
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
        fault = rule && rule->kind == SaveRules::Kind::Int ? SaveRules::OutOfRange(*rule) : KeyFault(key, 0);
        return std::nullopt;
    }
    fault = rule ? SaveRules::WrongKind(*rule) : KeyFault(key, 0);
    return std::nullopt;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string ErrnoText() {
    return std::error_code(errno, std::generic_category()).message();
}

// The descriptor a name stands for: "-" and the names the system gives open descriptors, reached
// directly or through links. Such a name is written in place: renamed over, /dev/stdout would
// become a file of its own.
std::optional<int> DescriptorNamed(std::string path) {
    for (int hop = 0; hop < 16; ++hop) {
        if (path == "-" || path == "/dev/stdout") return 1;
        if (path == "/dev/stderr") return 2;
        for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
            if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
            int fd = 0;
            const char* end = path.data() + path.size();
            const auto [ptr, ec] = std::from_chars(path.data() + prefix.size(), end, fd);
            if (ec == std::errc() && ptr == end) return fd;
        }
        std::error_code ec;
        if (!fs::is_symlink(path, ec)) return std::nullopt;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return std::nullopt;
        path = (target.is_absolute() ? target : fs::path(path).parent_path() / target).string();
    }
    return std::nullopt;
}

// Pipes and terminals cannot be synced; a regular file behind a descriptor must be.
bool SyncIfFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fsync(fd) == 0;
}

bool WriteToDescriptor(int fd, const std::string& name, const std::string& text, std::string& error) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        error = name + " names no descriptor open for writing";
        return false;
    }
    if (!WriteAll(fd, text) || !SyncIfFile(fd)) {
        error = "cannot write " + name + ": " + ErrnoText();
        return false;
    }
    return true;
}

// A terminal, a FIFO or another character device takes the text as it is, in place.
bool WriteInPlace(const std::string& file, const std::string& text, std::string& error) {
    // Not blocking: a FIFO nobody reads would otherwise hold the export forever.
    const int fd = ::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno == ENXIO ? "nobody is reading " + file : "cannot open " + file + ": " + ErrnoText();
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool ok = WriteToDescriptor(fd, file, text, error);
    ::close(fd);
    return ok;
}

// A regular file is replaced whole: written beside itself, synced, renamed over, and the rename
// synced through its folder. A power cut at any point leaves the old file or the new one, never a
// short one (without the first sync, the renamed name can reach the disk before the data does).
bool ReplaceFile(const fs::path& target, const std::string& text, std::string& error) {
    const std::string temp = target.string() + ".part";
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write " + target.string() + ": " + ErrnoText();
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const std::string why = ErrnoText();
    if (::close(fd) != 0 || !written) {
        ::unlink(temp.c_str());
        error = "cannot write " + target.string() + ": " + (written ? ErrnoText() : why);
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = "cannot write " + target.string() + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int dir = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be synced at all (EINVAL) is on a file system that needs no such sync.
    const bool synced = dir >= 0 && (::fsync(dir) == 0 || errno == EINVAL);
    const std::string dirWhy = ErrnoText();
    if (dir >= 0) ::close(dir);
    if (!synced) {
        error = "wrote " + target.string() + ", but its folder could not be synced to disk: " + dirWhy;
        return false;
    }
    return true;
}

bool WriteExport(const std::string& file, const std::string& text, std::string& error) {
    if (const auto fd = DescriptorNamed(file)) return WriteToDescriptor(*fd, file, text, error);
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            error = "cannot write " + file + ": " + ErrnoText();
            return false;
        }
        std::error_code ec;
        if (fs::is_symlink(file, ec)) {
            error = file + " is a link that leads nowhere";
            return false;
        }
        return ReplaceFile(file, text, error);
    }
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return WriteInPlace(file, text, error);
    if (!S_ISREG(st.st_mode)) {
        error = file + " is not a file a save can be written to";
        return false;
    }
    // Through a link, the file it leads to is replaced and the link kept.
    std::error_code ec;
    const fs::path target = fs::canonical(file, ec);
    if (ec) {
        error = "cannot write " + file + ": " + ec.message();
        return false;
    }
    return ReplaceFile(target, text, error);
}

bool ReadSmallFile(const std::string& path, std::string& text, std::string& error) {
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
    // Held in a sorted map, so the same store contents give the same text whatever order the store
    // lists its keys in.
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
        std::string fault;
        auto stored = StoredForm(name, value, fault);
        if (!stored) {
            error = "key " + Quote(name) + ": " + fault;
            return std::nullopt;
        }
        keys[name] = std::move(*stored);
    }
    error = CheckKeys(keys);
    if (!error.empty()) return std::nullopt;
    return keys;
}

std::string SaveTransfer::CheckKeys(const Keys& keys) {
    // Put in place, no keys at all would be a new player in place of the one it claims to be.
    if (keys.empty()) return "it holds no saved keys";
    for (const auto& [name, value] : keys) {
        if (std::string fault = KeyFault(name, value); !fault.empty())
            return "key " + Quote(name) + ": " + fault;
    }
    return {};
}

bool SaveTransfer::Apply(const Keys& keys, platform::PrefStore& store) {
    // Clearing first makes the import a replacement, not a merge: a key missing from the file is
    // absent afterwards instead of keeping its old value.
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
    std::string error;
    if (!WriteExport(file, ToJson(store), error)) {
        message = error;
        return false;
    }
    message = "exported " + std::to_string(store.Keys().size()) + " keys to " +
              (file == "-" ? std::string("standard output") : file);
    return true;
}

bool SaveTransfer::WritesToStandardOutput(const std::string& file) {
    return DescriptorNamed(file) == 1;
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
    const auto kept = backups.KeepBefore("before-import", now, error);
    if (!kept && !error.empty()) {
        message = "cannot import: the current save could not be kept first: " + error;
        return false;
    }
    platform::SqlitePrefStore store(dataDir, kSaveFile);
    if (!store.IsOpen() || !Apply(*keys, store)) {
        message = "cannot import: the save in " + dataDir + " could not be written";
        return false;
    }
    message = "imported " + std::to_string(keys->size()) + " keys from " + file;
    if (kept) message += "; the previous save is kept as " + *kept;
    return true;
}

bool SaveTransfer::RestoreBackup(const std::string& dataDir, const std::string& name,
                                 std::chrono::system_clock::time_point now, std::string& message) {
    platform::SaveBackups backups(dataDir, kSaveFile);
    std::string kept;
    if (!backups.Restore(name, now, &SaveTransfer::CheckKeys, message, &kept)) return false;
    message = "restored " + name;
    if (!kept.empty()) message += "; the save it replaced is kept as " + kept;
    return true;
}
