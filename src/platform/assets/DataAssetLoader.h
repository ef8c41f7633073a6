#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#ifndef STARVANE_SOURCE_ASSET_DIR
#define STARVANE_SOURCE_ASSET_DIR "assets"
#endif

namespace platform {

// Thrown by a record parser for a field that is missing or of the wrong kind. `pointer` is the
// JSON pointer of the field ("/sheets/0/list/3/unlockLevel") so the log line leads straight to it.
class DataAssetError : public std::runtime_error {
public:
    DataAssetError(std::string pointer, const std::string& what)
        : std::runtime_error(what), pointer_(std::move(pointer)) {}
    const std::string& pointer() const { return pointer_; }

private:
    std::string pointer_;
};

// Built-in data assets by path: "Sheets/skinList" is <root>/Sheets/skinList.json. Each asset is
// read and parsed once per record type and then shared read-only by everyone who asks for it.
// A missing file, malformed JSON or a bad field gives one error line naming the file (and the
// field) and an empty result; the failure is remembered too, so the line is not repeated.
class DataAssetLoader {
public:
    explicit DataAssetLoader(std::string root = STARVANE_SOURCE_ASSET_DIR);

    const std::string& root() const { return root_; }
    std::string FilePath(const std::string& path) const;

    // A folder whose files stand in for the shipped data files of the same name ("levelUpScore.json"
    // for "Sheets/levelUpScore"), so a designer can try changed sheets without touching the shipped
    // ones. Empty: none. Set before the first Load.
    void SetReplacements(std::string folder) { replacements_ = std::move(folder); }
    const std::string& replacements() const { return replacements_; }

    // The asset at `path` turned into a T by `parse` (which throws DataAssetError or a json
    // exception on a bad field); nullptr when it could not be loaded.
    template <typename T>
    std::shared_ptr<const T> Load(const std::string& path,
                                  const std::function<T(const nlohmann::json&)>& parse) {
        auto erased = LoadErased(path, std::type_index(typeid(T)), [&parse](const nlohmann::json& doc) {
            return std::static_pointer_cast<const void>(std::make_shared<const T>(parse(doc)));
        });
        return std::static_pointer_cast<const T>(erased);
    }

    // Forgets every cached asset (the next Load reads the files again).
    void Clear();

    // One refused asset: which file, which field (a JSON pointer, "/" for the whole document) and
    // the rule it broke. line is the error line that was logged.
    struct Fault {
        std::string path;
        std::string file;
        std::string pointer;
        std::string rule;
        std::string line;
    };
    // Every asset refused so far, in the order they were asked for.
    std::vector<Fault> faults() const;

private:
    using ErasedParse = std::function<std::shared_ptr<const void>(const nlohmann::json&)>;
    std::shared_ptr<const void> LoadErased(const std::string& path, std::type_index type,
                                           const ErasedParse& parse);

    std::string root_;
    std::string replacements_;
    mutable std::mutex mutex_;  // the asynchronous loader may ask from its worker
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> cache_;
    std::vector<Fault> faults_;
};

}  // namespace platform
